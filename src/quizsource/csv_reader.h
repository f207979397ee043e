#ifndef ZEMBAQIX_QUIZSOURCE_CSV_READER_H_
#define ZEMBAQIX_QUIZSOURCE_CSV_READER_H_

#include <string>
#include <string_view>
#include <vector>

namespace zq {

// One row of a CSV table and the line of the text it starts on.
struct CsvRow {
  int line = 0;
  std::vector<std::string> cells;
};

// A CSV text read into rows, as a spreadsheet writes it: cells split at the
// separator; a cell in double quotes may hold separators, line breaks and
// doubled quotes ("" for one "); rows end at LF, CRLF or CR.
struct CsvTable {
  char separator = ',';
  std::vector<CsvRow> rows;  // every row, empty ones too
  // The line of a quote that opens a cell and never closes (the rest of
  // the text then is that cell), or 0.
  int unclosed_quote_line = 0;
};

// The separator a spreadsheet most likely used: of comma, semicolon (the
// export of spreadsheets set to a European language) and tab, the one
// found most often outside quotes in the first row; a comma when none is.
char GuessSeparator(std::string_view text);

// Reads UTF-8 CSV text (without its byte-order mark) with `separator`.
CsvTable ReadCsv(std::string_view text, char separator);

// One cell as CSV writes it with `separator`: in quotes (and its quotes
// doubled) when it holds the separator, a quote, a line break, or blanks at
// its ends.
std::string CsvCell(std::string_view text, char separator);

}  // namespace zq

#endif  // ZEMBAQIX_QUIZSOURCE_CSV_READER_H_
