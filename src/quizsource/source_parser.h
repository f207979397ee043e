#ifndef ZEMBAQIX_QUIZSOURCE_SOURCE_PARSER_H_
#define ZEMBAQIX_QUIZSOURCE_SOURCE_PARSER_H_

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

// An error, or with "warning: " or "note: " before its text, a remark.
struct SourceError {
  SourceLocation where;
  std::string message;
};

// The questions, errors and remarks of a bank's sources, in source order.
// A question with an error is not among the questions.
struct ParsedBank {
  std::vector<SourceQuestion> questions;
  std::vector<SourceError> errors;
  std::vector<SourceError> warnings;
};

// The most questions one bank can hold.
inline constexpr size_t kMaxBankQuestions = 600;

// How the bytes of a source are read as characters.
enum class SourceEncoding {
  kUtf8,
  kWindows1252,  // Latin-1 as Windows writes it, curly quotes included
};

struct SourceOptions {
  SourceEncoding encoding = SourceEncoding::kUtf8;
  // What the message about a file in Latin-1 offers besides saving it
  // again as UTF-8.
  std::string latin1_advice = "or read it as it is with --encoding latin1";
};

// The formats a question source may be in, as messages name them.
extern const std::string_view kAcceptedFormats;

// Reads one question source, whichever accepted format it is in (the plain
// text format, which Moodle's Aiken export is; CSV from a spreadsheet; or
// Moodle's GIFT), and appends its questions, errors and remarks. The
// format is told by the file name's extension (.csv, .tsv, .gift) or else
// by the text. Typographic characters are replaced by plain ones, with one
// warning per kind.
void ReadQuizSource(std::string_view bytes, const std::string& file_name,
                    const SourceOptions& options, ParsedBank& bank);

// Parses one source text in the plain text format (UTF-8). Each question
// is a block of lines: the question on one line, answers "A." to "D." (or
// "A)" to "D)"), then "ANSWER: X"; a blank line ends it, and a line
// starting with "#" is a comment. Texts are turned into code page 437 and
// laid out as the answer file holds them.
void ParseSource(std::string_view text, const std::string& file_name,
                 ParsedBank& bank);

// The rules for the bank as a whole: at least one question, at most 600,
// and no question twice. The questions that break them are errors and are
// left out of the questions.
void CheckWholeBank(ParsedBank& bank);

// "FILE:LINE: message" (or "FILE: message", or "message").
std::string FormatError(const SourceError& error);

}  // namespace zq

#endif  // ZEMBAQIX_QUIZSOURCE_SOURCE_PARSER_H_
