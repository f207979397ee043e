#ifndef ZEMBAQIX_GAME_BOARD_DRAW_H_
#define ZEMBAQIX_GAME_BOARD_DRAW_H_

#include <cstdint>
#include <string>

#include "bank/question_record.h"
#include "machine/machine.h"

namespace zq {

// The drawing of the board's parts, with nothing else: no waits, no keys,
// no sound. The game draws its turns with these, and so does the turn
// renderer, so the pictures of a turn show what the game shows.

// Player `player`'s name (1-based) centred over the score field, in the
// print colour.
void DrawPlayerName(Machine& m, int player, const std::string& name);
// Covers the first `cells` cells of the status bar with the dark shade.
void ShadeStatusBar(Machine& m, int cells);
// Player `player`'s score (1-based) in its field of the score line.
void DrawScore(Machine& m, int player, int score);
// The turn prompt: the status bar's rest state, the player's name and what
// the next key will do.
void DrawTurnPrompt(Machine& m, const std::string& name, bool spinner_off);
// The spinner's prompt.
void DrawSpinPrompt(Machine& m);
// "OK name, here's your value pointer." on the prompt line.
void DrawGreeting(Machine& m, const std::string& name, int16_t spun_value);
// The four answers, each filling its field.
void DrawAnswers(Machine& m, const QuestionRecord& record);
// The round display and the record number on the status bar.
void DrawRoundAndRecord(Machine& m, int16_t round, float record_number);
// The three question lines, each filling its field.
void DrawQuestionLines(Machine& m, const QuestionRecord& record);
// The countdown bar cell of `step` (1-20) as a full block in `attribute`.
void DrawBarCell(Machine& m, int16_t step, uint8_t attribute);

}  // namespace zq

#endif  // ZEMBAQIX_GAME_BOARD_DRAW_H_
