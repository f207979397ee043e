#include "game/play_game.h"

#include <algorithm>
#include <string>

#include "game/board.h"
#include "game/board_draw.h"
#include "game/end_game.h"
#include "game/judging.h"
#include "game/question.h"
#include "game/spinner.h"
#include "help/help.h"
#include "machine/ticks.h"
#include "screen/console.h"
#include "screen/image.h"
#include "screen/keyboard.h"
#include "screen/primitives.h"
#include "sound/cues.h"

namespace zq {

namespace {

// What a question is worth while the spinner is off.
constexpr int16_t kSpinnerOffValue = 100;
// The answers stand alone for three beats of about a second each.
constexpr int kPreviewBeats = 3;
constexpr int16_t kPreviewBeatTicks = 18;

// A new game: every player at 0, player 1 to play in round 1.
void StartGame(GameState& state) {
  for (int p = 0; p < state.player_count; ++p) state.scores[p] = 0;
  state.current_player = 1;
  state.round = 1;
}

// The turn prompt: the player's name and what the next key will do.
void ShowTurnPrompt(Context& ctx, bool spinner_off) {
  DrawTurnPrompt(ctx.machine,
                 ctx.state.player_names[ctx.state.current_player - 1],
                 spinner_off);
}

// Waits at the turn prompt until a key starts the turn. F1, F2 and Alt+N
// do their job and wait again; F3 switches the spinner off for the rest of
// the game and starts the turn; ESC ends the game.
void AwaitTurnStart(Context& ctx, bool& spinner_off) {
  Machine& m = ctx.machine;
  GameState& state = ctx.state;
  for (;;) {
    PromptCue(m, state.sound_mode);
    switch (ReadKey(m)) {
      case key::kF1:
        ShowHelp(m, help_topic::kSpinner, ctx.manual_program);
        SetColour(m, PcColour::kWhite, PcColour::kBlack);
        break;
      case key::kF2:
        ToggleGameSound(ctx);
        break;
      case key::kF3:
        spinner_off = true;
        state.spun_value = kSpinnerOffValue;
        return;
      case key::kAltN:
        ShowRecordNumber(ctx);
        break;
      case key::kEsc:
        EndGame(ctx);
      default:
        return;
    }
  }
}

// True while nobody has a point: the score line then stays blank.
bool NobodyHasScored(const GameState& state) {
  return std::all_of(state.scores.begin(), state.scores.end(),
                     [](int16_t score) { return score == 0; });
}

// Passes the turn to the next player; after the last one a round ends.
void AdvanceTurn(GameState& state) {
  ++state.current_player;
  if (state.current_player > state.player_count) {
    ++state.round;
    state.current_player = 1;
  }
}

}  // namespace

void PlayTurn(Context& ctx, bool& spinner_off) {
  Machine& m = ctx.machine;
  GameState& state = ctx.state;
  // Caps Lock is forced on before the answers are shown, so an answer
  // typed early (during the preview, even in the first turn) arrives as the
  // same capital as one typed during the countdown.
  CapsLockOn(m);
  RestoreRect(m, 1, 1, 25, 80, ctx.turn_screen);
  if (state.new_game_flag == 1) ReviewTurn(ctx);
  ShowTurnPrompt(ctx, spinner_off);
  AwaitTurnStart(ctx, spinner_off);
  PrintAt(m, std::string(kTurnPromptClearLength, ' '), kPromptRow,
          kPromptClearColumn, kBoardBlankAttribute);

  const bool nobody_scored = NobodyHasScored(state);
  if (!spinner_off) RunSpinner(ctx);
  RestoreRect(m, 1, 1, 25, 80, ctx.turn_screen);
  if (nobody_scored) {
    FillRect(m, kScoreRow, kScoreLineLeftColumn, kScoreRow,
             kScoreLineRightColumn, kScoreAttribute);
  }

  PresentAnswers(ctx);
  for (int beat = 0; beat < kPreviewBeats; ++beat) {
    TickCue(m, state.sound_mode);
    WaitTicks(m, kPreviewBeatTicks);
  }
  ShowQuestion(ctx);
  JudgeAnswer(ctx, RunCountdown(ctx));
  ReviewTurn(ctx);
}

void ToggleGameSound(Context& ctx) {
  Machine& m = ctx.machine;
  ToggleSound(m, ctx.state.sound_mode);
  ScreenImage status;
  SaveRect(m, kSoundStatusRow, kSoundStatusColumn, kSoundStatusRow,
           kSoundStatusColumn + kSoundStatusLength - 1, status);
  const int first_cell =
      (kSoundStatusRow - 1) * kScreenColumns + kSoundStatusColumn - 1;
  for (int i = 0; i < kSoundStatusLength; ++i) {
    ctx.turn_screen.cells[first_cell + i] = status.cells[i];
  }
}

void PlayGame(Context& ctx) {
  GameState& state = ctx.state;
  StartGame(state);
  bool spinner_off = false;
  for (;;) {
    PlayTurn(ctx, spinner_off);
    AdvanceTurn(state);
    ++ctx.bank.question_pointer;
    if (state.round_limit == state.round) EndGame(ctx);
  }
}

void RunGames(Context& ctx) {
  for (;;) {
    try {
      PlayGame(ctx);
    } catch (const StartNewGame&) {
      // The game that ended is left behind whole; the next starts afresh.
    }
  }
}

}  // namespace zq
