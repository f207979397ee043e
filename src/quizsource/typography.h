#ifndef ZEMBAQIX_QUIZSOURCE_TYPOGRAPHY_H_
#define ZEMBAQIX_QUIZSOURCE_TYPOGRAPHY_H_

#include <string>
#include <string_view>
#include <vector>

namespace zq {

// How often one kind of typographic character was replaced, and where first.
struct TypographyReplaced {
  std::string_view what;  // "curly quotes replaced by straight ones"
  int count = 0;
  int first_line = 0;  // counted from 1
};

// UTF-8 text with the typographic characters a word processor puts in
// (curly quotes, long dashes, the ellipsis, no-break and thin spaces, the
// multiplication sign, soft hyphens...) replaced by the plain characters
// they look like, since the game cannot show them.
struct FoldedText {
  std::string text;
  std::vector<TypographyReplaced> replaced;  // kinds found, in a fixed order
};

// Replaces the typographic characters of UTF-8 `text`; bytes that are not
// valid UTF-8 are kept as they are.
FoldedText FoldTypography(std::string_view text);

// FoldTypography's text alone.
std::string PlainTypography(std::string_view text);

}  // namespace zq

#endif  // ZEMBAQIX_QUIZSOURCE_TYPOGRAPHY_H_
