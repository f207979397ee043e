#include "quizsource/csv_reader.h"

#include <array>

namespace zq {

char GuessSeparator(std::string_view text) {
  // Ties go to the separator least likely to stand in a question's text.
  constexpr std::array<char, 3> kSeparators = {'\t', ';', ','};
  std::array<int, 3> counts{};
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    for (size_t i = 0; i < kSeparators.size(); ++i)
      counts[i] += c == kSeparators[i];
  }
  size_t best = 2;
  for (size_t i = 0; i < kSeparators.size(); ++i) {
    if (counts[i] > counts[best]) best = i;
  }
  return kSeparators[best];
}

CsvTable ReadCsv(std::string_view text, char separator) {
  CsvTable table;
  table.separator = separator;
  CsvRow row;
  std::string cell;
  bool quoted = false;        // inside a quoted cell
  bool cell_started = false;  // the row has a cell begun on this line
  int line = 1;
  int quote_line = 0;
  row.line = 1;
  const auto end_cell = [&] {
    row.cells.push_back(std::move(cell));
    cell.clear();
  };
  const auto end_row = [&] {
    end_cell();
    table.rows.push_back(std::move(row));
    row = CsvRow{};
    row.line = line;
    cell_started = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else if (c == '\r') {
        // CRLF or CR inside a cell is one line break.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        cell += '\n';
        ++line;
      } else {
        cell += c;
        if (c == '\n') ++line;
      }
      continue;
    }
    if (c == separator) {
      end_cell();
      cell_started = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
      end_row();
    } else if (c == '"' && cell.find_first_not_of(' ') == std::string::npos) {
      // A quote that opens the cell (blanks before it are dropped); a quote
      // later in a cell that did not open with one is an inch sign or the
      // like and stays.
      cell.clear();
      quoted = true;
      quote_line = line;
      cell_started = true;
    } else {
      cell += c;
      cell_started = true;
    }
  }
  if (quoted) table.unclosed_quote_line = quote_line;
  if (cell_started || !cell.empty() || !row.cells.empty()) end_row();
  return table;
}

std::string CsvCell(std::string_view text, char separator) {
  const bool plain = text.find_first_of(std::string("\"\r\n") + separator) ==
                         std::string_view::npos &&
                     !text.starts_with(' ') && !text.ends_with(' ');
  if (plain) return std::string(text);
  std::string cell = "\"";
  for (char c : text)
    cell += c == '"' ? std::string("\"\"") : std::string(1, c);
  return cell + "\"";
}

}  // namespace zq
