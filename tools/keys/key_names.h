#ifndef ZEMBAQIX_TOOLS_KEYS_KEY_NAMES_H_
#define ZEMBAQIX_TOOLS_KEYS_KEY_NAMES_H_

#include <string>

#include "pc/key_stroke.h"

namespace zq {

// A readable name of a keystroke in code page 437 text: a printable
// character is itself ("a", the byte 130 for e-acute), other keys are named
// ("Enter", "Ctrl+A", "F1", "Alt+N", "Shift+Tab"); unknown extended keys
// show their scan code.
std::string KeyName(KeyStroke key);

// One line of the list: the name, an arrow and the KeyCode ("F1 -> -59").
std::string KeyLine(KeyStroke key);

}  // namespace zq

#endif  // ZEMBAQIX_TOOLS_KEYS_KEY_NAMES_H_
