#ifndef ZEMBAQIX_TOOLS_BANK_SOURCE_PARSER_H_
#define ZEMBAQIX_TOOLS_BANK_SOURCE_PARSER_H_

#include <string>
#include <string_view>
#include <vector>

#include "bank/question_record.h"

namespace zq {

// A place in a source file; line 0 stands for the file as a whole, an
// empty file name for the bank as a whole.
struct SourceLocation {
  std::string file;
  int line = 0;
};

struct SourceQuestion {
  SourceLocation where;  // the question's first line
  QuestionRecord record;
};

struct SourceError {
  SourceLocation where;
  std::string message;
};

// The questions and errors of a bank's sources, in source order.
struct ParsedBank {
  std::vector<SourceQuestion> questions;
  std::vector<SourceError> errors;
};

// The most questions one bank can hold.
inline constexpr size_t kMaxBankQuestions = 600;

// Parses one source text (UTF-8) and appends its questions and errors.
// Each question is a block of lines: the question on one line, answers
// "A." to "D." (or "A)" to "D)"), then "ANSWER: X"; a blank line ends it,
// and a line starting with "#" is a comment. Texts are turned into code
// page 437 and laid out as the answer file holds them.
void ParseSource(std::string_view text, const std::string& file_name,
                 ParsedBank& bank);

// The rules for the bank as a whole: at least one question, at most 600,
// and no question twice.
void CheckWholeBank(ParsedBank& bank);

// The longest source file read; a bank's sources are far smaller.
inline constexpr size_t kMaxSourceBytes = size_t{64} << 20;

// Reads and parses each file in order ("-": standard input, read to its
// end), then checks the whole bank.
ParsedBank ParseSourceFiles(const std::vector<std::string>& paths);

// "FILE:LINE: message" (or "FILE: message", or "message").
std::string FormatError(const SourceError& error);

}  // namespace zq

#endif  // ZEMBAQIX_TOOLS_BANK_SOURCE_PARSER_H_
