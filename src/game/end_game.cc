#include "game/end_game.h"

#include <string>
#include <string_view>

#include "bank/config_file.h"
#include "bank/question_order.h"
#include "bank_screens/high_score_table.h"
#include "bank_screens/question_supply.h"
#include "bank_screens/save_wait.h"
#include "game/board.h"
#include "game/exit.h"
#include "game/play_game.h"
#include "help/help.h"
#include "machine/ticks.h"
#include "screen/centring.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/primitives.h"
#include "sound/cues.h"

namespace zq {

namespace {

constexpr uint8_t kBoxAttribute = Attr(PcColour::kYellow, PcColour::kBlue);
constexpr uint8_t kQuestionAttribute = Attr(PcColour::kWhite, PcColour::kBlue);
constexpr int16_t kAnnouncementTicks = 18;
constexpr int16_t kHighScoresBeforeNewGameTicks = 36;
constexpr int16_t kHighScoresBeforeClosingTicks = 24;

// The player who won (1-4): the highest score above 0, the lowest player
// number among equals; 0 when nobody scored.
int Winner(const GameState& state) {
  int winner = 0;
  int16_t best = 0;
  for (int p = 1; p <= kMaxPlayers; ++p) {
    if (state.scores[p - 1] > best) {
      best = state.scores[p - 1];
      winner = p;
    }
  }
  return winner;
}

// Writes `text` centred on the screen at `row`.
void PrintCentred(Machine& m, std::string_view text, int row, int attribute) {
  PrintAt(m, text, row, CentredScreenColumn(text), attribute);
}

// The winner's box with the name, a beat of suspense, then the question.
void AnnounceWinner(Context& ctx, int winner) {
  Machine& m = ctx.machine;
  DrawBox(m, 10, 25, 16, 55, kDoubleFrame, kBoxAttribute);
  FillRect(m, 11, 26, 15, 54, kBoxAttribute);
  PrintCentred(m, "And the winner is", 12, kBoxAttribute);
  PrintCentred(m, ctx.state.player_names[winner - 1], 13, kBoxAttribute);
  PromptCue(m, ctx.state.sound_mode);
  WaitTicks(m, kAnnouncementTicks);
  PrintCentred(m, "Play again (Y/N)", 14, kQuestionAttribute);
}

enum class Answer { kYes, kNo };

// Sounds the prompt cue and polls the keyboard until Y or N comes; keys
// typed before the question was put answer it too. F1 shows `help`, F2
// switches the sound, each followed by the cue again; ESC answers
// `escape_answer`; other keys are ignored.
Answer PollYesNo(Context& ctx, int16_t help, Answer escape_answer) {
  Machine& m = ctx.machine;
  for (;;) {
    PromptCue(m, ctx.state.sound_mode);
    for (bool cue_again = false; !cue_again;) {
      switch (PolledKeyCode(KeyPoll(m))) {
        case key::kNone:
          WaitForKeyOrTick(m);
          break;
        case 'Y':
        case 'y':
          return Answer::kYes;
        case 'N':
        case 'n':
          return Answer::kNo;
        case key::kEsc:
          return escape_answer;
        case key::kF2:
          ToggleGameSound(ctx);
          cue_again = true;
          break;
        case key::kF1:
          ShowHelp(m, help, ctx.manual_program);
          cue_again = true;
          break;
        default:
          break;
      }
    }
  }
}

// Saves the question position, waiting with a notice while another game
// is saving.
SaveResult SaveQuestionPosition(Context& ctx) {
  SaveWait waiting(ctx.machine);
  return SaveQuestionPointer(ctx.bank, waiting.Wait());
}

// Records the scores and starts the next game with the same players, the
// question position saved and the order reshuffled when it runs low.
[[noreturn]] void PlayAgain(Context& ctx) {
  Machine& m = ctx.machine;
  QuestionBank& bank = ctx.bank;
  NoteSave(ctx, UpdateHighScores(m, ctx.state.player_names, ctx.state.scores));
  WaitTicks(m, kHighScoresBeforeNewGameTicks);
  ctx.state.new_game_flag = 1;
  NoteSave(ctx, SaveQuestionPosition(ctx));
  bank.saved_pointer = bank.question_pointer;
  if (bank.question_pointer > bank.question_count - kReshuffleMargin) {
    NoteSave(ctx, PrepareQuestionOrder(m, bank, ctx.state.sound_mode));
  }
  throw StartNewGame{};
}

// The exit question under its own box; true when the players leave.
bool AskExit(Context& ctx) {
  Machine& m = ctx.machine;
  DrawBox(m, 19, 25, 23, 55, kDoubleFrame, kBoxAttribute);
  FillRect(m, 20, 26, 22, 54, kBoxAttribute);
  PrintAt(m, "Exit to DOS (Y/N)?", 21, 31, kBoxAttribute);
  return PollYesNo(ctx, help_topic::kExitToDos, Answer::kYes) == Answer::kYes;
}

// Saves the position, records the scores over a blanked screen and shows
// the closing screen.
[[noreturn]] void Leave(Context& ctx) {
  Machine& m = ctx.machine;
  SetColour(m, PcColour::kRed, PcColour::kLightGrey);
  NoteSave(ctx, SaveQuestionPosition(ctx));
  FillRect(m, 1, 1, 20, 80, Attr(PcColour::kBlack, PcColour::kLightGrey));
  FillRect(m, 21, 1, 25, 80, Attr(PcColour::kWhite, PcColour::kBlack));
  NoteSave(ctx, UpdateHighScores(m, ctx.state.player_names, ctx.state.scores));
  WaitTicks(m, kHighScoresBeforeClosingTicks);
  PromptCue(m, ctx.state.sound_mode);
  ExitProgram(ctx);
}

}  // namespace

void EndGame(Context& ctx) {
  const int winner = Winner(ctx.state);
  if (winner != 0) {
    AnnounceWinner(ctx, winner);
    if (PollYesNo(ctx, help_topic::kPlayAgain, Answer::kNo) == Answer::kYes) {
      PlayAgain(ctx);
    }
  }
  if (AskExit(ctx)) Leave(ctx);
  // Another game, the one just ended neither recorded nor its position
  // saved.
  FillRect(ctx.machine, kScoreRow, kPanelLeftColumn, kScoreRow + 1,
           kPanelRightColumn, kBoardBlankAttribute);
  ctx.state.new_game_flag = 1;
  throw StartNewGame{};
}

}  // namespace zq
