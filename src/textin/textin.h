#ifndef ZEMBAQIX_TEXTIN_TEXTIN_H_
#define ZEMBAQIX_TEXTIN_TEXTIN_H_

#include <cstdint>
#include <functional>
#include <string>

#include "machine/machine.h"
#include "sound/cues.h"

namespace zq {

// How a line-input field was left.
enum FieldExit : int16_t {
  kFieldNext = 0,      // Enter, Tab, cursor down, or the field filled up
  kFieldPrevious = 1,  // Shift-Tab, cursor up, cursor left on the first cell
  kFieldEscape = 2,    // ESC
};

// Lets the player edit a field of `max_length` cells that starts at the
// cursor, shown in `attribute`. On return `text` holds the edited text (as
// many characters as were entered, trailing blanks among them included),
// `exit_code` a FieldExit value, the cursor is hidden and has the overwrite
// shape. A text longer than the field comes back at once, untouched.
// `digits_only` accepts only 0-9 (other characters sound the error beep),
// `upper_case` turns a-z into capitals. F2 toggles `sound_mode`; F1 calls
// `show_help` with `help_topic` (when given) and then goes on editing as
// before.
void TextIn(Machine& m, std::string& text, int16_t max_length,
            int16_t digits_only, int16_t upper_case, int16_t& exit_code,
            int attribute, int16_t help_topic, SoundMode& sound_mode,
            const std::function<void(int16_t topic)>& show_help);

}  // namespace zq

#endif  // ZEMBAQIX_TEXTIN_TEXTIN_H_
