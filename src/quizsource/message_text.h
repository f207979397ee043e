#ifndef ZEMBAQIX_QUIZSOURCE_MESSAGE_TEXT_H_
#define ZEMBAQIX_QUIZSOURCE_MESSAGE_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace zq {

// How many columns of input text a message quotes at most.
inline constexpr size_t kMessageTextColumns = 40;

// "U+20AC" for a code point.
std::string CodePointName(char32_t c);

// Whether `c` would act on a terminal instead of showing: the C0 and C1
// controls, DEL, the line and paragraph separators and the bidirectional
// overrides.
bool IsControlCharacter(char32_t c);

// UTF-8 text from an input, fit to quote in a message: every control
// character written as its code point ("U+001B"), every byte that is not
// valid UTF-8 as "\xFF", and no more than `max_columns` columns of the
// result; cut text ends in "...".
std::string MessageText(std::string_view text,
                        size_t max_columns = kMessageTextColumns);

}  // namespace zq

#endif  // ZEMBAQIX_QUIZSOURCE_MESSAGE_TEXT_H_
