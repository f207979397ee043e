#ifndef ZEMBAQIX_PC_CP437_H_
#define ZEMBAQIX_PC_CP437_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// Code page 437's no-break space: it shows as a blank, but is not one.
inline constexpr uint8_t kCp437NoBreakSpace = 255;

// The glyph that code page 437 shows for `code`, as a Unicode code point.
// 0 and 255 show as blanks; 1-31 and 127 as the PC's pictures (smileys,
// suits, arrows, house).
char32_t Cp437ToUnicode(uint8_t code);

// The code page 437 byte for a Unicode character, if the code page has it.
// Printable ASCII maps to itself; control characters have no byte here.
std::optional<uint8_t> UnicodeToCp437(char32_t code_point);

// Appends the UTF-8 encoding of `code_point` to `out`.
void AppendUtf8(char32_t code_point, std::string& out);

// The UTF-8 text of a string of code page 437 bytes.
std::string Cp437ToUtf8(std::string_view bytes);

// Decodes one UTF-8 character from the front of `text`; on success removes
// it from `text`. Returns nothing (and removes one byte) on a bad sequence.
std::optional<char32_t> TakeUtf8(std::string_view& text);

// The code page 437 bytes of UTF-8 `text`, or nothing when a character is
// not in the code page (or the UTF-8 is malformed). `bad_offset`, when
// given, receives the byte offset of the first character that failed.
std::optional<std::string> Utf8ToCp437(std::string_view text,
                                       size_t* bad_offset = nullptr);

// The code page 437 bytes that typing UTF-8 `text` on the keyboard gives:
// each ASCII character as itself, each other character as its byte in the
// code page's upper half; characters the code page lacks (or draws only in
// its control range) and malformed bytes give nothing.
std::string TypedCp437(std::string_view text);

}  // namespace zq

#endif  // ZEMBAQIX_PC_CP437_H_
