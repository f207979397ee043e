#ifndef ZEMBAQIX_QUIZSOURCE_QUESTION_FIELDS_H_
#define ZEMBAQIX_QUIZSOURCE_QUESTION_FIELDS_H_

#include <optional>
#include <string>
#include <string_view>

#include "quizsource/question_layout.h"

namespace zq {

// What every source format makes of a question's texts, with the messages
// that say what to change when a text does not fit the game.

// The code page 437 bytes of UTF-8 `text`, or nothing with `error` naming
// the first character the game cannot show and what to do about it.
std::optional<std::string> GameText(std::string_view text, std::string& error);

// The three lines of a question written on one line of UTF-8 text ("|"
// breaks a line), or nothing with `error` saying what to change.
std::optional<QuestionLines> QuestionField(std::string_view text,
                                           std::string& error);

// Answer `letter` (A to D) from UTF-8 text, blanks at the ends dropped and
// padded to the answer's width, or nothing with `error` saying what to
// change.
std::optional<std::string> AnswerField(std::string_view text, char letter,
                                       std::string& error);

// `text` without blanks (spaces and tabs) at either end.
std::string_view TrimBlanks(std::string_view text);

}  // namespace zq

#endif  // ZEMBAQIX_QUIZSOURCE_QUESTION_FIELDS_H_
