#ifndef ZEMBAQIX_QUIZSOURCE_QUESTION_LAYOUT_H_
#define ZEMBAQIX_QUIZSOURCE_QUESTION_LAYOUT_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "bank/question_record.h"

namespace zq {

using QuestionLines = std::array<std::string, kQuestionLineCount>;

// The three 36-character lines of a question written as one line of code
// page 437 text: a "|" breaks the line there (blanks around it dropped),
// and each piece is wrapped greedily at blanks. Each line is padded with
// blanks. Returns nothing and sets `error` when the question is empty, has
// a word longer than 36 characters or needs more than three lines.
std::optional<QuestionLines> LayOutQuestion(std::string_view text,
                                            std::string& error);

// The one-line source text whose layout gives `lines` back exactly, with
// a "|" only where the greedy wrap would break differently; nothing when
// no source text gives these lines (blank lines only, a line that starts
// with a blank, a "|" in the text, or a question beginning with "#").
std::optional<std::string> QuestionSourceText(const QuestionLines& lines);

}  // namespace zq

#endif  // ZEMBAQIX_QUIZSOURCE_QUESTION_LAYOUT_H_
