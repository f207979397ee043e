/*
 * Turns spreadsheet CSV text into the questions and errors of a ParsedBank. ParseCsvSource makes a
 * CsvParser bound to the file name and the bank. Parse guesses the separator, reads the table and
 * makes each cell's typography plain. It then skips empty rows and a header, which is looked for
 * only on the first non-empty row, and hands every other row to Row. Row checks the columns,
 * builds the question lines and four answers through QuestionField and AnswerField, and finds the
 * right answer. It appends either the question or a single error, placed at the text line where
 * the row starts.
 */
#include "quizsource/csv_source.h"

#include <algorithm>
#include <optional>

#include "quizsource/csv_reader.h"
#include "quizsource/message_text.h"
#include "quizsource/question_fields.h"
#include "quizsource/typography.h"

namespace zq {

namespace {

// Column titles in column order; Place adds them to messages to name a column.
constexpr const char* kColumnNames[kCsvColumns] = {
    "question", "answer A", "answer B", "answer C", "answer D", "right answer"};
// The right answer is the last column, index 5.
constexpr int kRightColumn = kCsvColumns - 1;
// The longest column title taken for one.
constexpr size_t kLongestTitle = 30;

// The column's name in a spreadsheet: A, B, ... Z, AA, AB ...
std::string ColumnLetters(size_t index) {
  // Bijective base 26, filled from the right. Index 27: n=28 gives 'B', then n=(28-1)/26=1 gives
  // 'A', so "AB".
  std::string letters;
  for (size_t n = index + 1; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

// Only A to Z are lowered; bytes of other UTF-8 characters stay, so comparisons ignore case for
// ASCII letters only.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// True only when TrimBlanks leaves nothing and the cell holds nothing but spaces, tabs and LFs.
bool Blank(const std::string& cell) {
  return TrimBlanks(cell).empty() &&
         cell.find_first_not_of(" \t\n") == std::string::npos;
}

// A row with no cells at all also counts as empty.
bool EmptyRow(const CsvRow& row) {
  return std::all_of(row.cells.begin(), row.cells.end(), Blank);
}

// The letter of the right answer that `cell` names, a letter A to D in
// either case or the text of one of `answers`; 0 when it names none.
char RightLetter(std::string_view cell, const CsvRow& row) {
  // A lone letter wins over text matching, so a cell " c " gives 'C' even if some answer's text is
  // "c".
  const std::string key = Lower(TrimBlanks(cell));
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'd')
    return static_cast<char>(key[0] - 'a' + 'A');
  if (key.empty()) return 0;
  // Compares only with answer cells the row has, A first, so the first of two equal answers gives
  // its letter. With B = "Rome", a cell "rome" gives 'B'.
  for (int i = 0; i < 4 && i + 1 < static_cast<int>(row.cells.size()); ++i) {
    if (Lower(TrimBlanks(row.cells[static_cast<size_t>(i + 1)])) == key)
      return static_cast<char>('A' + i);
  }
  return 0;
}

// Whether the first row is the table's header: its right-answer cell names
// no answer, and its cells read as column titles ("Question", "A" ... "D"
// or "Answer A", "Right answer").
bool HeaderRow(const CsvRow& row) {
  if (row.cells.size() < kCsvColumns) return false;
  // A right-answer cell naming an answer makes the row a question, whatever its other cells look
  // like.
  if (RightLetter(row.cells[kRightColumn], row) != 0) return false;
  bool lettered = true;
  for (int i = 0; i < 4; ++i) {
    std::string cell = Lower(TrimBlanks(row.cells[static_cast<size_t>(i + 1)]));
    // Trailing ")", "." and ":" go, so "A)", "b." and "Answer C:" end in their letter.
    while (!cell.empty() &&
           (cell.back() == ')' || cell.back() == '.' || cell.back() == ':'))
      cell.pop_back();
    // Each of cells 1 to 4 must end in its own letter, alone or after a blank: "answer b" passes
    // in column C, "banana" in column B does not.
    lettered = lettered && !cell.empty() && cell.back() == 'a' + i &&
               (cell.size() == 1 || cell[cell.size() - 2] == ' ');
  }
  // A title is short and asks nothing: a question row with a wrong right
  // answer must not pass for the header.
  const auto title = [](const std::string& cell) {
    return cell.size() <= kLongestTitle && cell.find('?') == std::string::npos;
  };
  const std::string first = Lower(TrimBlanks(row.cells[0]));
  const std::string right = Lower(TrimBlanks(row.cells[kRightColumn]));
  // Any one sign is enough: lettered answer titles, a short question title, or a short
  // right-answer title.
  return lettered ||
         (title(first) && first.find("question") != std::string::npos) ||
         (title(right) && (right.find("answer") != std::string::npos ||
                           right.find("right") != std::string::npos ||
                           right.find("correct") != std::string::npos));
}

// The text of a cell made one line: line breaks become `joint`.
std::string OneLine(std::string_view cell, std::string_view joint) {
  // Blanks before each line break are dropped. "one \ntwo" with "|" gives "one|two".
  std::string text;
  for (char c : TrimBlanks(cell)) {
    if (c == '\n') {
      while (!text.empty() && text.back() == ' ') text.pop_back();
      text += joint;
    } else {
      text += c;
    }
  }
  return text;
}

class CsvParser {
 public:
  CsvParser(const std::string& file, ParsedBank& bank)
      : file_(file), bank_(bank) {}

  void Parse(std::string_view text) {
    // The separator is guessed once, from the text's first row, and used for every row.
    CsvTable table = ReadCsv(text, GuessSeparator(text));
    for (CsvRow& row : table.rows) {
      // Done before any check, so header detection and right-answer matching compare plain text.
      for (std::string& cell : row.cells) cell = PlainTypography(cell);
    }
    size_t rows = table.rows.size();
    if (table.unclosed_quote_line != 0) {
      bank_.errors.push_back(
          {{file_, table.unclosed_quote_line},
           "a cell opens with a quote (\") that never closes, so the rest of "
           "the file is one cell: end the cell with \", and write a \" "
           "inside a cell as \"\""});
      // The row of that cell is not read.
      rows -= 1;
    }
    // Only the first non-empty row may be a header; a later row with header titles is read as a
    // question.
    bool first = true;
    for (size_t r = 0; r < rows; ++r) {
      const CsvRow& row = table.rows[r];
      if (EmptyRow(row)) continue;
      if (first) {
        first = false;
        if (HeaderRow(row)) {
          // Kept so Row can accept cells past the sixth under a named header column.
          header_ = row.cells;
          continue;
        }
      }
      // r + 1 counts every table row, empty and header ones too, as the spreadsheet numbers rows.
      // row.line can differ once a quoted cell spans lines.
      Row(static_cast<int>(r + 1), row);
    }
  }

 private:
  // "row 5, column C (answer B): "
  std::string Place(int row, size_t column, const std::string& message) {
    // Place(5, 2, "too long") gives "row 5, column C (answer B): too long". No title is added past
    // the sixth column, or when the message already starts with it.
    std::string place =
        "row " + std::to_string(row) + ", column " + ColumnLetters(column);
    if (column < kCsvColumns && !message.starts_with(kColumnNames[column]))
      place += std::string(" (") + kColumnNames[column] + ")";
    return place + ": " + message;
  }

  // The error points at the text line where the row starts.
  void Fail(const CsvRow& row, std::string message) {
    bank_.errors.push_back({{file_, row.line}, std::move(message)});
  }

  void Row(int number, const CsvRow& row) {
    if (row.cells.size() < kCsvColumns) {
      return Fail(row, "row " + std::to_string(number) + " has " +
                           std::to_string(row.cells.size()) +
                           (row.cells.size() == 1 ? " column" : " columns") +
                           "; a question takes six: question, A, B, C, D and "
                           "the right answer (its letter or its text)");
    }
    // A non-blank cell past the sixth fails the row unless the header names its column; only the
    // first such cell is reported.
    for (size_t c = kCsvColumns; c < row.cells.size(); ++c) {
      const bool named = c < header_.size() && !Blank(header_[c]);
      if (named || Blank(row.cells[c])) continue;
      return Fail(row, Place(number, c,
                             "\"" + MessageText(OneLine(row.cells[c], " ")) +
                                 "\" is past the six columns a question "
                                 "takes (question, A, B, C, D, right answer); "
                                 "move it or delete it"));
    }
    // The source place travels with the question, for later messages.
    SourceQuestion question{{file_, row.line}, {}};
    std::string error;
    // Line breaks in the question cell become "|", the screen's line break; answers are joined
    // with blanks instead.
    const auto lines = QuestionField(OneLine(row.cells[0], "|"), error);
    if (!lines) return Fail(row, Place(number, 0, error));
    question.record.question_lines = *lines;
    for (size_t i = 0; i < 4; ++i) {
      const char letter = static_cast<char>('A' + i);
      const auto answer =
          AnswerField(OneLine(row.cells[i + 1], " "), letter, error);
      if (!answer) return Fail(row, Place(number, i + 1, error));
      question.record.answers[i] = *answer;
    }
    const std::string& right = row.cells[kRightColumn];
    // 0 means the cell names neither a letter nor an answer text.
    question.record.correct_letter = RightLetter(right, row);
    if (question.record.correct_letter == 0) {
      return Fail(
          row, Place(number, kRightColumn,
                     Blank(right)
                         ? std::string("empty; write the letter of the right "
                                       "answer (A to D) or its text")
                         : "\"" + MessageText(OneLine(right, " ")) +
                               "\" is neither a letter A to D nor the text "
                               "of one of the four answers"));
    }
    // A row adds at most one question or one error, since each check returns at its first failure.
    bank_.questions.push_back(std::move(question));
  }

  // A reference: the file name and the bank must outlive the parser, as they do in ParseCsvSource.
  const std::string& file_;
  ParsedBank& bank_;
  std::vector<std::string> header_;
};

}  // namespace

void ParseCsvSource(std::string_view text, const std::string& file_name,
                    ParsedBank& bank) {
  CsvParser(file_name, bank).Parse(text);
}

}  // namespace zq
