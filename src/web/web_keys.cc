#include "web/web_keys.h"

#include <cctype>
#include <string>

#include "pc/cp437.h"

namespace zq {

namespace {

// Keys by their place, with the scan code of that place.
struct Place {
  std::string_view code;
  uint8_t scan;
};
constexpr Place kPlaces[] = {
    {"Digit1", 2},       {"Digit2", 3},         {"Digit3", 4},
    {"Digit4", 5},       {"Digit5", 6},         {"Digit6", 7},
    {"Digit7", 8},       {"Digit8", 9},         {"Digit9", 10},
    {"Digit0", 11},      {"Minus", 12},         {"Equal", 13},
    {"BracketLeft", 26}, {"BracketRight", 27},  {"Semicolon", 39},
    {"Quote", 40},       {"Backquote", 41},     {"Backslash", 43},
    {"Comma", 51},       {"Period", 52},        {"Slash", 53},
    {"Space", 57},       {"IntlBackslash", 86},
};

// The keys with codes of their own under Shift, Ctrl and Alt, by place.
struct ExtendedKeyPlace {
  std::string_view code;
  ScanCodes scans;
};
constexpr ExtendedKeyPlace kExtended[] = {
    {"F1", scan_codes::kFunction[0]},   {"F2", scan_codes::kFunction[1]},
    {"F3", scan_codes::kFunction[2]},   {"F4", scan_codes::kFunction[3]},
    {"F5", scan_codes::kFunction[4]},   {"F6", scan_codes::kFunction[5]},
    {"F7", scan_codes::kFunction[6]},   {"F8", scan_codes::kFunction[7]},
    {"F9", scan_codes::kFunction[8]},   {"F10", scan_codes::kFunction[9]},
    {"F11", scan_codes::kFunction[10]}, {"F12", scan_codes::kFunction[11]},
    {"Home", scan_codes::kHome},        {"ArrowUp", scan_codes::kUp},
    {"PageUp", scan_codes::kPageUp},    {"ArrowLeft", scan_codes::kLeft},
    {"ArrowRight", scan_codes::kRight}, {"End", scan_codes::kEnd},
    {"ArrowDown", scan_codes::kDown},   {"PageDown", scan_codes::kPageDown},
    {"Insert", scan_codes::kInsert},    {"Delete", scan_codes::kDelete},
};

// The keypad: its scan code, its character with Num Lock on, and the
// editing key it is with Num Lock off ("": none).
struct KeypadKey {
  std::string_view code;
  uint8_t scan;
  char digit;
  std::string_view editing;
};
constexpr KeypadKey kKeypad[] = {
    {"Numpad7", 71, '7', "Home"},
    {"Numpad8", 72, '8', "ArrowUp"},
    {"Numpad9", 73, '9', "PageUp"},
    {"Numpad4", 75, '4', "ArrowLeft"},
    {"Numpad5", 76, '5', ""},
    {"Numpad6", 77, '6', "ArrowRight"},
    {"Numpad1", 79, '1', "End"},
    {"Numpad2", 80, '2', "ArrowDown"},
    {"Numpad3", 81, '3', "PageDown"},
    {"Numpad0", 82, '0', "Insert"},
    {"NumpadDecimal", 83, '.', "Delete"},
};
// Keypad keys that are the same whatever Num Lock says.
struct KeypadSign {
  std::string_view code;
  uint8_t scan;
  char character;
};
constexpr KeypadSign kKeypadSigns[] = {{"NumpadDivide", 53, '/'},
                                       {"NumpadMultiply", 55, '*'},
                                       {"NumpadSubtract", 74, '-'},
                                       {"NumpadAdd", 78, '+'}};

enum class Held { kNone, kShift, kCtrl, kAlt };

// The keystroke of extended key `code` with `held`, if it is one.
std::optional<KeyStroke> Extended(std::string_view code, Held held) {
  for (const ExtendedKeyPlace& e : kExtended) {
    if (e.code != code) continue;
    const uint8_t scan = held == Held::kAlt     ? e.scans.alt
                         : held == Held::kCtrl  ? e.scans.ctrl
                         : held == Held::kShift ? e.scans.shift
                                                : e.scans.plain;
    return ExtendedKey(scan);
  }
  return std::nullopt;
}

// The one character `key` stands for, if it is a single character.
std::optional<char32_t> SingleCharacter(std::string_view key) {
  std::string_view rest = key;
  const std::optional<char32_t> first = TakeUtf8(rest);
  if (!first || !rest.empty()) return std::nullopt;
  return first;
}

}  // namespace

uint8_t ScanOfCode(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' &&
      code[3] <= 'Z') {
    return *LetterScanCode(code[3]);
  }
  for (const Place& place : kPlaces) {
    if (place.code == code) return place.scan;
  }
  return 0;
}

std::optional<KeyStroke> WebKeyStroke(std::string_view code,
                                      std::string_view key,
                                      const KeyModifiers& modifiers) {
  const bool alt = modifiers.alt && !modifiers.alt_graph;
  const bool ctrl = modifiers.ctrl && !alt && !modifiers.alt_graph;
  const bool shift = modifiers.shift;
  const Held held = alt     ? Held::kAlt
                    : ctrl  ? Held::kCtrl
                    : shift ? Held::kShift
                            : Held::kNone;
  if (auto extended = Extended(code, held)) return extended;
  if (code == "Enter" || code == "NumpadEnter") {
    if (alt) return ExtendedKey(28);
    return KeyStroke{static_cast<uint8_t>(ctrl ? 10 : 13), 28};
  }
  if (code == "Escape") return alt ? ExtendedKey(1) : stroke::kEsc;
  if (code == "Backspace") {
    if (alt) return ExtendedKey(14);
    return KeyStroke{static_cast<uint8_t>(ctrl ? 127 : 8), 14};
  }
  if (code == "Tab") {
    if (alt) return ExtendedKey(165);
    if (ctrl) return ExtendedKey(148);
    return shift ? ExtendedKey(scan::kShiftTab) : stroke::kTab;
  }
  for (const KeypadKey& pad : kKeypad) {
    if (pad.code != code) continue;
    // Shift inverts Num Lock, as on the PC.
    if (modifiers.num_lock != shift) {
      return KeyStroke{static_cast<uint8_t>(pad.digit), pad.scan};
    }
    if (pad.editing.empty()) return std::nullopt;
    return Extended(pad.editing, held == Held::kShift ? Held::kNone : held);
  }
  for (const KeypadSign& sign : kKeypadSigns) {
    if (sign.code == code) {
      return KeyStroke{static_cast<uint8_t>(sign.character), sign.scan};
    }
  }
  const uint8_t place_scan = ScanOfCode(code);
  const std::optional<char32_t> character = SingleCharacter(key);
  // Letters by what the layout makes of the key, as the window does; with
  // Ctrl or Alt by the key's place, since some systems turn Alt+letter
  // into another character.
  std::optional<char> letter;
  if ((alt || ctrl) && code.size() == 4 && code.substr(0, 3) == "Key") {
    letter = code[3];
  } else if (character && *character < 128 &&
             std::isalpha(static_cast<int>(*character))) {
    letter = static_cast<char>(*character);
  }
  if (letter && (*letter < 'a' || *letter > 'z') &&
      (*letter < 'A' || *letter > 'Z')) {
    letter.reset();
  }
  if (letter) {
    const char lower = static_cast<char>(std::tolower(*letter));
    const uint8_t scan = *LetterScanCode(lower);
    if (alt) return ExtendedKey(scan);
    if (ctrl) return KeyStroke{static_cast<uint8_t>(lower - 'a' + 1), scan};
    return KeyStroke{static_cast<uint8_t>(*letter), scan};
  }
  if (alt && place_scan != 0) {
    // Alt with the top row's digits, minus and equals has codes of its own.
    if (place_scan >= 2 && place_scan <= 13) {
      return ExtendedKey(static_cast<uint8_t>(118 + place_scan));
    }
    return ExtendedKey(place_scan);
  }
  if (ctrl) {
    if (code == "BracketLeft") return KeyStroke{27, place_scan};
    if (code == "Backslash") return KeyStroke{28, place_scan};
    if (code == "BracketRight") return KeyStroke{29, place_scan};
    if (code == "Minus") return KeyStroke{31, place_scan};
    if (code == "Space") return KeyStroke{32, place_scan};
    return std::nullopt;
  }
  if (character) {
    if (const auto cp437 = UnicodeToCp437(*character)) {
      return KeyStroke{*cp437, place_scan};
    }
  }
  return std::nullopt;
}

}  // namespace zq
