#ifndef ZEMBAQIX_GAME_OPTIONS_H_
#define ZEMBAQIX_GAME_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sound/cues.h"

namespace zq {

// The options read from the command line.
struct Options {
  SoundMode sound_mode = SoundMode::kFull;
  int16_t round_limit = 0;  // 0: no last round
  // Set when P: was given: the name (possibly empty), as typed in capitals.
  std::optional<std::string> player_name;
  // P: followed by more than 8 characters.
  bool bad_player_option = false;
  bool monochrome = false;  // NOCOLOR
};

// The command tail: the arguments, UTF-8 text turned into code page 437 as
// typed keys are (TypedCp437), joined with one blank each, leading blanks
// removed, a-z upper-cased, cut at the first carriage return or NUL.
std::string CommandTail(const std::vector<std::string>& args);

// Reads the options out of an upper-cased command tail. They are plain
// substrings and may appear anywhere, even inside one another.
Options ParseOptions(std::string_view tail);

// The number a decimal number reader takes from the front of `text`:
// leading blanks, an optional sign, digits, an optional point and digits;
// 0 when nothing is readable.
double ReadLeadingNumber(std::string_view text);

}  // namespace zq

#endif  // ZEMBAQIX_GAME_OPTIONS_H_
