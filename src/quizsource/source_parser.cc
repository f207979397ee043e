/*
 * Reads question sources into a ParsedBank of questions, errors and warnings. ReadQuizSource first
 * checks whether the bytes are text and converts them to UTF-8. It then folds typographic
 * characters, emitting warnings, and guesses the format from the extension or from the lines'
 * marks. Finally it passes the text to the plain, CSV or GIFT parser. The plain (Aiken-style)
 * parser is the Parser state machine: each line is handled according to what Expect says comes
 * next, and a failure records an error and skips the rest of the block up to the next blank line.
 * CheckWholeBank works on the collected bank, dropping repeated questions and any beyond
 * kMaxBankQuestions.
 */
#include "quizsource/source_parser.h"

#include <map>
#include <optional>
#include <sstream>

#include "quizsource/csv_source.h"
#include "quizsource/gift_source.h"
#include "quizsource/message_text.h"
#include "quizsource/question_fields.h"
#include "quizsource/text_encoding.h"
#include "quizsource/typography.h"

namespace zq {

// Quoted in the error for a file whose format cannot be recognised.
const std::string_view kAcceptedFormats =
    "plain text (a question line, answers \"A.\" to \"D.\", \"ANSWER: X\", "
    "a blank line: Moodle's Aiken format), CSV from a spreadsheet (one "
    "question a row: question, A, B, C, D, right answer) and Moodle's GIFT "
    "(Question? {=right ~wrong ~wrong ~wrong})";

namespace {

constexpr std::string_view kAnswerKeyword = "ANSWER:";
constexpr const char* kLetters = "ABCD";
// The UTF-8 byte order mark. It is stripped in ReadQuizSource and again in ParseSource, which can
// also be called directly.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The letter of an answer line "X. text" or "X) text", or 0.
char AnswerLetter(std::string_view line) {
  // Any capital letter is accepted, so a fifth answer "E." is still recognised as an answer line
  // and gets the message about four answers. "B) x" gives 'B'.
  if (line.size() >= 2 && line[0] >= 'A' && line[0] <= 'Z' &&
      (line[1] == '.' || line[1] == ')'))
    return line[0];
  return 0;
}

// What the parser waits for next.
enum class Expect { kQuestion, kAnswer, kAnswerKey, kBlankLine, kSkipBlock };

// Parses the lines of one source file.
class Parser {
 public:
  // Only references are kept: `file` and `bank` must outlive the parser.
  Parser(const std::string& file, ParsedBank& bank)
      : file_(file), bank_(bank) {}

  void Line(int number, std::string_view raw) {
    // Dropping a trailing CR lets files with CRLF line ends parse like LF files.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view text = TrimBlanks(raw);
    // A comment, indented or not: a question that began with '#' after
    // blanks could not be written back without turning into a comment.
    if (!text.empty() && text.front() == '#') return;
    // True between a question line and its ANSWER: line.
    const bool in_question =
        expect_ == Expect::kAnswer || expect_ == Expect::kAnswerKey;
    if (text.empty()) {
      // Inside a question a blank line may be a stray one: what follows
      // tells.
      if (in_question) {
        // Only the first blank line's number is kept; later blanks in the same gap are ignored.
        if (blank_inside_ == 0) blank_inside_ = number;
        return;
      }
      expect_ = Expect::kQuestion;
      return;
    }
    if (in_question && blank_inside_ != 0) {
      const int blank = blank_inside_;
      blank_inside_ = 0;
      if (AnswerLetter(text) != 0 || text.starts_with(kAnswerKeyword)) {
        return Fail(blank, "a blank line inside the question \"" +
                               MessageText(question_text_) + "\" (line " +
                               std::to_string(current_.where.line) +
                               "); remove the blank line");
      }
      Unfinished();
      expect_ = Expect::kQuestion;
    }
    // After a failure, lines are ignored until a blank line sets kQuestion again.
    if (expect_ == Expect::kSkipBlock) return;
    // After an ANSWER: line, the next non-blank line must be preceded by a blank one.
    if (expect_ == Expect::kBlankLine)
      return Fail(number,
                  "a blank line must end the question before this; put one "
                  "before this line");
    switch (expect_) {
      case Expect::kQuestion:
        return Question(number, text);
      case Expect::kAnswer:
        return Answer(number, text);
      // Only kAnswerKey is left here, since the other states returned above.
      default:
        return AnswerKey(number, text);
    }
  }

  // A file that ends between a question and its ANSWER: line is reported as unfinished. A pending
  // blank gap then needs no message of its own.
  void End() {
    if (expect_ == Expect::kAnswer || expect_ == Expect::kAnswerKey)
      Unfinished();
  }

 private:
  // Records the error and skips to the end of the block, so one mistake yields one message rather
  // than one per following line.
  void Fail(int number, std::string message) {
    bank_.errors.push_back({{file_, number}, std::move(message)});
    expect_ = Expect::kSkipBlock;
  }

  // Reported at the question's own line. This does not change `expect_`; the caller sets it.
  void Unfinished() {
    bank_.errors.push_back(
        {{file_, current_.where.line},
         "the question ends before its " + std::string(kAnswerKeyword) +
             " line; a question is four answers A to D and the line \"" +
             std::string(kAnswerKeyword) + " X\""});
  }

  void Question(int number, std::string_view text) {
    std::string error;
    const auto lines = QuestionField(text, error);
    if (!lines) return Fail(number, error);
    // Reset with the question's location so no field of an earlier question carries over.
    current_ = {{file_, number}, {}};
    current_.record.question_lines = *lines;
    // The UTF-8 text is kept for messages; the stored lines are code page 437.
    question_text_ = text;
    answers_ = 0;
    expect_ = Expect::kAnswer;
  }

  void Answer(int number, std::string_view line) {
    // `answers_` counts the answers taken so far. The answer that reaches kAnswerCount moves the
    // parser on to the key, so the next letter is always taken from kLetters.
    const char wanted = kLetters[answers_];
    const char letter = AnswerLetter(line);
    if (letter != wanted) {
      // An early ANSWER: line after A and B reads "only 2 answers".
      if (line.starts_with(kAnswerKeyword))
        return Fail(number, "only " + std::to_string(answers_) +
                                " answers; a question needs four, A to D");
      return Fail(number, std::string("expected answer ") + wanted +
                              " (a line \"" + wanted +
                              ". text\"); a question is one line (a \"|\" "
                              "in it breaks the line on the screen)");
    }
    std::string error;
    // Dropping two characters removes the "X." or "X)" prefix.
    const auto answer = AnswerField(line.substr(2), wanted, error);
    if (!answer) return Fail(number, error);
    current_.record.answers[answers_] = *answer;
    if (++answers_ == kAnswerCount) expect_ = Expect::kAnswerKey;
  }

  void AnswerKey(int number, std::string_view line) {
    if (!line.starts_with(kAnswerKeyword)) {
      // A fifth answer such as "E." is reported here.
      if (AnswerLetter(line) != 0)
        return Fail(number, "a question has exactly four answers, A to D");
      return Fail(number, "expected the line \"" + std::string(kAnswerKeyword) +
                              " X\" (X: A to D)");
    }
    const std::string_view key = TrimBlanks(line.substr(kAnswerKeyword.size()));
    // The key must be one capital letter: "ANSWER: b" and "ANSWER: AB" both fail.
    if (key.size() != 1 || key[0] < 'A' || key[0] > 'D')
      return Fail(number, "the answer must be one of A, B, C or D");
    current_.record.correct_letter = key[0];
    // Only a question that reached a valid key is added, so a question that failed earlier never
    // enters the bank.
    bank_.questions.push_back(current_);
    expect_ = Expect::kBlankLine;
  }

  const std::string& file_;
  ParsedBank& bank_;
  Expect expect_ = Expect::kQuestion;
  SourceQuestion current_;
  std::string question_text_;  // UTF-8, for messages
  size_t answers_ = 0;
  int blank_inside_ = 0;  // a blank line's number inside the question
};

// The question's words with single blanks between them: two questions
// that differ only in layout are the same question.
std::string QuestionKey(const QuestionRecord& record) {
  // The stream splits on whitespace, so padding and line breaks vanish. Lines "Who wrote" and
  // "Hamlet?" give "Who wrote Hamlet?", the same key as a single line with that text.
  std::string key;
  for (const std::string& line : record.question_lines) {
    std::istringstream words(line);
    std::string word;
    while (words >> word) key += (key.empty() ? "" : " ") + word;
  }
  return key;
}

// kJson is recognised only so that such a file can be sent to the import command.
enum class Format { kText, kCsv, kGift, kJson, kUnknown };

std::string LowerExtension(std::string_view name) {
  // Only the last path part after '/' is read, so a dot in a folder name gives no extension.
  // "Quiz.TXT" gives ".txt".
  const size_t slash = name.find_last_of('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return "";
  std::string extension(name.substr(dot));
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

// Whether `line` looks like a GIFT question's mark: a title, a category, an
// answer block's brace with its first answer, or an answer line of its own.
bool GiftMark(std::string_view line) {
  // A title, a category, or a line beginning with an answer mark counts at once.
  if (line.starts_with("::") || line.starts_with("$CATEGORY")) return true;
  if (line.starts_with('~') || line.starts_with('=')) return true;
  for (size_t at = line.find('{'); at != std::string_view::npos;
       at = line.find('{', at + 1)) {
    // An escaped "\{" is literal text, not an answer block.
    if (at > 0 && line[at - 1] == '\\') continue;
    const std::string_view after = TrimBlanks(line.substr(at + 1));
    // After the brace, these count: nothing (answers on the following lines), an answer mark "=",
    // "~" or "#", an empty block "}", or T or F for true or false.
    if (after.empty() || after.find_first_of("=~#}") == 0 ||
        after.starts_with("T") || after.starts_with("F"))
      return true;
  }
  return false;
}

// The number of fields of the text's first line with the likeliest
// separator.
size_t FirstLineFields(std::string_view text) {
  // Only the first line is read. Quotes toggle a flag so that separators inside a quoted cell do
  // not count.
  const std::string_view line = text.substr(0, text.find('\n'));
  size_t best = 0;
  for (char separator : {',', ';', '\t'}) {
    size_t count = 0;
    bool quoted = false;
    for (char c : line) {
      if (c == '"') quoted = !quoted;
      if (c == separator && !quoted) ++count;
    }
    // `count` separators mean `count` + 1 fields. "Q,A,B,C,D,B" gives 6, and a line with no
    // separators gives 1.
    best = std::max(best, count + 1);
  }
  return best;
}

Format DetectFormat(std::string_view text, const std::string& file_name) {
  const std::string extension = LowerExtension(file_name);
  // A known extension decides the format before the content is looked at.
  if (extension == ".csv" || extension == ".tsv") return Format::kCsv;
  if (extension == ".gift") return Format::kGift;
  if (extension == ".json") return Format::kJson;
  int text_marks = 0;
  int gift_marks = 0;
  bool anything = false;
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = TrimBlanks(line);
    rest = end == std::string_view::npos ? std::string_view()
                                         : rest.substr(end + 1);
    // Blank lines, "#" comments and the "//" comments GIFT uses carry no marks.
    if (line.empty() || line.starts_with('#') || line.starts_with("//"))
      continue;
    anything = true;
    // Only A to D count as plain-format marks, while AnswerLetter accepts any capital.
    if (line.starts_with(kAnswerKeyword) ||
        (AnswerLetter(line) >= 'A' && AnswerLetter(line) <= 'D'))
      ++text_marks;
    if (GiftMark(line)) ++gift_marks;
  }
  // Text that is empty or only comments goes to the plain parser.
  if (!anything) return Format::kText;
  // GIFT must outnumber the plain marks; a tie with at least one plain mark goes to plain text.
  if (gift_marks > text_marks) return Format::kGift;
  if (text_marks > 0) return Format::kText;
  // JSON is only considered when neither the plain nor the GIFT format left a mark.
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start != std::string_view::npos &&
      (text[start] == '{' || text[start] == '['))
    return Format::kJson;
  // Five fields is the least that can hold a question and four answers.
  if (FirstLineFields(text) >= 5) return Format::kCsv;
  return Format::kUnknown;
}

// The line of byte `offset` of `text`, counted from 1.
int LineAt(std::string_view text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i)
    line += text[i] == '\n';
  return line;
}

// The text of `bytes` as UTF-8, or nothing with an error in `bank` saying
// how to save the file.
std::optional<std::string> SourceText(std::string_view bytes,
                                      const std::string& file,
                                      const SourceOptions& options,
                                      ParsedBank& bank) {
  // When Windows-1252 is chosen, the bytes are converted without the UTF-16 and UTF-8 checks
  // below.
  if (options.encoding == SourceEncoding::kWindows1252)
    return Windows1252ToUtf8(bytes);
  // These are the UTF-16 byte order marks, little- and big-endian.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    bank.errors.push_back({{file, 0},
                           "the file is in UTF-16 (\"Unicode text\"); save "
                           "it as UTF-8"});
    return std::nullopt;
  }
  const size_t bad = FirstNonUtf8Byte(bytes);
  // Valid UTF-8 is returned unchanged.
  if (bad == std::string_view::npos) return std::string(bytes);
  // The line holding the first bad byte runs from just after the previous newline, or the start,
  // up to the next newline. When no newline follows, find gives npos and substr takes the rest.
  const size_t line_start = bytes.rfind('\n', bad) == std::string_view::npos
                                ? 0
                                : bytes.rfind('\n', bad) + 1;
  const std::string_view line =
      bytes.substr(line_start, bytes.find('\n', bad) - line_start);
  bank.errors.push_back(
      {{file, LineAt(bytes, bad)},
       "the file is not UTF-8 but reads as Windows-1252 or Latin-1 (\"" +
           MessageText(Windows1252ToUtf8(TrimBlanks(line))) +
           "\"); save it as UTF-8, " + options.latin1_advice});
  return std::nullopt;
}

}  // namespace

void ReadQuizSource(std::string_view bytes, const std::string& file_name,
                    const SourceOptions& options, ParsedBank& bank) {
  // A workbook, a document: said at once when it is not text anyway, else
  // only when the text is no question source either (a question may begin
  // as an RTF file does).
  const std::string_view kind = NonTextKind(bytes);
  // Used twice: at once for non-text bytes, and after format detection for text that matched no
  // question format.
  const auto not_a_source = [&] {
    bank.errors.push_back(
        {{file_name, 0},
         "this is " + std::string(kind) +
             ", not a question source; save it from its program as CSV (a "
             "spreadsheet) or as plain text (a word processor)"});
  };
  if (!kind.empty() && FirstNonUtf8Byte(bytes) != std::string_view::npos)
    return not_a_source();
  // Dropped before conversion and folding, so format detection and every parser see the first line
  // without it.
  if (bytes.starts_with(kByteOrderMark))
    bytes.remove_prefix(kByteOrderMark.size());
  const auto text = SourceText(bytes, file_name, options, bank);
  if (!text) return;
  const FoldedText folded = FoldTypography(*text);
  // One warning per kind of replacement, placed at the line of its first occurrence, with the
  // total count.
  for (const TypographyReplaced& kind : folded.replaced) {
    bank.warnings.push_back({{file_name, kind.first_line},
                             "warning: " + std::string(kind.what) + ": " +
                                 std::to_string(kind.count) +
                                 " (the first on this line)"});
  }
  const Format format = DetectFormat(folded.text, file_name);
  // A text that matched plain, CSV or GIFT is parsed even when it also looks like another kind of
  // document.
  if (!kind.empty() && (format == Format::kJson || format == Format::kUnknown))
    return not_a_source();
  switch (format) {
    case Format::kText:
      // The plain and GIFT parsers take the folded text.
      return ParseSource(folded.text, file_name, bank);
    case Format::kCsv:
      // Folded cell by cell: a curly quote made straight must not end a
      // quoted cell.
      return ParseCsvSource(*text, file_name, bank);
    case Format::kGift:
      return ParseGiftSource(folded.text, file_name, bank);
    case Format::kJson:
      // JSON is not parsed here; the message names the command that converts it.
      bank.errors.push_back(
          {{file_name, 0},
           "this looks like trivia JSON, which is turned into a question "
           "source first: zembaqix-bank import FILE > quiz.txt"});
      return;
    default:
      bank.errors.push_back({{file_name, 0},
                             "no questions in a format this reads; it reads " +
                                 std::string(kAcceptedFormats)});
  }
}

void ParseSource(std::string_view text, const std::string& file_name,
                 ParsedBank& bank) {
  Parser parser(file_name, bank);
  if (text.starts_with(kByteOrderMark))
    text.remove_prefix(kByteOrderMark.size());
  // Lines are numbered from 1 for messages.
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    parser.Line(++number, text.substr(0, end));
    // A last line without a newline is still passed on. A text ending in "\n" yields no extra
    // empty line, because the loop stops when the text is empty.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  // Must follow the last line so that a question still open at the end of the file is reported.
  parser.End();
}

void CheckWholeBank(ParsedBank& bank) {
  // Added only when no other error explains the empty bank. The empty location makes FormatError
  // print the message alone.
  if (bank.questions.empty() && bank.errors.empty())
    bank.errors.push_back({{}, "the sources hold no questions"});
  // The first question with a given key is kept. Each later one is reported against the first
  // one's file and line and left out.
  std::map<std::string, SourceLocation> seen;
  std::vector<SourceQuestion> kept;
  for (const SourceQuestion& question : bank.questions) {
    const auto [it, fresh] =
        seen.emplace(QuestionKey(question.record), question.where);
    if (!fresh) {
      bank.errors.push_back(
          {question.where, "the same question as " + it->second.file + ":" +
                               std::to_string(it->second.line)});
      continue;
    }
    kept.push_back(question);
  }
  // With kMaxBankQuestions + 3 questions kept, the error is placed at the first one past the limit
  // and says "this one and the 2 after it".
  if (kept.size() > kMaxBankQuestions) {
    bank.errors.push_back(
        {kept[kMaxBankQuestions].where,
         "more than " + std::to_string(kMaxBankQuestions) +
             " questions in the bank; this one and the " +
             std::to_string(kept.size() - kMaxBankQuestions - 1) +
             " after it are too many"});
    kept.resize(kMaxBankQuestions);
  }
  // Errors stay as they are; only the question list is replaced by the kept ones.
  bank.questions = std::move(kept);
}

std::string FormatError(const SourceError& error) {
  if (error.where.file.empty()) return error.message;
  if (error.where.line == 0) return error.where.file + ": " + error.message;
  return error.where.file + ":" + std::to_string(error.where.line) + ": " +
         error.message;
}

}  // namespace zq
