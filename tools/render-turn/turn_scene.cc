#include "tools/render-turn/turn_scene.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "game/board.h"
#include "game/board_draw.h"
#include "game/spinner_wheel.h"
#include "screen/console.h"
#include "screen/primitives.h"
#include "sound/cues.h"

namespace zq {

namespace {

// Restores the whole screen from `image`.
void RestoreScreen(Machine& m, const ScreenImage& image) {
  RestoreRect(m, 1, 1, kScreenRows, kScreenColumns, image);
}

// Prints `text` through the console from (row, col), in the print colour
// `foreground` on `background`, which stays selected afterwards.
void ConsolePrintAt(Machine& m, int row, int col, PcColour foreground,
                    PcColour background, std::string_view text) {
  SetCursor(m, row, col);
  SetColour(m, foreground, background);
  PrintText(m, text, false);
}

// Start-up and the setup prompts: the backdrop with the sound status, the
// prompt line left blank, the names on their row and the bottom row wiped.
void DrawSetUp(Machine& m, const ScreenImage& backdrop,
               const TurnScene& scene) {
  RestoreScreen(m, backdrop);
  ShowSoundStatus(m, true);
  PrintAt(m, std::string(kPromptClearLength, ' '), kPromptRow,
          kPromptClearColumn, kBoardBlankAttribute);  // the sound question
  PrintAt(m, std::string(kPromptClearLength, ' '), kPromptRow, kPromptColumn,
          kBoardBlankAttribute);  // the name prompts
  SetColour(m, PcColour::kWhite, PcColour::kBlack);
  for (size_t p = 0; p < scene.player_names.size(); ++p) {
    DrawPlayerName(m, static_cast<int>(p) + 1, scene.player_names[p]);
  }
  PrintAt(m, std::string(kBottomRowWipeLength, ' '), kRoundRow, kRoundColumn,
          kBottomRowWipeAttribute);
}

// What the turns before this one leave: each player who has had a turn
// shows a score, and the last turn leaves its round display, its
// shaded status bar and blank answer, question, prompt and bar places.
void DrawEarlierTurns(Machine& m, const TurnScene& scene) {
  const int players = static_cast<int>(scene.player_names.size());
  const int turns_before =
      (scene.round - 1) * players + (scene.current_player - 1);
  if (turns_before == 0) return;
  const int16_t last_round =
      scene.current_player > 1 ? scene.round : scene.round - 1;
  ConsolePrintAt(m, kRoundRow, kRoundColumn, PcColour::kWhite, PcColour::kBlack,
                 "Round");
  PrintUsing(m, kRoundPattern, last_round);
  PrintAt(m, std::string(kPromptClearLength, ' '), kPromptRow,
          kPromptClearColumn, kBoardBlankAttribute);
  FillRect(m, kCountdownBarTopRow, kCountdownBarColumn, kCountdownBarBottomRow,
           kCountdownBarColumn, kBoardBlankAttribute);
  ShadeStatusBar(m, kStatusBarCells);
  for (int p = 0; p < std::min(turns_before, players); ++p) {
    DrawScore(m, p + 1, scene.scores[p]);
  }
  FillRect(m, kAnswerTopRow, kPanelLeftColumn, kAnswerBottomRow,
           kPanelRightColumn, kBoardBlankAttribute);
  FillRect(m, kQuestionTopRow, kPanelLeftColumn, kQuestionBottomRow,
           kPanelRightColumn, kBoardBlankAttribute);
}

// The free spin of the wheel up to the highlighted slot.
void DrawSpinner(Machine& m, int highlighted_slot) {
  DrawSpinPrompt(m);
  for (int slot = 1; slot <= highlighted_slot; ++slot) {
    DrawWheelSlot(m, slot, kWheelHighlightAttribute);
    DrawWheelSlot(m, PreviousWheelSlot(slot), kWheelPlainAttribute);
  }
}

// The greeting, the answers, the round and record displays, the question
// lines and the countdown bar with `steps_passed` steps gone.
void DrawQuestion(Machine& m, const TurnScene& scene) {
  DrawGreeting(m, scene.player_names[scene.current_player - 1],
               scene.spun_value);
  ShowSoundStatus(m, true);
  DrawAnswers(m, scene.question);
  DrawRoundAndRecord(m, scene.round, static_cast<float>(scene.record_number));
  DrawQuestionLines(m, scene.question);
  for (int16_t step = 1; step <= kCountdownSteps; ++step) {
    DrawBarCell(m, step, kBarWaitingAttribute);
  }
  for (int16_t step = 1; step <= scene.steps_passed; ++step) {
    DrawBarCell(m, step, kBarPassedAttribute);
  }
}

}  // namespace

void DrawTurn(Machine& m, const ScreenImage& backdrop, const TurnScene& scene,
              TurnStage stage) {
  DrawSetUp(m, backdrop, scene);
  DrawEarlierTurns(m, scene);
  ScreenImage turn_screen;
  SaveRect(m, 1, 1, kScreenRows, kScreenColumns, turn_screen);

  // The turn prompt, answered: the prompt line is cleared again.
  RestoreScreen(m, turn_screen);
  DrawTurnPrompt(m, scene.player_names[scene.current_player - 1],
                 /*spinner_off=*/false);
  PrintAt(m, std::string(kTurnPromptClearLength, ' '), kPromptRow,
          kPromptClearColumn, kBoardBlankAttribute);
  const int score_total =
      std::accumulate(scene.scores.begin(), scene.scores.end(), 0);

  DrawSpinner(m, scene.spinner_slot);
  if (stage == TurnStage::kSpinner) return;

  // The wheel's stop and slow-down leave nothing behind: the turn screen
  // comes back before the answers.
  RestoreScreen(m, turn_screen);
  if (score_total == 0)
    FillRect(m, kScoreRow, kScoreLineLeftColumn, kScoreRow,
             kScoreLineRightColumn, kScoreAttribute);
  DrawQuestion(m, scene);
}

}  // namespace zq
