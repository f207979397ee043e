/*
 * Turns SDL key-down and text events into PC keystrokes. KeyDown maps a key by its keycode and
 * modifiers, and leaves two members for the text event that follows it: the scan code of the key's
 * place and whether that text should be dropped. Text reads both and then clears them, so the two
 * calls must come in the order SDL sends them: a key-down, then its text.
 */
#include "window/keys.h"

#include <SDL2/SDL_keycode.h>

#include <cstring>

#include "pc/cp437.h"

namespace zq {

namespace {

// The window's keys that have scan codes of their own with Shift, Ctrl
// or Alt.
struct ExtendedScans {
  SDL_Keycode key;
  ScanCodes codes;
};
// Each ScanCodes row holds the key's plain, Shift, Ctrl and Alt scan codes; Extended picks one of
// them.
constexpr ExtendedScans kExtended[] = {
    {SDLK_F1, scan_codes::kFunction[0]},
    {SDLK_F2, scan_codes::kFunction[1]},
    {SDLK_F3, scan_codes::kFunction[2]},
    {SDLK_F4, scan_codes::kFunction[3]},
    {SDLK_F5, scan_codes::kFunction[4]},
    {SDLK_F6, scan_codes::kFunction[5]},
    {SDLK_F7, scan_codes::kFunction[6]},
    {SDLK_F8, scan_codes::kFunction[7]},
    {SDLK_F9, scan_codes::kFunction[8]},
    {SDLK_F10, scan_codes::kFunction[9]},
    {SDLK_F11, scan_codes::kFunction[10]},
    {SDLK_F12, scan_codes::kFunction[11]},
    {SDLK_HOME, scan_codes::kHome},
    {SDLK_UP, scan_codes::kUp},
    {SDLK_PAGEUP, scan_codes::kPageUp},
    {SDLK_LEFT, scan_codes::kLeft},
    {SDLK_RIGHT, scan_codes::kRight},
    {SDLK_END, scan_codes::kEnd},
    {SDLK_DOWN, scan_codes::kDown},
    {SDLK_PAGEDOWN, scan_codes::kPageDown},
    {SDLK_INSERT, scan_codes::kInsert},
    {SDLK_DELETE, scan_codes::kDelete},
};

// The keypad: its scan code, its character with Num Lock on, and the
// editing key it is with Num Lock off (0: none).
struct KeypadKey {
  SDL_Keycode key;
  uint8_t scan;
  char digit;
  SDL_Keycode editing;
};
constexpr KeypadKey kKeypad[] = {
    {SDLK_KP_7, 71, '7', SDLK_HOME},
    {SDLK_KP_8, 72, '8', SDLK_UP},
    {SDLK_KP_9, 73, '9', SDLK_PAGEUP},
    {SDLK_KP_4, 75, '4', SDLK_LEFT},
    {SDLK_KP_5, 76, '5', 0},
    {SDLK_KP_6, 77, '6', SDLK_RIGHT},
    {SDLK_KP_1, 79, '1', SDLK_END},
    {SDLK_KP_2, 80, '2', SDLK_DOWN},
    {SDLK_KP_3, 81, '3', SDLK_PAGEDOWN},
    {SDLK_KP_0, 82, '0', SDLK_INSERT},
    {SDLK_KP_PERIOD, 83, '.', SDLK_DELETE},
};
// Keypad keys that are the same whatever Num Lock says.
struct KeypadSign {
  SDL_Keycode key;
  uint8_t scan;
  char character;
};
constexpr KeypadSign kKeypadSigns[] = {{SDLK_KP_DIVIDE, 53, '/'},
                                       {SDLK_KP_MULTIPLY, 55, '*'},
                                       {SDLK_KP_MINUS, 74, '-'},
                                       {SDLK_KP_PLUS, 78, '+'}};

// The PC scan code of the key at `where` on the keyboard (0: unknown).
uint8_t ScanOfPlace(SDL_Scancode where) {
  // Letters go through kLetters, indexed from SDL_SCANCODE_A, because the PC's letter scan codes
  // do not follow the alphabet.
  if (where >= SDL_SCANCODE_A && where <= SDL_SCANCODE_Z) {
    return scan_codes::kLetters[where - SDL_SCANCODE_A];
  }
  // SDL numbers 1 to 9 and then 0 in a row, so 1 maps to 2 and 0 to 2 + 9 = 11.
  if (where >= SDL_SCANCODE_1 && where <= SDL_SCANCODE_0) {
    return static_cast<uint8_t>(2 + (where - SDL_SCANCODE_1));
  }
  switch (where) {
    case SDL_SCANCODE_MINUS:
      return 12;
    case SDL_SCANCODE_EQUALS:
      return 13;
    case SDL_SCANCODE_LEFTBRACKET:
      return 26;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 27;
    case SDL_SCANCODE_SEMICOLON:
      return 39;
    case SDL_SCANCODE_APOSTROPHE:
      return 40;
    case SDL_SCANCODE_GRAVE:
      return 41;
    case SDL_SCANCODE_BACKSLASH:
      return 43;
    // The non-US hash key shares scan code 43 with backslash.
    case SDL_SCANCODE_NONUSHASH:
      return 43;
    case SDL_SCANCODE_COMMA:
      return 51;
    case SDL_SCANCODE_PERIOD:
      return 52;
    case SDL_SCANCODE_SLASH:
      return 53;
    case SDL_SCANCODE_SPACE:
      return 57;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return 86;
    default:
      return 0;
  }
}

// The keystroke of extended key `key` with modifiers `mod`, if it is one.
std::optional<KeyStroke> Extended(SDL_Keycode key, uint16_t mod) {
  for (const ExtendedScans& e : kExtended) {
    if (e.key != key) continue;
    // Alt wins over Ctrl, and Ctrl over Shift.
    const uint8_t scan = (mod & KMOD_ALT)     ? e.codes.alt
                         : (mod & KMOD_CTRL)  ? e.codes.ctrl
                         : (mod & KMOD_SHIFT) ? e.codes.shift
                                              : e.codes.plain;
    return ExtendedKey(scan);
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyStroke> WindowKeys::KeyDown(const SDL_Keysym& key) {
  // Reset on every key, so a drop set by an earlier key cannot swallow this key's text.
  drop_next_text_ = false;
  // Text receives no place of its own and takes this scan code.
  text_scan_code_ = ScanOfPlace(key.scancode);
  const uint16_t mod = key.mod;
  // AltGr (the Mode key) makes text; it is not Alt.
  const bool alt = (mod & KMOD_ALT) && !(mod & KMOD_MODE);
  const bool ctrl = (mod & KMOD_CTRL) && !alt;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const SDL_Keycode k = key.sym;

  // Only one modifier bit is kept, so Extended picks a single column.
  const uint16_t held = alt     ? KMOD_ALT
                        : ctrl  ? KMOD_CTRL
                        : shift ? KMOD_SHIFT
                                : KMOD_NONE;
  if (auto extended = Extended(k, held)) return extended;
  switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt) return ExtendedKey(28);
      // Ctrl+Enter gives 10 and plain Enter 13, both with scan code 28.
      return KeyStroke{static_cast<uint8_t>(ctrl ? 10 : 13), 28};
    case SDLK_ESCAPE:
      return alt ? ExtendedKey(1) : stroke::kEsc;
    case SDLK_BACKSPACE:
      if (alt) return ExtendedKey(14);
      return KeyStroke{static_cast<uint8_t>(ctrl ? 127 : 8), 14};
    case SDLK_TAB:
      if (alt) return ExtendedKey(165);
      if (ctrl) return ExtendedKey(148);
      return shift ? ExtendedKey(scan::kShiftTab) : stroke::kTab;
    default:
      break;
  }
  for (const KeypadKey& pad : kKeypad) {
    if (pad.key != k) continue;
    // Set before any check, so a keypad key's text is dropped even when no keystroke comes back,
    // as for Numpad5 with Num Lock off.
    drop_next_text_ = true;
    // Shift inverts Num Lock, as on the PC.
    if (((mod & KMOD_NUM) != 0) != shift) {
      return KeyStroke{static_cast<uint8_t>(pad.digit), pad.scan};
    }
    if (pad.editing == 0) return std::nullopt;
    // Shift is cleared, so Shift+Numpad7 with Num Lock on gives Home's plain code.
    return Extended(pad.editing, held & ~KMOD_SHIFT);
  }
  for (const KeypadSign& sign : kKeypadSigns) {
    if (sign.key != k) continue;
    drop_next_text_ = true;
    return KeyStroke{static_cast<uint8_t>(sign.character), sign.scan};
  }
  if (k >= SDLK_a && k <= SDLK_z) {
    drop_next_text_ = true;
    const uint8_t scan = scan_codes::kLetters[k - SDLK_a];
    if (alt) return ExtendedKey(scan);
    // Ctrl+A gives 1, and so on up to Ctrl+Z, which gives 26.
    if (ctrl) return KeyStroke{static_cast<uint8_t>(k - SDLK_a + 1), scan};
    // Caps Lock inverts Shift; a capital is k - 32, so 'a' (97) becomes 'A' (65).
    const bool capital = shift != ((mod & KMOD_CAPS) != 0);
    return KeyStroke{static_cast<uint8_t>(capital ? k - 32 : k), scan};
  }
  if (alt && text_scan_code_ != 0) {
    drop_next_text_ = true;
    // Alt with the top row's digits, minus and equals has codes of its own.
    if (text_scan_code_ >= 2 && text_scan_code_ <= 13) {
      // For example Alt+1 (place 2) gives 120, and Alt+= (place 13) gives 131.
      return ExtendedKey(static_cast<uint8_t>(118 + text_scan_code_));
    }
    return ExtendedKey(text_scan_code_);
  }
  if (ctrl) {
    // Ctrl with any other key drops its text, even when no keystroke comes back.
    drop_next_text_ = true;
    switch (k) {
      case SDLK_LEFTBRACKET:
        return KeyStroke{27, text_scan_code_};
      case SDLK_BACKSLASH:
        return KeyStroke{28, text_scan_code_};
      case SDLK_RIGHTBRACKET:
        return KeyStroke{29, text_scan_code_};
      case SDLK_MINUS:
        return KeyStroke{31, text_scan_code_};
      case SDLK_SPACE:
        return KeyStroke{32, text_scan_code_};
      default:
        return std::nullopt;
    }
  }
  // Keys that reach this point give their character through Text instead.
  return std::nullopt;
}

std::vector<KeyStroke> WindowKeys::Text(std::string_view utf8) {
  std::vector<KeyStroke> keys;
  // The scan code is taken and cleared, so text that arrives with no key-down before it gets scan
  // code 0.
  const uint8_t scan_code = text_scan_code_;
  text_scan_code_ = 0;
  if (drop_next_text_) {
    drop_next_text_ = false;
    return keys;
  }
  while (!utf8.empty()) {
    const std::optional<char32_t> code_point = TakeUtf8(utf8);
    if (!code_point) continue;
    // Characters that code page 437 lacks are skipped; each kept one gets the same scan code.
    if (const auto code = UnicodeToCp437(*code_point)) {
      keys.push_back(KeyStroke{*code, scan_code});
    }
  }
  return keys;
}

}  // namespace zq
