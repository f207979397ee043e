#include "turn_scene.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "game/spinner_wheel.h"
#include "screen/centring.h"
#include "screen/console.h"
#include "screen/format_number.h"
#include "screen/primitives.h"

namespace zq {

namespace {

constexpr int kPromptRow = 3;
constexpr int kNameRow = 20;
constexpr int kScoreRow = 21;
constexpr int kStatusRow = 24;
constexpr int kStatusColumn = 34;
constexpr int kRoundRow = 25;
constexpr int kBarColumn = 10;
constexpr int kBarTopRow = 3;
constexpr int kBarBottomRow = 22;
constexpr int kAnswerRow = 7;
constexpr int kQuestionRow = 14;
constexpr int kTextColumn = 20;

constexpr int kNameCentres[] = {23, 33, 43, 53};
constexpr int kScoreColumns[] = {19, 29, 39, 49};

constexpr char kDarkShade = '\xB2';
constexpr char kFullBlock = '\xDB';

constexpr int kPlainAttribute = 7;
constexpr int kPassedStepAttribute = 14;
constexpr int kTextAttribute = 15;
constexpr int kScoreAttribute = 14;

// Restores the whole screen from `image`.
void RestoreScreen(Machine& m, const ScreenImage& image) {
  RestoreRect(m, 1, 1, kScreenRows, kScreenColumns, image);
}

// Prints `text` through the console from (row, col), in the print colour
// `foreground` on `background`, which stays selected afterwards.
void ConsolePrintAt(Machine& m, int row, int col, int foreground,
                    int background, std::string_view text) {
  SetCursor(m, row, col);
  SetColour(m, foreground, background);
  PrintText(m, text, false);
}

// Start-up and the setup prompts: the backdrop with the sound status, the
// prompt line left blank, the names on their row and the bottom row wiped.
void DrawSetUp(Machine& m, const ScreenImage& backdrop,
               const TurnScene& scene) {
  RestoreScreen(m, backdrop);
  PrintAt(m, "Sound ON ", kRoundRow, 71, kTextAttribute);
  PrintAt(m, std::string(39, ' '), kPromptRow, 19, 0);  // the sound question
  PrintAt(m, std::string(39, ' '), kPromptRow, 20, 0);  // the name prompts
  SetColour(m, 15, 0);
  for (size_t p = 0; p < scene.player_names.size(); ++p) {
    const std::string& name = scene.player_names[p];
    SetCursor(m, kNameRow,
              CentredColumn(kNameCentres[p], static_cast<int>(name.size())));
    PrintText(m, name, false);
  }
  PrintAt(m, std::string(70, ' '), kRoundRow, 1, kPlainAttribute);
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
  ConsolePrintAt(m, kRoundRow, 1, 15, 0, "Round");
  PrintUsing(m, "###", last_round);
  PrintAt(m, std::string(39, ' '), kPromptRow, 19, 0);
  FillRect(m, kBarTopRow, kBarColumn, kBarBottomRow, kBarColumn, 0);
  ConsolePrintAt(m, kStatusRow, kStatusColumn, 14, 5,
                 std::string(18, kDarkShade));
  for (int p = 0; p < std::min(turns_before, players); ++p) {
    FormatNumberAt(m, NumberText(scene.scores[p]), "##,###", kScoreAttribute,
                   kScoreAttribute, -1, kScoreRow, kScoreColumns[p]);
  }
  FillRect(m, kAnswerRow, 19, kAnswerRow + 3, 58, 0);
  FillRect(m, kQuestionRow, 19, kQuestionRow + 2, 58, 0);
}

// The free spin of the wheel up to the highlighted slot.
void DrawSpinner(Machine& m, int highlighted_slot) {
  ConsolePrintAt(m, kPromptRow, kTextColumn, 15, 0,
                 "Hit any key to stop spinner.");
  for (int slot = 1; slot <= highlighted_slot; ++slot) {
    DrawWheelSlot(m, slot, kWheelHighlightAttribute);
    DrawWheelSlot(m, PreviousWheelSlot(slot), kWheelPlainAttribute);
  }
}

// The greeting, the answers, the round and record displays, the question
// lines and the countdown bar with `steps_passed` steps gone.
void DrawQuestion(Machine& m, const TurnScene& scene) {
  const std::string& name = scene.player_names[scene.current_player - 1];
  ConsolePrintAt(m, kPromptRow, kTextColumn, 15, 0,
                 "OK " + name + ", here's your " +
                     std::to_string(scene.spun_value) + " pointer.");
  PrintAt(m, "Sound ON ", kRoundRow, 71, kTextAttribute);
  for (int i = 0; i < 4; ++i) {
    const std::string line = std::string(1, static_cast<char>('A' + i)) + ". " +
                             scene.question.answers[i];
    PrintAt(m, line, kAnswerRow + i, kTextColumn, kTextAttribute);
  }
  SetCursor(m, kRoundRow, 1);
  PrintText(m, "Round", false);
  PrintUsing(m, "###", scene.round);
  SetColour(m, 15, 0);
  SetCursor(m, kStatusRow, kStatusColumn);
  PrintText(m, "Question ", false);
  PrintUsing(m, "###", scene.record_number);
  SetColour(m, 15, 0);

  for (int i = 0; i < 3; ++i) {
    PrintAt(m, scene.question.question_lines[i], kQuestionRow + i, kTextColumn,
            kTextAttribute);
  }

  for (int row = kBarTopRow; row <= kBarBottomRow; ++row) {
    PrintAt(m, std::string(1, kFullBlock), row, kBarColumn, kPlainAttribute);
  }
  for (int step = 1; step <= scene.steps_passed; ++step) {
    PrintAt(m, std::string(1, kFullBlock), kBarTopRow + step - 1, kBarColumn,
            kPassedStepAttribute);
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
  ConsolePrintAt(m, kStatusRow, kStatusColumn, 14, 5,
                 std::string(14, kDarkShade));
  const std::string& name = scene.player_names[scene.current_player - 1];
  ConsolePrintAt(m, kPromptRow, kTextColumn, 15, 0,
                 name + ", hit any key to start spinner.");
  PrintAt(m, std::string(40, ' '), kPromptRow, 19, 0);
  const int score_total =
      std::accumulate(scene.scores.begin(), scene.scores.end(), 0);

  DrawSpinner(m, scene.spinner_slot);
  if (stage == TurnStage::kSpinner) return;

  // The wheel's stop and slow-down leave nothing behind: the turn screen
  // comes back before the answers.
  RestoreScreen(m, turn_screen);
  if (score_total == 0) FillRect(m, kScoreRow, 19, kScoreRow, 56, 14);
  DrawQuestion(m, scene);
}

}  // namespace zq
