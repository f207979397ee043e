#ifndef ZEMBAQIX_QUIZSOURCE_TEXT_ENCODING_H_
#define ZEMBAQIX_QUIZSOURCE_TEXT_ENCODING_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace zq {

// The byte offset of the first byte of `text` that is not part of a valid
// UTF-8 character, or npos when all of it is UTF-8.
size_t FirstNonUtf8Byte(std::string_view text);

// Text in Windows-1252 (the Western European code page of Windows, which
// holds Latin-1 and puts curly quotes and dashes at 128-159) as UTF-8. The
// five bytes that code page leaves unused become the Latin-1 controls.
std::string Windows1252ToUtf8(std::string_view bytes);

// What a file's first bytes say it is when it is not text at all: "a ZIP
// archive (a spreadsheet workbook or a word-processor document)", "a PDF
// document" ...; empty for anything else.
std::string_view NonTextKind(std::string_view bytes);

}  // namespace zq

#endif  // ZEMBAQIX_QUIZSOURCE_TEXT_ENCODING_H_
