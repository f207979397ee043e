#include "tools/render-turn/turn_scene.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "bank/answer_file.h"
#include "game/board.h"
#include "game/board_draw.h"
#include "game/context.h"
#include "game/play_game.h"
#include "game/spinner_wheel.h"
#include "pc/key_stroke.h"
#include "screen/console.h"
#include "screen/primitives.h"
#include "sound/cues.h"

namespace zq {

namespace {

namespace fs = std::filesystem;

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
  // The game's first turn found nobody with a point and blanked the whole
  // score line; the scores stand on that blank line.
  FillRect(m, kScoreRow, kScoreLineLeftColumn, kScoreRow, kScoreLineRightColumn,
           kScoreAttribute);
  for (int p = 0; p < std::min(turns_before, players); ++p) {
    DrawScore(m, p + 1, scene.scores[p]);
  }
  FillRect(m, kAnswerTopRow, kPanelLeftColumn, kAnswerBottomRow,
           kPanelRightColumn, kBoardBlankAttribute);
  FillRect(m, kQuestionTopRow, kPanelLeftColumn, kQuestionBottomRow,
           kPanelRightColumn, kBoardBlankAttribute);
}

// Thrown from the wait observer at the moment asked for: the turn is left
// there, its screen as the game showed it.
struct MomentReached {};

}  // namespace

ScratchAnswerFile::ScratchAnswerFile(const QuestionRecord& question,
                                     int record_number)
    : home_(fs::current_path()) {
  std::string pattern =
      (fs::temp_directory_path() / "zembaqix-turn-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a scratch folder in " +
                             fs::temp_directory_path().string());
  }
  dir_ = pattern;
  const std::vector<QuestionRecord> records(static_cast<size_t>(record_number),
                                            question);
  std::ofstream(dir_ / kAnswerFileName, std::ios::binary)
      << EncodeAnswerFile(records);
  fs::current_path(dir_);
}

ScratchAnswerFile::~ScratchAnswerFile() {
  std::error_code ignored;
  fs::current_path(home_, ignored);
  fs::remove_all(dir_, ignored);
}

void AskFromScratchFile(QuestionBank& bank, int record_number) {
  bank.question_count = static_cast<int16_t>(record_number);
  bank.question_order[1] = static_cast<float>(record_number);
  bank.question_pointer = 1;
}

bool SpinnerShows(const Platform& pc, int slot) {
  constexpr std::string_view kSpinPrompt = "Hit any key to stop spinner.";
  for (size_t i = 0; i < kSpinPrompt.size(); ++i) {
    if (pc.Cell(kPromptRow - 1, kPromptColumn - 1 + static_cast<int>(i))
            .character != static_cast<uint8_t>(kSpinPrompt[i]))
      return false;
  }
  return pc.Cell(kWheelTopRow + slot - 2, kWheelColumn - 1).attribute ==
         kWheelHighlightAttribute;
}

bool CountdownShows(const Platform& pc, int steps) {
  int passed = 0;
  for (int row = kCountdownBarTopRow; row <= kCountdownBarBottomRow; ++row) {
    const VideoCell cell = pc.Cell(row - 1, kCountdownBarColumn - 1);
    if (cell.character != static_cast<uint8_t>(kFullBlock)) return false;
    if (cell.attribute == kBarPassedAttribute) ++passed;
  }
  return passed == steps;
}

int SlotToStopAt(int16_t value) {
  for (int slot = 1; slot <= kWheelSlotCount; ++slot) {
    if (WheelSlotAt(slot).value == value) {
      return (slot - 10 + kWheelSlotCount) % kWheelSlotCount + 1;
    }
  }
  throw std::invalid_argument("no slot of the wheel is worth " +
                              std::to_string(value));
}

void DrawTurn(HeadlessPlatform& pc, const ScreenImage& backdrop,
              const TurnScene& scene, TurnStage stage) {
  Context ctx(pc);
  Machine& m = ctx.machine;
  DrawSetUp(m, backdrop, scene);
  DrawEarlierTurns(m, scene);
  SaveRect(m, 1, 1, kScreenRows, kScreenColumns, ctx.turn_screen);

  GameState& state = ctx.state;
  state.player_count = static_cast<int16_t>(scene.player_names.size());
  for (size_t p = 0; p < scene.player_names.size(); ++p) {
    state.player_names[p] = scene.player_names[p];
    state.scores[p] = scene.scores[p];
  }
  state.current_player = static_cast<int16_t>(scene.current_player);
  state.round = scene.round;
  state.sound_mode = SoundMode::kFull;

  const ScratchAnswerFile answers(scene.question, scene.record_number);
  AskFromScratchFile(ctx.bank, scene.record_number);

  // The player starts the turn at its prompt and stops the wheel where its
  // nine steps of slowing down end on the scene's value.
  const int stop_when_lit = SlotToStopAt(scene.spun_value);
  bool started = false;
  bool stopped = false;
  pc.SetWaitObserver([&](Platform::WaitKind kind) {
    if (kind == Platform::WaitKind::kKey) {
      if (started) throw std::logic_error("the turn went past the moment");
      started = true;
      pc.PushKey(stroke::kSpace);
      return;
    }
    if (stage == TurnStage::kSpinner) {
      if (SpinnerShows(pc, scene.spinner_slot)) throw MomentReached{};
      return;
    }
    if (!stopped && SpinnerShows(pc, stop_when_lit)) {
      stopped = true;
      pc.PushKey(stroke::kSpace);
    } else if (CountdownShows(pc, scene.steps_passed)) {
      throw MomentReached{};
    }
  });
  try {
    bool spinner_off = false;
    PlayTurn(ctx, spinner_off);
  } catch (const MomentReached&) {
    // The screen stands as the game left it at the moment.
  } catch (...) {
    pc.SetWaitObserver(nullptr);
    throw;
  }
  pc.SetWaitObserver(nullptr);
}

}  // namespace zq
