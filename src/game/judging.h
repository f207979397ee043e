#ifndef ZEMBAQIX_GAME_JUDGING_H_
#define ZEMBAQIX_GAME_JUDGING_H_

#include "game/context.h"
#include "game/question.h"

namespace zq {

// Judges the countdown's outcome, scores a right answer and sounds its cue.
void JudgeAnswer(Context& ctx, const CountdownOutcome& outcome);
// Counts the score up, offers the right answer after a miss and saves the
// turn screen; with new_game_flag set it wipes the last game's scores.
void ReviewTurn(Context& ctx);
// Shows the right answer in place of the question.
void ShowCorrectAnswer(Context& ctx);
// Alt+N at the turn prompt: shows the current question's record number.
void ShowRecordNumber(Context& ctx);

}  // namespace zq

#endif  // ZEMBAQIX_GAME_JUDGING_H_
