#ifndef ZEMBAQIX_WEB_WEB_KEYS_H_
#define ZEMBAQIX_WEB_WEB_KEYS_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/key_stroke.h"

namespace zq {

// The modifier keys a browser key event carries.
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool alt_graph = false;  // AltGr makes text; it is not Alt
  bool num_lock = true;
};

// Turns a browser key event into a PC keystroke, as the window does with
// its key events: `code` names the key's place on the keyboard
// (KeyboardEvent.code: "KeyA", "F1", "Numpad7"), `key` what the layout
// makes of it with Shift and Caps Lock (KeyboardEvent.key: "a", "A", "é",
// "Enter"). Function, editing and cursor keys, Enter, Esc, Backspace and
// Tab give their keystrokes with Shift, Ctrl and Alt as on the PC; letters
// A-Z take their case from `key`; other characters that code page 437 has
// take the scan code of the key's place. Nothing for a key that is no
// keystroke (a modifier alone, a dead key).
std::optional<KeyStroke> WebKeyStroke(std::string_view code,
                                      std::string_view key,
                                      const KeyModifiers& modifiers);

// The PC scan code of the key at place `code` (0: none).
uint8_t ScanOfCode(std::string_view code);

}  // namespace zq

#endif  // ZEMBAQIX_WEB_WEB_KEYS_H_
