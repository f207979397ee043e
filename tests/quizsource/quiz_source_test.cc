/*
 * Checks the reading of question sources. ReadQuizSource takes a file's bytes, its name and
 * options and fills a ParsedBank with question records, warnings and errors, which FormatError
 * turns into the "file:line: ..." text the tool prints. One table fixes every message word for
 * word, another feeds one question through every format and compares the records, and the last
 * test covers the CSV reader beneath the parser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quizsource/csv_reader.h"
#include "quizsource/source_parser.h"

namespace zq {
namespace {

// Record fields are compared padded with blanks: 36 for a question line and 24 for an answer.
std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// Every message one source gives, errors after remarks, as the tool prints
// them.
std::vector<std::string> Messages(const std::string& name,
                                  const std::string& bytes,
                                  const SourceOptions& options = {}) {
  ParsedBank bank;
  // Warnings are listed before errors whatever order they arose in, so each case's expected list
  // keeps that order.
  ReadQuizSource(bytes, name, options, bank);
  std::vector<std::string> messages;
  for (const SourceError& warning : bank.warnings)
    messages.push_back(FormatError(warning));
  for (const SourceError& error : bank.errors)
    messages.push_back(FormatError(error));
  return messages;
}

// A table of small sources in every format, each with every message it
// must give: each message names the file and line first and says what to
// change.
TEST(QuizSourceTest, EachSmallSourceGivesItsMessages) {
  struct Case {
    std::string name;
    std::string bytes;
    std::vector<std::string> messages;
  };
  const std::string kHeader = "Question,A,B,C,D,Answer\n";
  const Case cases[] = {
      // Spreadsheets.
      {"q.csv", kHeader + "Q?,a,b,c,d,B\n", {}},
      {"q.csv",
       kHeader + "Q?,a,b,c\n",
       {"q.csv:2: row 2 has 4 columns; a question takes six: question, A, B, "
        "C, D and the right answer (its letter or its text)"}},
      {"q.csv",
       kHeader + "Q?,a,b,c,d,e\n",
       {"q.csv:2: row 2, column F (right answer): \"e\" is neither a letter A "
        "to D nor the text of one of the four answers"}},
      // A first row with a wrong right answer is no header.
      {"q.csv",
       "Which question is odd?,one,two,three,four,fiev\n",
       {"q.csv:1: row 1, column F (right answer): \"fiev\" is "
        "neither a letter A to D nor the text of one of the four answers"}},
      {"q.csv",
       kHeader + "Q?,a,b,c,d,\n",
       {"q.csv:2: row 2, column F (right answer): empty; write the letter of "
        "the right answer (A to D) or its text"}},
      {"q.csv",
       kHeader + "Q?,a,,c,d,A\n",
       {"q.csv:2: row 2, column C: answer B is empty"}},
      {"q.csv",
       kHeader + "\n\nQ?,a,b,c,d,A,x\n",
       {"q.csv:4: row 4, column G: \"x\" is past the six columns a question "
        "takes (question, A, B, C, D, right answer); move it or delete it"}},
      {"q.csv",
       "Q?,a,b,c,d,A\n\"Open?,a,b,c,d,A\nR?,a,b,c,d,A\n",
       {"q.csv:2: a cell opens with a quote (\") that never closes, so the "
        "rest of the file is one cell: end the cell with \", and write a \" "
        "inside a cell as \"\""}},
      {"q.csv",
       kHeader + std::string(120, 'w') + ",a,b,c,d,A\n",
       {"q.csv:2: row 2, column A (question): the word \"" +
        std::string(37, 'w') +
        "...\" (120 characters) is longer than 36 characters"}},
      {"q.csv",
       kHeader + "Is \xE2\x9C\x93 right?,a,b,c,d,A\n",
       {"q.csv:2: row 2, column A (question): the character "
        "\"\xE2\x9C\x93\" (U+2713) cannot be shown: the game can show Western "
        "European letters, digits, common punctuation and box drawing; "
        "replace or remove it"}},
      // Moodle's GIFT.
      {"q.gift", "::T:: Q? {=a ~b ~c ~d}\n", {}},
      {"q.gift",
       "Q? {=a ~b ~c}\n",
       {"q.gift:1: the question has 3 answers; the game shows four: one right "
        "(=) and three wrong (~)"}},
      {"q.gift",
       "Q? {=a =b ~c ~d}\n",
       {"q.gift:1: the question has 2 right answers (=); a question has one, "
        "and three wrong ones (~)"}},
      {"q.gift",
       "Q? {=a ~b\n~c ~d\n\nNext? {=a ~b ~c ~d}\n",
       {"q.gift:1: the answers' \"{\" has no \"}\"; end them with \"}\" (a "
        "\"}\" in a text is written \"\\}\")"}},
      {"q.gift",
       "// kinds the game cannot ask\nSky? {T}\n\nName one. {=x =y}\n\n"
       "Pair. {=a -> b =c -> d}\n\n2+2? {#4}\n\nWrite. {}\n\n"
       "Pick. {~%50%a ~%50%b ~c ~d}\n\nJust text.\n\nQ? {=a ~b ~c ~d}\n",
       {"q.gift:2: note: skipped 7 questions of a kind the game cannot ask (it "
        "asks multiple choice with four answers): line 2 (true/false), line 4 "
        "(short answer), line 6 (matching), line 8 (numerical), line 10 "
        "(essay), line 12 (answers with weights), line 14 (description)"}},
      // The plain text format, Aiken's.
      {"q.txt",
       "Q?\nA. a\n\nB. b\nC. c\nD. d\nANSWER: A\n",
       {"q.txt:3: a blank line inside the question \"Q?\" (line 1); remove the "
        "blank line"}},
      {"q.txt",
       "Q?\nA. a\nB. " + std::string(30, 'b') + "\nC. c\nD. d\nANSWER: A\n",
       {"q.txt:3: answer B is 30 characters long; at most 24 fit: shorten it "
        "by 6"}},
      {"q.txt",
       std::string(290, 'q').replace(30, 1, " ").replace(60, 1, " ") +
           "?\nA. a\nB. b\nC. c\nD. d\nANSWER: A\n",
       {"q.txt:1: the word \"" + std::string(37, 'q') +
        "...\" (230 characters) is longer than 36 characters"}},
      // Text from a word processor, other encodings, other files.
      {"q.txt",
       "\xE2\x80\x9CQ\xE2\x80\x9D \xE2\x80\x93 "
       "1\xC3\x97"
       "2\xE2\x80\xA6?\nA. \xE2\x80\x98"
       "a\xE2\x80\x99\nB.\xC2\xA0"
       "b\nC. c\xC2\xAD\nD. d\nANSWER: A\n",
       {"q.txt:1: warning: curly quotes replaced by straight ones: 4 (the "
        "first on this line)",
        "q.txt:1: warning: long dashes and minus signs replaced by \"-\": 1 "
        "(the first on this line)",
        "q.txt:1: warning: ellipses replaced by \"...\": 1 (the first on this "
        "line)",
        "q.txt:3: warning: no-break and other wide or narrow spaces replaced "
        "by plain spaces: 1 (the first on this line)",
        "q.txt:1: warning: multiplication signs replaced by \"x\": 1 (the "
        "first on this line)",
        "q.txt:4: warning: invisible characters (soft hyphens, zero-width "
        "spaces) removed: 1 (the first on this line)"}},
      {"q.txt",
       "Q?\nA. a\nB. Caf\xE9\nC. c\nD. d\nANSWER: A\n",
       {"q.txt:3: the file is not UTF-8 but reads as Windows-1252 or Latin-1 "
        "(\"B. Caf\xC3\xA9\"); save it as UTF-8, or read it as it is with "
        "--encoding latin1"}},
      {"q.txt",
       "\xFF\xFEQ\0?\0",
       {"q.txt: the file is in UTF-16 (\"Unicode text\"); save it as UTF-8"}},
      {"q.xlsx",
       "PK\x03\x04rest",
       {"q.xlsx: this is a ZIP archive (a spreadsheet workbook or a "
        "word-processor document), not a question source; save it from its "
        "program as CSV (a spreadsheet) or as plain text (a word processor)"}},
      {"notes.rtf",
       "{\\rtf1\\ansi Which planet?\\par A. Mars\\par}",
       {"notes.rtf: this is a rich-text document, not a question source; save "
        "it from its program as CSV (a spreadsheet) or as plain text (a word "
        "processor)"}},
      {"notes.txt",
       "Dear class,\nhere are some questions.\n",
       {"notes.txt: no questions in a format this reads; it reads plain text "
        "(a question line, answers \"A.\" to \"D.\", \"ANSWER: X\", a blank "
        "line: Moodle's Aiken format), CSV from a spreadsheet (one question a "
        "row: question, A, B, C, D, right answer) and Moodle's GIFT (Question? "
        "{=right ~wrong ~wrong ~wrong})"}},
      {"t.json",
       "{\"results\": []}",
       {"t.json: this looks like trivia JSON, which is turned into a question "
        "source first: zembaqix-bank import FILE > quiz.txt"}},
  };
  // The whole list is compared, so an extra warning fails a case just as a wrong message does.
  for (const Case& c : cases)
    EXPECT_EQ(Messages(c.name, c.bytes), c.messages) << c.bytes;
}

// The same question from a spreadsheet (with a semicolon, a byte-order
// mark, CRLF, a quoted cell with the separator, a line break and a doubled
// quote), from GIFT and from the plain format gives the same record.
TEST(QuizSourceTest, EveryFormatGivesTheSameRecord) {
  // The question fills two lines and leaves the third blank. Its semicolon is the separator in the
  // first spreadsheet case and is escaped as "\;" in GIFT.
  QuestionRecord want;
  want.question_lines = {Padded("Who said \"Eureka\";", 36),
                         Padded("and where?", 36), Padded("", 36)};
  want.answers = {Padded("Plato", 24), Padded("Archimedes, in Syracuse", 24),
                  Padded("Zeno", 24), Padded("Thales", 24)};
  want.correct_letter = 'B';
  struct Case {
    std::string name;
    std::string bytes;
  };
  // The right answer is given as lower-case "b", as the answer's full text (the tab case) or as
  // "B". The stdin case's header has curly quotes and still counts as a header. The GIFT text in a
  // .txt file carries HTML, a category line and feedback after "#" and "####", and none of it may
  // reach the record.
  const Case cases[] = {
      {"q.csv",
       "\xEF\xBB\xBFQuestion;Answer A;Answer B;Answer C;Answer D;Right\r\n"
       "\"Who said \"\"Eureka\"\";\r\nand where?\";Plato;"
       "\"Archimedes, in Syracuse\";Zeno;Thales;b\r\n"},
      {"tabs.tsv",
       "Who said \"Eureka\";|and where?\tPlato\tArchimedes, in "
       "Syracuse\tZeno\tThales\tArchimedes, in Syracuse\n"},
      {"stdin",
       "\xE2\x80\x9CQuestion\xE2\x80\x9D,A,B,C,D,Right\n"
       "\"Who said \xE2\x80\x9C"
       "Eureka\xE2\x80\x9D;|and where?\",Plato,\"Archimedes, in "
       "Syracuse\",Zeno,Thales,B\n"},
      {"q.txt",
       "// a Moodle export\n$CATEGORY: $course$/Greeks\n\n"
       "::Q1::[html]<p>Who <b>said</b> \"<i>Eureka</i>\"\\;<br>and "
       "where?</p>{\n"
       "  ~Plato#No\n  =Archimedes, in Syracuse#Yes\n  ~Zeno\n  ~Thales\n"
       "####Ask the teacher\n}\n"},
      {"q.txt",
       "Who said \"Eureka\";|and where?\nA) Plato\nB) Archimedes, in Syracuse\n"
       "C) Zeno\nD) Thales\nANSWER: B\n"},
  };
  for (const Case& c : cases) {
    ParsedBank bank;
    ReadQuizSource(c.bytes, c.name, {}, bank);
    // The streamed bank.errors[0] is evaluated only when the assertion fails, that is, when errors
    // is not empty.
    ASSERT_TRUE(bank.errors.empty())
        << c.name << ": " << FormatError(bank.errors[0]);
    ASSERT_EQ(bank.questions.size(), 1u) << c.name;
    EXPECT_EQ(bank.questions[0].record, want) << c.bytes;
  }
}

TEST(QuizSourceTest, Latin1IsReadWhenAskedFor) {
  ParsedBank bank;
  ReadQuizSource("Caf\xE9 \x93noir\x94?;a;b;c;d;A\n", "q.csv",
                 {SourceEncoding::kWindows1252, ""}, bank);
  ASSERT_TRUE(bank.errors.empty()) << FormatError(bank.errors[0]);
  ASSERT_EQ(bank.questions.size(), 1u);
  // The stored line is in the game's single-byte code page, not UTF-8; its é byte is the one
  // Cp437ToUtf8 turns into é in the code-page test.
  EXPECT_EQ(bank.questions[0].record.question_lines[0],
            Padded("Caf\x82 \"noir\"?", 36));
  // Exactly one warning is expected; which one is not checked.
  ASSERT_EQ(bank.warnings.size(), 1u);
}

TEST(CsvReaderTest, SplitsRowsAndCellsAsASpreadsheetWrites) {
  // The separator is the commonest candidate outside quoted cells; the quoted semicolons in the
  // third case do not count, and a line with none falls back to comma.
  EXPECT_EQ(GuessSeparator("a;b;c,d\n"), ';');
  EXPECT_EQ(GuessSeparator("a\tb\tc;d\n"), '\t');
  EXPECT_EQ(GuessSeparator("\"a;b;c\",d,e\n"), ',');
  EXPECT_EQ(GuessSeparator("one cell\n"), ',');
  // The input mixes CRLF, LF and a lone CR as row ends, a quoted cell with a doubled quote and a
  // line break, an empty line, and a quote inside an unquoted cell.
  const CsvTable table =
      ReadCsv("a,\"b,\"\"c\"\"\r\nd\"\r\n\r\n5\" disk, x\rlast", ',');
  ASSERT_EQ(table.rows.size(), 4u);
  EXPECT_EQ(table.rows[0].cells, (std::vector<std::string>{"a", "b,\"c\"\nd"}));
  EXPECT_EQ(table.rows[1].line, 3);
  EXPECT_EQ(table.rows[1].cells, (std::vector<std::string>{""}));
  EXPECT_EQ(table.rows[2].line, 4);
  // A quote that does not open a cell is kept as text, and the blank after the comma stays in the
  // cell.
  EXPECT_EQ(table.rows[2].cells, (std::vector<std::string>{"5\" disk", " x"}));
  // A lone CR ends a row, and the last row needs no line end.
  EXPECT_EQ(table.rows[3].cells, (std::vector<std::string>{"last"}));
  // 0 means every quote closed; otherwise the value is the line where the open quote started, 2 in
  // the next check.
  EXPECT_EQ(table.unclosed_quote_line, 0);
  EXPECT_EQ(ReadCsv("a\n\"b\nc", ',').unclosed_quote_line, 2);
  // CsvCell quotes a cell only for the given separator (not other candidates), a quote, which is
  // doubled, or a leading blank.
  EXPECT_EQ(CsvCell("plain", ','), "plain");
  EXPECT_EQ(CsvCell("a,b", ','), "\"a,b\"");
  EXPECT_EQ(CsvCell("a;b", ','), "a;b");
  EXPECT_EQ(CsvCell("say \"hi\"", ','), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(CsvCell(" lead", ','), "\" lead\"");
}

}  // namespace
}  // namespace zq
