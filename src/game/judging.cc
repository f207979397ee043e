#include "game/judging.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "game/board.h"
#include "game/board_draw.h"
#include "machine/ticks.h"
#include "screen/console.h"
#include "screen/image.h"
#include "screen/keyboard.h"
#include "screen/primitives.h"
#include "sound/cues.h"

namespace zq {

namespace {

// A right answer stays on the screen this long after its cue.
constexpr int16_t kRightAnswerPauseTicks = 24;

// The largest score a 16-bit score holds; a right answer never carries a
// score past it (it would wrap round to a negative score).
constexpr int kHighestScore = std::numeric_limits<int16_t>::max();

// The count-up: one short delay per number drawn; with no calibration the
// delay adds nothing noticeable (about 0.12 ms). A fixed pause after it
// makes each point take about 1 ms, so that the count can be seen: 1,000
// points in about a second. The screen shows the count at most once a
// frame meanwhile.
constexpr uint16_t kCountUpDelayUnits = 100;
constexpr uint32_t kCountUpCalibration = 0;
constexpr int64_t kCountUpPauseMicros = 875;

// The score of the player whose turn it is.
int16_t& CurrentScore(Context& ctx) {
  return ctx.state.scores.at(ctx.state.current_player - 1);
}

// The score after a right answer: the spun value less the penalty added,
// never less than nothing and never past the largest score.
int16_t ScoreAfterRightAnswer(int16_t score, int16_t spun_value,
                              int16_t penalty) {
  const int points = std::max(0, spun_value - penalty);
  return static_cast<int16_t>(std::min(score + points, kHighestScore));
}

// Blanks the greeting on the prompt line.
void ClearGreeting(Machine& m) {
  PrintAt(m, std::string(kPromptClearLength, ' '), kPromptRow,
          kPromptClearColumn, kBoardBlankAttribute);
}

// Blanks the 20 cells of the countdown bar.
void ClearCountdownBar(Machine& m) {
  for (int step = 1; step <= kCountdownSteps; ++step) {
    PrintAt(m, " ", kCountdownBarTopRow + step - 1, kCountdownBarColumn,
            kBoardBlankAttribute);
  }
}

// Counts the player's score up on the score line, one by one from the
// score before the turn; a turn without points draws the score once.
void CountUpScore(Context& ctx) {
  Machine& m = ctx.machine;
  CalibrateDelay(m);  // takes its tick or two; the count is not used
  const int score = CurrentScore(ctx);  // checks the player number first
  for (int v = ctx.state.score_before_turn; v <= score; ++v) {
    DrawScore(m, ctx.state.current_player, v);
    BusyWait(m, kCountUpDelayUnits, kCountUpCalibration);
    PauseMicros(m, kCountUpPauseMicros);
  }
}

// The right letter, ". " and the answer it names; a letter outside A to D
// names no answer and shows alone.
std::string CorrectAnswerLine(const QuestionRecord& record) {
  std::string line = std::string(1, record.correct_letter) + ". ";
  const int index = record.correct_letter - 'A';
  if (index >= 0 && index < static_cast<int>(kAnswerCount)) {
    line += record.answers[static_cast<size_t>(index)];
  }
  return line;
}

// The start of a new game: the last game's scores and round display go.
void WipeLastGame(Context& ctx) {
  Machine& m = ctx.machine;
  PrintAt(m, std::string(kRoundFieldLength, ' '), kRoundRow, kRoundColumn,
          kRoundWipeAttribute);
  FillRect(m, kScoreRow, kScoreLineLeftColumn, kScoreRow, kScoreLineRightColumn,
           kScoreAttribute);
  ctx.state.new_game_flag = 0;
}

// Blanks the answers' place.
void ClearAnswers(Machine& m) {
  FillRect(m, kAnswerTopRow, kPanelLeftColumn, kAnswerBottomRow,
           kPanelRightColumn, kBoardBlankAttribute);
}

}  // namespace

void JudgeAnswer(Context& ctx, const CountdownOutcome& outcome) {
  Machine& m = ctx.machine;
  GameState& state = ctx.state;
  int16_t& score = CurrentScore(ctx);
  const auto correct_key = static_cast<KeyCode>(
      static_cast<uint8_t>(ctx.bank.record.correct_letter));
  if (outcome.answered && outcome.key == correct_key) {
    ClearGreeting(m);
    PrintAt(m, "CORRECT", kPromptRow, kCorrectColumn, kBoardTextAttribute);
    state.score_before_turn = score;
    score = ScoreAfterRightAnswer(score, state.spun_value, outcome.penalty);
    RightCue(m, state.sound_mode);
    WaitTicks(m, kRightAnswerPauseTicks);
  } else {
    if (outcome.answered) WrongCue(m, state.sound_mode);
    state.score_before_turn = score;
  }
  ClearGreeting(m);
  ClearCountdownBar(m);
}

void ReviewTurn(Context& ctx) {
  Machine& m = ctx.machine;
  ShadeStatusBar(m, kStatusBarCells);
  CountUpScore(ctx);
  if (ctx.state.new_game_flag != 0) {
    WipeLastGame(ctx);
    return;
  }

  ClearAnswers(m);
  FillRect(m, kQuestionTopRow, kPanelLeftColumn, kQuestionBottomRow,
           kPanelRightColumn, kBoardBlankAttribute);
  KeyCode offer_key = 0;
  if (CurrentScore(ctx) == ctx.state.score_before_turn) {
    SetColour(m, PcColour::kWhite, PcColour::kBlack);
    SetCursor(m, kOfferRow, kPanelTextColumn);
    PrintText(m, "F5 for correct answer", false);
    SetCursor(m, kOfferSecondRow, kPanelTextColumn);
    PrintText(m, "or any other key to continue", false);
    offer_key = ReadKey(m);
    if (offer_key == key::kF2) ToggleSound(m, ctx.state.sound_mode);
    ClearAnswers(m);
  }
  SaveRect(m, 1, 1, 25, 80, ctx.turn_screen);
  if (offer_key == key::kF5) ShowCorrectAnswer(ctx);
}

void ShowCorrectAnswer(Context& ctx) {
  Machine& m = ctx.machine;
  ScreenImage saved;
  SaveRect(m, 1, 1, 25, 80, saved);
  ShowQuestion(ctx);
  SetCursor(m, kAnswerTopRow, kPanelTextColumn);
  PrintText(m, "The correct answer is:", false);
  SetCursor(m, kCorrectAnswerRow, kPanelTextColumn);
  PrintText(m, CorrectAnswerLine(ctx.bank.record), false);
  SetCursor(m, kContinueRow, kContinueColumn);
  PrintText(m, "Hit any key to continue", false);

  const SoundMode mode_before = ctx.state.sound_mode;
  if (ReadKey(m) == key::kF2) ToggleSound(m, ctx.state.sound_mode);
  RestoreRect(m, 1, 1, 25, 80, saved);
  if (ctx.state.sound_mode != mode_before) {
    // The restored screen still shows the old setting; the status (and the
    // turn screen the next turn starts from) must show the new one.
    ShowSoundStatus(m, ctx.state.sound_mode == SoundMode::kFull);
    SaveRect(m, 1, 1, 25, 80, ctx.turn_screen);
  }
}

void ShowRecordNumber(Context& ctx) {
  Machine& m = ctx.machine;
  SetCursor(m, kStatusBarRow, kStatusBarColumn);
  SetColour(m, kStatusBarForeground, kStatusBarBackground);
  PrintText(m, "Record # ", false);
  PrintUsing(m, kRecordNumberPattern, ctx.bank.question_pointer);
  ReadKey(m);
  ShadeStatusBar(m, kRecordDisplayCells);
  SetColour(m, PcColour::kWhite, PcColour::kBlack);
}

}  // namespace zq
