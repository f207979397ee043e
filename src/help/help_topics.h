#ifndef ZEMBAQIX_HELP_HELP_TOPICS_H_
#define ZEMBAQIX_HELP_HELP_TOPICS_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq {

// The help topics, by the number each prompt passes.
namespace help_topic {
inline constexpr int16_t kSound = 1;
inline constexpr int16_t kPlayers = 2;
inline constexpr int16_t kPlayerName = 3;
inline constexpr int16_t kSpinner = 4;
inline constexpr int16_t kPlayAgain = 5;
inline constexpr int16_t kExitToDos = 6;
inline constexpr int16_t kStartingTheGame = 7;
}  // namespace help_topic

// A help screen holds a title (line 1) and lines 2-23, each shown on the
// screen row of its number.
inline constexpr int kHelpLineCount = 23;

// One topic's lines; lines[1] is the title, lines[0] is unused, and lines
// the topic does not fill are empty.
struct HelpPage {
  std::array<std::string, kHelpLineCount + 1> lines;
  const std::string& Title() const { return lines[1]; }
};

// The page of `topic`; a number that names no topic gives the sound help.
HelpPage HelpPageFor(int16_t topic);

// The highest line number of `page` that is not empty (1 for a title only).
int LastUsedLine(const HelpPage& page);

}  // namespace zq

#endif  // ZEMBAQIX_HELP_HELP_TOPICS_H_
