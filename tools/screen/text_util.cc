/*
 * Trims blanks, tabs and carriage returns, and parses whole-text integers, single or in pairs.
 * Each parser rejects any leftover character rather than stopping at it.
 */
#include "tools/screen/text_util.h"

#include <charconv>

namespace zq::screen_tool {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
}  // namespace

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  text = TrimRight(text);
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::optional<int> ParseInt(std::string_view text, int base) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value, base);
  // from_chars stops at the first non-digit, so comparing ptr with end rejects "12x". A value too
  // large for an int fails through ec.
  if (text.empty() || result.ec != std::errc() || result.ptr != end) {
    return std::nullopt;
  }
  return value;
}

std::optional<int> ParseDecimalOrHex(std::string_view text) {
  // The size must be above 2, so "0x" alone falls through to decimal parsing and fails.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return ParseInt(text.substr(2), 16);
  }
  return ParseInt(text, 10);
}

std::optional<std::pair<int, int>> ParseIntPair(std::string_view text,
                                                std::string_view separators,
                                                int base) {
  text = Trim(text);
  // Only the first separator splits the text; "1  1" still parses, since the second half is
  // trimmed before parsing.
  const size_t gap = text.find_first_of(separators);
  if (gap == std::string_view::npos) return std::nullopt;
  const auto first = ParseInt(Trim(text.substr(0, gap)), base);
  const auto second = ParseInt(Trim(text.substr(gap + 1)), base);
  if (!first || !second) return std::nullopt;
  return std::pair{*first, *second};
}

}  // namespace zq::screen_tool
