/*
 * Checks and converts the raw bytes of a question source before parsing. It finds where valid
 * UTF-8 stops, widens Windows-1252 bytes to UTF-8, and names common binary file types by their
 * opening bytes. The three functions are independent and share only TakeUtf8 and AppendUtf8.
 */
#include "quizsource/text_encoding.h"

#include "pc/cp437.h"

namespace zq {

namespace {

// Windows-1252 bytes 128-159; 0 where the code page has no character.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

size_t FirstNonUtf8Byte(std::string_view text) {
  const size_t size = text.size();
  while (!text.empty()) {
    // The offset is taken before each character is read, so a failed read reports where the bad
    // sequence starts.
    const size_t at = size - text.size();
    if (!TakeUtf8(text)) return at;
  }
  return std::string_view::npos;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string text;
  for (char b : bytes) {
    const auto byte = static_cast<uint8_t>(b);
    // Every byte starts as the code point of equal value, so bytes outside 128-159, and the empty
    // slots inside that range, come through as Latin-1: byte 0xC0 becomes U+00C0, two bytes in
    // UTF-8.
    char32_t c = byte;
    if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0)
      c = kHighControls[byte - 0x80];
    AppendUtf8(c, text);
  }
  return text;
}

std::string_view NonTextKind(std::string_view bytes) {
  struct Magic {
    std::string_view start;
    std::string_view kind;
  };
  static constexpr Magic kMagic[] = {
      {"PK\x03\x04",
       "a ZIP archive (a spreadsheet workbook or a word-processor document)"},
      {"\xD0\xCF\x11\xE0",
       "an old-style Office file (a spreadsheet workbook or a word-processor "
       "document)"},
      {"{\\rtf", "a rich-text document"},
      {"%PDF", "a PDF document"},
  };
  for (const Magic& magic : kMagic) {
    // Only the start is compared, so empty input or input shorter than every marker gets the empty
    // view.
    if (bytes.starts_with(magic.start)) return magic.kind;
  }
  return {};
}

}  // namespace zq
