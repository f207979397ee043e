#ifndef ZEMBAQIX_GAME_QUESTION_H_
#define ZEMBAQIX_GAME_QUESTION_H_

#include <cstdint>

#include "game/board.h"
#include "game/context.h"
#include "screen/keyboard.h"

namespace zq {

// How the countdown ended: a key read (and the penalty of the steps gone),
// or the time ran out.
struct CountdownOutcome {
  bool answered = false;
  KeyCode key = 0;
  int16_t penalty = 0;
};

// The greeting, the sound status, the question record, the four answers,
// the round and the record number.
void PresentAnswers(Context& ctx);
// The three question lines, the prompt cue and a short pause.
void ShowQuestion(Context& ctx);
// The 20-step countdown with its bar; ESC ends the game (EndGame).
CountdownOutcome RunCountdown(Context& ctx);

}  // namespace zq

#endif  // ZEMBAQIX_GAME_QUESTION_H_
