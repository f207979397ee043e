#ifndef ZEMBAQIX_TOOLS_SCREEN_TEXT_UTIL_H_
#define ZEMBAQIX_TOOLS_SCREEN_TEXT_UTIL_H_

#include <optional>
#include <string_view>
#include <utility>

namespace zq::screen_tool {

// `text` without blanks, tabs and carriage returns at its end.
std::string_view TrimRight(std::string_view text);
// `text` without blanks, tabs and carriage returns at either end.
std::string_view Trim(std::string_view text);

// The number that all of `text` spells in `base`, if it fits an int.
std::optional<int> ParseInt(std::string_view text, int base);
// A number written in decimal or, after "0x", in hex.
std::optional<int> ParseDecimalOrHex(std::string_view text);
// Two numbers in `base` on either side of the first of `separators`
// (blanks around them allowed), like "B800:0000" or "25 80".
std::optional<std::pair<int, int>> ParseIntPair(std::string_view text,
                                                std::string_view separators,
                                                int base);

}  // namespace zq::screen_tool

#endif  // ZEMBAQIX_TOOLS_SCREEN_TEXT_UTIL_H_
