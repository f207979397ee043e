/*
 * Names keystrokes for the key test. KeyName first checks the character against a fixed set of
 * named keys, and looks extended keys (character 0) up by scan code in a table built on first use.
 * Other control characters are spelled as Ctrl plus a letter, and the rest are printed as
 * themselves; KeyLine adds the KeyCode the game sees.
 */
#include "tools/keys/key_names.h"

#include <map>

#include "pc/cp437.h"
#include "screen/keyboard.h"
#include "terminal/key_decoder.h"

namespace zq {

namespace {

constexpr uint8_t kSpace = 32;
constexpr uint8_t kDel = 127;
constexpr uint8_t kControlBase = '@';
constexpr int kFunctionKeys = 10;

// Names of the extended keys other than Alt+letter, by scan code.
const std::map<uint8_t, std::string>& ExtendedNames() {
  // The table is built on the first call and never freed, so the returned reference stays valid
  // for the whole run.
  static const auto* names = [] {
    auto* n = new std::map<uint8_t, std::string>{
        {3, "Ctrl+@"},
        {scan::kShiftTab, "Shift+Tab"},
        {scan::kHome, "Home"},
        {scan::kUp, "Up"},
        {scan::kPageUp, "PgUp"},
        {scan::kLeft, "Left"},
        {scan::kRight, "Right"},
        {scan::kEnd, "End"},
        {scan::kDown, "Down"},
        {scan::kPageDown, "PgDn"},
        {scan::kInsert, "Ins"},
        {scan::kDelete, "Del"},
        {scan::kCtrlLeft, "Ctrl+Left"},
        {scan::kCtrlRight, "Ctrl+Right"},
        {scan::kCtrlEnd, "Ctrl+End"},
        {118, "Ctrl+PgDn"},
        {119, "Ctrl+Home"},
        {132, "Ctrl+PgUp"},
        {scan::kF11, "F11"},
        {scan::kF12, "F12"},
    };
    // F1 to F10 and Shift+F1 to Shift+F10 take consecutive scan codes starting at kF1 and
    // kShiftF1.
    for (int i = 0; i < kFunctionKeys; ++i) {
      (*n)[static_cast<uint8_t>(scan::kF1 + i)] = "F" + std::to_string(i + 1);
      (*n)[static_cast<uint8_t>(scan::kShiftF1 + i)] =
          "Shift+F" + std::to_string(i + 1);
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      (*n)[*LetterScanCode(letter)] = std::string("Alt+") + letter;
    }
    return n;
  }();
  return *names;
}

}  // namespace

std::string KeyName(KeyStroke key) {
  switch (key.character) {
    case 0: {
      const auto& names = ExtendedNames();
      const auto it = names.find(key.scan_code);
      if (it != names.end()) return it->second;
      return "extended key " + std::to_string(key.scan_code);
    }
    case 8:
      return "Backspace";
    case 9:
      return "Tab";
    case 10:
      return "Ctrl+Enter";
    case 13:
      return "Enter";
    case 27:
      return "Esc";
    case kSpace:
      return "Space";
    case kDel:
      return "Ctrl+Backspace";
    case kCp437NoBreakSpace:
      return "No-break space";
    default:
      break;
  }
  // Named characters such as 13 (Enter) are caught by the switch, so only the rest below 32 get
  // here: 1 becomes '@' + 1, giving "Ctrl+A".
  if (key.character < kSpace) {
    return std::string("Ctrl+") +
           static_cast<char>(kControlBase + key.character);
  }
  return std::string(1, static_cast<char>(key.character));
}

std::string KeyLine(KeyStroke key) {
  return KeyName(key) + " -> " + std::to_string(KeyCodeOf(key));
}

}  // namespace zq
