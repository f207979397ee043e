#ifndef ZEMBAQIX_BANK_QUESTION_RECORD_H_
#define ZEMBAQIX_BANK_QUESTION_RECORD_H_

#include <array>
#include <cstddef>
#include <string>

namespace zq {

// Widths of the text fields of a question record, in bytes.
inline constexpr size_t kQuestionLineWidth = 36;
inline constexpr size_t kAnswerWidth = 24;
inline constexpr size_t kQuestionLineCount = 3;
inline constexpr size_t kAnswerCount = 4;

// One question in plain text, code page 437 bytes: three question lines of
// 36 characters, answers A to D of 24 characters, and the capital letter
// of the right answer. Texts are shown as they stand, trailing blanks
// included.
struct QuestionRecord {
  std::array<std::string, kQuestionLineCount> question_lines;
  std::array<std::string, kAnswerCount> answers;
  char correct_letter = ' ';
  bool operator==(const QuestionRecord&) const = default;
};

}  // namespace zq

#endif  // ZEMBAQIX_BANK_QUESTION_RECORD_H_
