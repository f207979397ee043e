#ifndef ZEMBAQIX_QUIZSOURCE_GIFT_SOURCE_H_
#define ZEMBAQIX_QUIZSOURCE_GIFT_SOURCE_H_

#include <string>
#include <string_view>

#include "quizsource/source_parser.h"

namespace zq {

// Parses a Moodle GIFT text (UTF-8) and appends its questions and errors.
// Multiple-choice questions with four answers, one right ("=") and three
// wrong ("~"), are read, with their titles ("::title::"), format marks
// ("[html]"), feedback ("#...") and escapes ("\~", "\=", "\#", "\{", "\}",
// "\:", "\n"); "//" lines are comments, and a blank line ends a question.
// Questions of kinds the game cannot ask (true/false, short answer,
// matching, numerical, essay, answers with weights, descriptions) are
// skipped and named with their lines in one note.
void ParseGiftSource(std::string_view text, const std::string& file_name,
                     ParsedBank& bank);

}  // namespace zq

#endif  // ZEMBAQIX_QUIZSOURCE_GIFT_SOURCE_H_
