#ifndef ZEMBAQIX_TOOLS_BENCH_SCENARIOS_H_
#define ZEMBAQIX_TOOLS_BENCH_SCENARIOS_H_

#include <cstdint>

#include "game/board.h"
#include "game/spinner_wheel.h"

namespace zq::bench {

// The programs the measurements run on a pseudo-terminal. Each takes over
// the terminal, does its part, writes a report line to `report_fd` and
// returns its exit status.

// Draws a screen (the text "waiting" in it) and waits at a key read.
int WaitAtKeyRead(int report_fd);

// Waits for a tick boundary, then for `ticks` more one by one; reports the
// real time they took, the latest any wait woke after its tick began and
// the processor time used, in microseconds: "<elapsed> <latest> <cpu>".
int WaitTicks(int report_fd, int ticks);

// Draws a playing screen with two 4-cell labels, waits for a key, gives
// both labels new colours, and ends after one more key.
// The screen shows "labels" once drawn.
int RecolourLabels(int report_fd);

// Sounds a prompt's beep on SDL audio (whatever driver SDL_AUDIODRIVER
// names), then waits for a key: at a plain key read, or polling once a
// tick as the name field and the end-of-game questions do (`polling`).
// The screen shows "prompt" once drawn.
int WaitAtPrompt(int report_fd, bool polling);

// Plays on SDL audio: eight one-tick tones, each starting on a tick and
// followed by a tick of silence, then the right-answer tune, then the
// error sound. Reports "done" when the speaker has closed.
int PlayNotes(int report_fd);

// Draws a playing screen ("turn" once drawn), then after a key each:
// spinner steps and countdown steps as the game draws them, and a whole
// right-answer turn, the game's own (its prompt, the spinner stopped on
// 1000, the answers, the question, five countdown steps, the judging and
// the count-up of 975 points); ends after one more key. Reports the bytes the
// cells that changed need at least, for a spinner step, a countdown step and
// the turn: "<spinner> <countdown> <turn>".
int PlayTurnParts(int report_fd);

// How many spinner and countdown steps PlayTurnParts shows: as many as
// the game's wheel and countdown bar have.
inline constexpr int kSpinnerSteps = kWheelSlotCount;
inline constexpr int kBarSteps = kCountdownSteps;

}  // namespace zq::bench

#endif  // ZEMBAQIX_TOOLS_BENCH_SCENARIOS_H_
