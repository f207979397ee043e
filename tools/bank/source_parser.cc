/*
 * Parses the plain question source with a small state machine. ParseSource drops a UTF-8
 * byte-order mark, splits the text on '\n' and feeds numbered lines to Parser. Parser converts
 * each line to code page 437, lays out the question, collects answers A to D and the ANSWER: key,
 * and appends finished questions and errors to one ParsedBank. After an error the rest of that
 * block is skipped up to the next blank line. CheckWholeBank then applies the count and duplicate
 * rules across all files, and FormatError prints each error by its location.
 */
#include "tools/bank/source_parser.h"

#include <map>
#include <optional>
#include <sstream>

#include "pc/cp437.h"
#include "tools/bank/question_layout.h"
#include "tools/common/input_file.h"
#include "tools/common/message_text.h"

namespace zq {

namespace {

constexpr std::string_view kAnswerKeyword = "ANSWER:";
constexpr const char* kLetters = "ABCD";

// `text` without blanks (spaces and tabs) at either end.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // A text of blanks only returns an empty view, so the npos arithmetic below is never reached.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The code page 437 bytes of UTF-8 `text`, or nothing with `error` naming
// the first character that has none.
std::optional<std::string> ToCp437(std::string_view text, std::string& error) {
  // On failure `bad` is the byte offset where conversion stopped. TakeUtf8 moves `rest` past one
  // character, so text.size() - bad - rest.size() is that character's length. For "Cost €5": bad
  // is 5, the euro sign takes 3 bytes, and 9 - 5 - 1 gives 3.
  size_t bad = 0;
  auto bytes = Utf8ToCp437(text, &bad);
  if (bytes) return bytes;
  std::string_view rest = text.substr(bad);
  const auto c = TakeUtf8(rest);
  if (!c) {
    error = "the text is not valid UTF-8 (" + MessageText(text.substr(bad, 1)) +
            " at byte " + std::to_string(bad + 1) + ")";
  } else if (IsControlCharacter(*c)) {
    error = "the control character " + CodePointName(*c) +
            " is not in code page 437";
  } else {
    error = "the character \"" +
            MessageText(text.substr(bad, text.size() - bad - rest.size())) +
            "\" (" + CodePointName(*c) + ") is not in code page 437";
  }
  return std::nullopt;
}

// The letter of an answer line "X. text" or "X) text", or 0.
char AnswerLetter(std::string_view line) {
  // Any capital letter is accepted here, not only A to D, so a fifth answer "E." can be told apart
  // from question text.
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
  Parser(const std::string& file, ParsedBank& bank)
      : file_(file), bank_(bank) {}

  void Line(int number, std::string_view raw) {
    // Strips the carriage return so that files with CRLF line ends parse the same.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view text = Trim(raw);
    // A comment, indented or not: a question that began with '#' after
    // blanks could not be written back without turning into a comment.
    if (!text.empty() && text.front() == '#') return;
    // A blank line ends any block. Cutting a question off before its key reports it, and the reset
    // also ends kSkipBlock and kBlankLine.
    if (text.empty()) {
      if (expect_ == Expect::kAnswer || expect_ == Expect::kAnswerKey)
        Unfinished();
      expect_ = Expect::kQuestion;
      return;
    }
    // After an error the block's other lines are skipped silently, so one mistake yields one
    // message.
    if (expect_ == Expect::kSkipBlock) return;
    if (expect_ == Expect::kBlankLine)
      return Fail(number, "a blank line must end the question before this");
    std::string error;
    // Every field is checked as code page 437 before dispatch, so the handlers see single-byte
    // characters.
    const auto bytes = ToCp437(text, error);
    if (!bytes) return Fail(number, error);
    switch (expect_) {
      case Expect::kQuestion:
        return Question(number, *bytes);
      case Expect::kAnswer:
        return Answer(number, *bytes);
      // Only kAnswerKey can reach this point, because kSkipBlock and kBlankLine returned above.
      default:
        return AnswerKey(number, *bytes);
    }
  }

  void End() {
    // A file that ends right after its ANSWER: line needs no blank line; only a question cut off
    // mid-block is reported.
    if (expect_ == Expect::kAnswer || expect_ == Expect::kAnswerKey)
      Unfinished();
  }

 private:
  void Fail(int number, std::string message) {
    bank_.errors.push_back({{file_, number}, std::move(message)});
    // The current record is not pushed, and expect_ stays kSkipBlock until the next blank line.
    expect_ = Expect::kSkipBlock;
  }

  void Unfinished() {
    // Reported at the question's first line, not at the line where the block ended.
    bank_.errors.push_back({{file_, current_.where.line},
                            "the question ends before its " +
                                std::string(kAnswerKeyword) + " line"});
  }

  void Question(int number, const std::string& text) {
    std::string error;
    const auto lines = LayOutQuestion(text, error);
    if (!lines) return Fail(number, error);
    // Replaces the previous record whole, so no answers or key carry over.
    current_ = {{file_, number}, {}};
    current_.record.question_lines = *lines;
    answers_ = 0;
    expect_ = Expect::kAnswer;
  }

  void Answer(int number, const std::string& line) {
    // answers_ is below kAnswerCount here, because reaching it switches expect_ to kAnswerKey.
    const char wanted = kLetters[answers_];
    const char letter = AnswerLetter(line);
    if (letter != wanted) {
      // An early key line gets a count instead, for example "only 2 answers" after A and B.
      if (line.starts_with(kAnswerKeyword))
        return Fail(number, "only " + std::to_string(answers_) +
                                " answers; a question needs four, A to D");
      return Fail(number, std::string("expected answer ") + wanted +
                              " (a line \"" + wanted +
                              ". text\"); a question is one line");
    }
    // Trimmed of spaces only: in code page 437 a byte 9 is a picture.
    std::string text = line.substr(2);
    // On an all-blank answer both erases leave the string empty (npos + 1 wraps to 0), and the
    // empty check below catches it. For example, "A.  Paris " gives "Paris".
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty())
      return Fail(number, std::string("answer ") + wanted + " is empty");
    // The size is in bytes, which here equals characters on screen, since code page 437 has one
    // byte each.
    if (text.size() > kAnswerWidth)
      return Fail(number, std::string("answer ") + wanted + " is " +
                              std::to_string(text.size()) +
                              " characters long; at most " +
                              std::to_string(kAnswerWidth) + " fit");
    current_.record.answers[answers_] = text;
    // Padded to the fixed width in which the answer file holds answers; the writer's TrimPadding
    // reverses this.
    current_.record.answers[answers_].resize(kAnswerWidth, ' ');
    if (++answers_ == kAnswerCount) expect_ = Expect::kAnswerKey;
  }

  void AnswerKey(int number, const std::string& line) {
    if (!line.starts_with(kAnswerKeyword)) {
      if (AnswerLetter(line) != 0)
        return Fail(number, "a question has exactly four answers, A to D");
      return Fail(number, "expected the line \"" + std::string(kAnswerKeyword) +
                              " X\" (X: A to D)");
    }
    const std::string_view key =
        Trim(std::string_view(line).substr(kAnswerKeyword.size()));
    if (key.size() != 1 || key[0] < 'A' || key[0] > 'D')
      return Fail(number, "the answer must be one of A, B, C or D");
    current_.record.correct_letter = key[0];
    // A question enters the bank only once its key is valid.
    bank_.questions.push_back(current_);
    // A comment may still follow, because comments return before this state is checked.
    expect_ = Expect::kBlankLine;
  }

  const std::string& file_;
  ParsedBank& bank_;
  Expect expect_ = Expect::kQuestion;
  SourceQuestion current_;
  size_t answers_ = 0;
};

// The question's words with single blanks between them: two questions
// that differ only in layout are the same question.
std::string QuestionKey(const QuestionRecord& record) {
  // Words are split by istringstream on any whitespace, so lines "Who wrote" and "Hamlet?" give
  // "Who wrote Hamlet?". Case still counts, and the answers take no part in the key.
  std::string key;
  for (const std::string& line : record.question_lines) {
    std::istringstream words(line);
    std::string word;
    while (words >> word) key += (key.empty() ? "" : " ") + word;
  }
  return key;
}

}  // namespace

void ParseSource(std::string_view text, const std::string& file_name,
                 ParsedBank& bank) {
  Parser parser(file_name, bank);
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // A byte-order mark is removed only at the very start of the text.
  if (text.starts_with(kByteOrderMark))
    text.remove_prefix(kByteOrderMark.size());
  int number = 0;
  while (!text.empty()) {
    // A last line without '\n' is still parsed, and a trailing '\n' adds no empty line because the
    // loop stops on an empty rest. Lines are numbered from 1.
    const size_t end = text.find('\n');
    parser.Line(++number, text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  parser.End();
}

void CheckWholeBank(ParsedBank& bank) {
  // Reported only when there are no other errors, so a bank of broken sources is not also called
  // empty.
  if (bank.questions.empty() && bank.errors.empty())
    bank.errors.push_back({{}, "the sources hold no questions"});
  if (bank.questions.size() > kMaxBankQuestions) {
    // Points at index kMaxBankQuestions, the first question past the limit.
    bank.errors.push_back({bank.questions[kMaxBankQuestions].where,
                           "more than " + std::to_string(kMaxBankQuestions) +
                               " questions in the bank"});
  }
  // The map keeps the first place of each key, so three copies give two errors that both name the
  // first.
  std::map<std::string, SourceLocation> seen;
  for (const SourceQuestion& question : bank.questions) {
    const auto [it, fresh] =
        seen.emplace(QuestionKey(question.record), question.where);
    if (!fresh) {
      bank.errors.push_back(
          {question.where, "the same question as " + it->second.file + ":" +
                               std::to_string(it->second.line)});
    }
  }
}

// Reads files like the one in source_files.cc, but passes each through ParseSource, the plain text
// parser, with no SourceOptions.
ParsedBank ParseSourceFiles(const std::vector<std::string>& paths) {
  ParsedBank bank;
  for (const std::string& path : paths) {
    std::string error;
    const auto input = ReadInput(path, kMaxSourceBytes, error);
    if (!input) {
      bank.errors.push_back({{InputName(path), 0}, error});
      continue;
    }
    if (input->cut) {
      bank.errors.push_back({{InputName(path), 0},
                             "more than " +
                                 std::to_string(kMaxSourceBytes >> 20) +
                                 " MiB, too long for a question source"});
      continue;
    }
    ParseSource(input->bytes, InputName(path), bank);
  }
  CheckWholeBank(bank);
  return bank;
}

std::string FormatError(const SourceError& error) {
  if (error.where.file.empty()) return error.message;
  if (error.where.line == 0) return error.where.file + ": " + error.message;
  return error.where.file + ":" + std::to_string(error.where.line) + ": " +
         error.message;
}

}  // namespace zq
