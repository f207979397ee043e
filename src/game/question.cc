#include "game/question.h"

#include <string>

#include "bank/answer_file.h"
#include "bank/question_order.h"
#include "game/end_game.h"
#include "screen/console.h"
#include "screen/primitives.h"
#include "screen/ticks.h"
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

// `text` cut or padded with blanks to exactly `width` cells, so a field
// always covers its whole place on the screen.
std::string FieldText(const std::string& text, size_t width) {
  std::string cell_text = text;
  cell_text.resize(width, ' ');
  return cell_text;
}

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

// Draws the bar cell of `step` as a full block in `attribute`.
void DrawBarCell(Machine& m, int16_t step, int attribute) {
  PrintAt(m, std::string(1, kFullBlock), kCountdownBarTopRow + step - 1,
          kCountdownBarColumn, attribute);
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
  SetCursor(m, kPromptRow, kPromptColumn);
  SetColour(m, PcColour::kWhite, PcColour::kBlack);
  PrintText(
      m,
      "OK " + state.player_names.at(state.current_player - 1) + ", here's your",
      false);
  // A sign position, the digits and a blank: one blank on each side.
  PrintInteger(m, state.spun_value, false);
  PrintText(m, "pointer.", false);
  ShowSoundStatus(m, state.sound_mode == SoundMode::kFull);
  WaitTicks(m, kGreetingPauseTicks);

  const NextQuestion next =
      NextQuestionRecordNumber(m, ctx.bank, state.sound_mode);
  NoteSave(ctx, next.saved);
  ReadQuestionRecord(m, next.record_number, ctx.bank.record);
  for (size_t i = 0; i < kAnswerCount; ++i) {
    const std::string letter(1, static_cast<char>('A' + i));
    PrintAt(m,
            letter + ". " + FieldText(ctx.bank.record.answers[i], kAnswerWidth),
            kAnswerTopRow + static_cast<int>(i), kPanelTextColumn,
            kBoardTextAttribute);
  }

  SetCursor(m, kRoundRow, kRoundColumn);
  PrintText(m, "Round", false);
  PrintUsing(m, kRoundPattern, state.round);
  SetColour(m, PcColour::kWhite, PcColour::kBlack);
  SetCursor(m, kStatusBarRow, kStatusBarColumn);
  PrintText(m, "Question ", false);
  PrintUsing(m, kRecordNumberPattern, next.record_number);
  SetColour(m, PcColour::kWhite, PcColour::kBlack);
}

void ShowQuestion(Context& ctx) {
  Machine& m = ctx.machine;
  for (size_t i = 0; i < kQuestionLineCount; ++i) {
    PrintAt(m, FieldText(ctx.bank.record.question_lines[i], kQuestionLineWidth),
            kQuestionTopRow + static_cast<int>(i), kPanelTextColumn,
            kBoardTextAttribute);
  }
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
