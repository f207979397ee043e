/*
 * Prepares input text for quoting in messages. MessageText reads the UTF-8 text one code point at
 * a time with TakeUtf8. It writes each control character by its code point name and each
 * undecodable byte as a hex escape, and counts columns so it can stop at `max_columns` with "..."
 * on the end.
 */
#include "quizsource/message_text.h"

#include <cstdio>

#include "pc/cp437.h"

namespace zq {

std::string CodePointName(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

bool IsControlCharacter(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029 ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string MessageText(std::string_view text, size_t max_columns) {
  constexpr std::string_view kCut = "...";
  // The columns the text may fill and still leave room for "..." within `max_columns`. When
  // `max_columns` is 3 or less this is 0, so a cut keeps only the dots.
  const size_t cut_room =
      max_columns > kCut.size() ? max_columns - kCut.size() : 0;
  std::string out;
  size_t columns = 0;
  size_t kept_if_cut = 0;  // how much of `out` stays when the text is cut
  while (!text.empty()) {
    const std::string_view before = text;
    const auto c = TakeUtf8(text);
    std::string piece;
    size_t width = 1;
    if (!c) {
      char escaped[8];
      std::snprintf(
          escaped, sizeof escaped, "\\x%02X",
          static_cast<unsigned>(static_cast<unsigned char>(before[0])));
      piece = escaped;
      width = piece.size();
    } else if (IsControlCharacter(*c)) {
      piece = CodePointName(*c);
      width = piece.size();
    } else {
      // A character that shows is copied as its original bytes and counts as one column, whatever
      // its byte length.
      piece = before.substr(0, before.size() - text.size());
    }
    columns += width;
    // With the default 40 columns and a 50-character text, the 41st character overflows: the first
    // 37 are kept and "..." is added, making 40 columns. A text of exactly 40 columns comes back
    // whole.
    if (columns > max_columns) return out.substr(0, kept_if_cut) + kCut.data();
    out += piece;
    // This only advances while the dots still fit after the text so far, so a cut result never
    // exceeds `max_columns`.
    if (columns <= cut_room) kept_if_cut = out.size();
  }
  return out;
}

}  // namespace zq
