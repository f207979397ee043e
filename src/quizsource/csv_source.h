#ifndef ZEMBAQIX_QUIZSOURCE_CSV_SOURCE_H_
#define ZEMBAQIX_QUIZSOURCE_CSV_SOURCE_H_

#include <string>
#include <string_view>

#include "quizsource/source_parser.h"

namespace zq {

// The columns of a question source in CSV, in order.
inline constexpr int kCsvColumns = 6;

// Parses CSV text (UTF-8, from a spreadsheet) and appends its questions
// and errors: one question a row, with the columns question, A, B, C, D
// and the right answer (its letter, or the text of the right answer). A
// header row is recognised and skipped, empty rows are skipped, and the
// separator (comma, semicolon or tab) is told from the first row. A line
// break inside the question's cell breaks the line on the screen, as "|"
// does. Typographic characters in cells are made plain. Errors name the
// row and the column as the spreadsheet shows them.
void ParseCsvSource(std::string_view text, const std::string& file_name,
                    ParsedBank& bank);

}  // namespace zq

#endif  // ZEMBAQIX_QUIZSOURCE_CSV_SOURCE_H_
