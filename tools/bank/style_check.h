#ifndef ZEMBAQIX_TOOLS_BANK_STYLE_CHECK_H_
#define ZEMBAQIX_TOOLS_BANK_STYLE_CHECK_H_

#include <iosfwd>
#include <string>
#include <vector>

#include "quizsource/source_parser.h"

namespace zq {

// What an editor of the bank would look at that is not an error: the
// question stays playable, but reads worse or gives its answer away.
enum class StyleKind {
  kLongestAnswerRight,  // the single longest answer is right too often
  kSameAnswers,       // two questions offer the same four answers (numbers: and
                      // the same right answer)
  kAnswersEachOther,  // a right answer is a wrong one of a similar set
  kSplitName,         // a line break inside a name or a quoted text
  kShortLastLine,     // a last line much shorter than the others
  kOneWordLine,       // a line of one short word, anywhere
  kMissingAccent,     // a name written without the accent it takes
};

struct StyleWarning {
  SourceLocation where;
  StyleKind kind;
  std::string message;  // UTF-8
};

// How often the right answer is the one answer longer than the other three,
// among the questions that have such an answer.
struct LongestShare {
  std::string file;  // empty for the bank as a whole
  int right = 0;
  int questions = 0;  // questions with a single longest answer
};

struct StyleReport {
  std::vector<LongestShare> per_file;  // in source order
  LongestShare overall;
  std::vector<StyleWarning> warnings;  // in source order, then by kind
};

// Looks at a parsed bank as an editor would.
StyleReport CheckStyle(const std::vector<SourceQuestion>& questions);

// Writes the figures and every warning as FILE:LINE: warning: message.
void WriteStyleReport(const StyleReport& report, std::ostream& out);

}  // namespace zq

#endif  // ZEMBAQIX_TOOLS_BANK_STYLE_CHECK_H_
