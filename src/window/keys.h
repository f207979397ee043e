#ifndef ZEMBAQIX_WINDOW_KEYS_H_
#define ZEMBAQIX_WINDOW_KEYS_H_

#include <SDL2/SDL_keyboard.h>

#include <optional>
#include <string_view>
#include <vector>

#include "pc/key_stroke.h"

namespace zq {

// Turns the window's key events into PC keystrokes, with the keyboard's
// own Shift, Ctrl, Alt and Caps Lock state as each event carries it.
//
// A key press gives its keystroke at once when the key has no text of its
// own (function, editing and cursor keys, Enter, Esc, Backspace, Tab), when
// Ctrl or Alt is held, for the letters A-Z (their case from Shift and Caps
// Lock) and for the keypad. Other keys (digits, punctuation, the space bar,
// letters beyond A-Z) give their character through the text event that
// follows, which the layout has already worked out; it takes the scan code
// of the key pressed. The text event that follows a key already turned
// into a keystroke is dropped.
class WindowKeys {
 public:
  // The keystroke of a key press, if it gives one now.
  std::optional<KeyStroke> KeyDown(const SDL_Keysym& key);
  // The keystrokes of a text event (UTF-8): each character that code page
  // 437 has.
  std::vector<KeyStroke> Text(std::string_view utf8);

 private:
  bool drop_next_text_ = false;
  uint8_t text_scan_code_ = 0;
};

}  // namespace zq

#endif  // ZEMBAQIX_WINDOW_KEYS_H_
