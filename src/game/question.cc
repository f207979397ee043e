#include "game/question.h"

#include <string>

#include "bank_screens/question_supply.h"
#include "game/board_draw.h"
#include "game/end_game.h"
#include "machine/ticks.h"
#include "screen/console.h"
#include "screen/primitives.h"
#include "sound/cues.h"

namespace zq {

namespace {

// Pauses of the presentation, in clock ticks.
constexpr int16_t kGreetingPauseTicks = 18;
constexpr int16_t kQuestionPauseTicks = 12;

// Each countdown step is 18 one-tick pauses and a click; every step that
// passes costs 5 points.
constexpr int kPausesPerStep = 18;
constexpr int16_t kPausePerPollTicks = 1;
constexpr int16_t kPenaltyPerStep = 5;

// What one poll of the keyboard found.
enum class PollResult { kNothing, kAnswer, kEsc };

// Whether `k` is one of the answer letters A to D or a to d.
bool IsAnswerLetter(KeyCode k) {
  return (k >= 'A' && k <= 'D') || (k >= 'a' && k <= 'd');
}

// Takes one pending key, if any, and sorts it: an answer letter (kept in
// `outcome`), ESC, or anything else (dropped, reported as nothing).
PollResult PollKey(Machine& m, CountdownOutcome& outcome) {
  const KeyCode k = PolledKeyCode(KeyPoll(m));
  if (IsAnswerLetter(k)) {
    outcome.answered = true;
    outcome.key = k;
    return PollResult::kAnswer;
  }
  return k == key::kEsc ? PollResult::kEsc : PollResult::kNothing;
}

// The answer poll: only an answer letter counts; ESC is dropped.
bool AnswerPoll(Machine& m, CountdownOutcome& outcome) {
  return PollKey(m, outcome) == PollResult::kAnswer;
}

// The full poll: an answer letter counts and ESC ends the game.
bool FullPoll(Context& ctx, CountdownOutcome& outcome) {
  const PollResult result = PollKey(ctx.machine, outcome);
  if (result == PollResult::kEsc) EndGame(ctx);
  return result == PollResult::kAnswer;
}

// One step of the countdown; true when an answer was read during it, with
// the penalty as it stood at that poll.
bool RunCountdownStep(Context& ctx, int16_t step, CountdownOutcome& outcome) {
  Machine& m = ctx.machine;
  if (AnswerPoll(m, outcome)) return true;
  for (int i = 0; i < kPausesPerStep; ++i) {
    if (FullPoll(ctx, outcome)) return true;
    WaitTicks(m, kPausePerPollTicks);
  }
  if (FullPoll(ctx, outcome)) return true;
  TickCue(m, ctx.state.sound_mode);
  if (AnswerPoll(m, outcome)) return true;
  DrawBarCell(m, step, kBarPassedAttribute);
  if (AnswerPoll(m, outcome)) return true;
  outcome.penalty = static_cast<int16_t>(outcome.penalty + kPenaltyPerStep);
  return AnswerPoll(m, outcome);
}

}  // namespace

void PresentAnswers(Context& ctx) {
  Machine& m = ctx.machine;
  GameState& state = ctx.state;
  DrawGreeting(m, state.player_names.at(state.current_player - 1),
               state.spun_value);
  ShowSoundStatus(m, state.sound_mode == SoundMode::kFull);
  WaitTicks(m, kGreetingPauseTicks);

  const NextQuestion next =
      NextQuestionRecordNumber(m, ctx.bank, state.sound_mode);
  NoteSave(ctx, next.saved);
  ReadQuestionRecord(m, next.record_number, ctx.bank.record);
  DrawAnswers(m, ctx.bank.record);
  DrawRoundAndRecord(m, state.round, next.record_number);
}

void ShowQuestion(Context& ctx) {
  Machine& m = ctx.machine;
  DrawQuestionLines(m, ctx.bank.record);
  PromptCue(m, ctx.state.sound_mode);
  WaitTicks(m, kQuestionPauseTicks);
}

CountdownOutcome RunCountdown(Context& ctx) {
  Machine& m = ctx.machine;
  CapsLockOn(m);
  for (int16_t step = 1; step <= kCountdownSteps; ++step) {
    DrawBarCell(m, step, kBarWaitingAttribute);
  }
  CountdownOutcome outcome;
  for (int16_t step = 1; step <= kCountdownSteps; ++step) {
    if (RunCountdownStep(ctx, step, outcome)) return outcome;
  }
  return outcome;  // the time is up: not answered
}

}  // namespace zq
