#ifndef ZEMBAQIX_TESTS_GAME_GAME_FIXTURE_H_
#define ZEMBAQIX_TESTS_GAME_GAME_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bank_screens/config_setup.h"
#include "bank_screens/question_supply.h"
#include "dos/program_end.h"
#include "game/board.h"
#include "game/context.h"
#include "game/play_game.h"
#include "game/spinner_wheel.h"
#include "screen/image.h"
#include "sound/cues.h"
#include "testing/headless.h"
#include "tests/bank/bank_fixture.h"
#include "tests/bank/scratch_dir.h"

// The fixtures of the game's tests, one platform and one context each:
// GameTest (a scratch directory with a small bank, the headless PC `pc` and
// the game's context `ctx` on it), TurnTest (four players in the middle of
// a game) and RoundLoopTest (whole games, with ScriptedPlayers at `pc`'s
// keyboard).

namespace zq::fixture {

// The bytes of a screen-image file whose every cell is `cell`.
inline std::string ScreenFileBytes(VideoCell cell) {
  std::string bytes = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\xA0', '\x0F'};
  for (int i = 0; i < kScreenCells; ++i) {
    bytes += static_cast<char>(cell.character);
    bytes += static_cast<char>(cell.attribute);
  }
  return bytes;
}

inline constexpr VideoCell kBackdropCell{0xB0, 0x17};  // shade, grey on blue
inline constexpr VideoCell kOpeningCell{'O', 0x1E};    // yellow on blue

// A whole run of the game on the headless front end, in a scratch
// directory laid out with a small bank and two plain screens.
class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    PutFile("ZEMBAQIX.ANS", NumberedAnswerFile(100));
    PutFile("ZEMBAQIX.QUE", OrderFileBytes(IdentityOrder(100)));
    PutFile("ZEMBAQIX.CFG", ConfigBytes(10));
    PutFile("ZEMBAQIX.SCR", ScreenFileBytes(kBackdropCell));
    PutFile("ZEMBAQIX.OPN", ScreenFileBytes(kOpeningCell));
  }

  // Runs `body` and returns the exit status when it ended the program.
  template <typename Body>
  std::optional<int> Run(Body body) {
    try {
      body();
    } catch (const EndProgram& end) {
      return end.status;
    }
    return std::nullopt;
  }

  ScratchDir dir;
  HeadlessPlatform pc;
  Context ctx{pc};
};

// The order of a bank of `count` questions read backwards, so a question's
// position and its record number differ (position 10 asks record 91 of
// 100).
inline std::vector<float> ReversedOrder(int count) {
  std::vector<float> order;
  for (int i = count; i >= 1; --i) order.push_back(static_cast<float>(i));
  return order;
}

// Four players in the middle of a game, player 2 to answer a 750-point
// question of round 3, with the question order ready at position 10.
class TurnTest : public GameTest {
 protected:
  TurnTest() {
    PutFile("ZEMBAQIX.QUE", OrderFileBytes(ReversedOrder(100)));
    ctx.state.player_names = {"ANN", "BOB", "CY", "DOT"};
    ctx.state.player_count = 4;
    ctx.state.current_player = 2;
    ctx.state.spun_value = 750;
    ctx.state.round = 3;
    ctx.state.sound_mode = SoundMode::kOff;  // the order is prepared quietly
    ReadConfigFile(ctx.machine, ctx.bank);
    PrepareQuestionOrder(ctx.machine, ctx.bank, ctx.state.sound_mode);
    ctx.state.sound_mode = SoundMode::kFull;
    pc.ClearSpeakerLog();
  }
};

// The record number position 10 of the reversed order asks.
inline constexpr int kRecordAtPosition10 = 91;

// What the player at the keyboard does in one turn.
struct PlayedTurn {
  enum class Answer { kRight, kWrong, kNone, kEscape };
  // Typed at the turn prompt, one each time the game waits for a key, from
  // the moment the prompt shows (F1 then a key to close the help, Alt+N
  // then a key, F3, ESC...). The last one starts (or ends) the turn.
  std::vector<KeyStroke> prompt_keys =
      std::vector<KeyStroke>(1, stroke::kSpace);
  // The spinner is stopped while this slot is lit (1-18); it then lands
  // nine slots further on. Slot 1 lands on slot 10, worth 100.
  int stop_when_lit = 1;
  KeyStroke spin_key = stroke::kSpace;  // ESC ends the game from the spinner
  Answer answer = Answer::kRight;
  // When the answer letter is typed: once the countdown runs, or early,
  // while the answers stand alone before the question.
  enum class When { kCountdown, kPreview };
  When answer_when = When::kCountdown;
  // The answer letter typed as a capital (Shift, or the player's own Caps
  // Lock) instead of the plain small letter.
  bool capital = false;
  // Typed at the offer of the right answer (after a miss).
  KeyStroke offer_key = stroke::kSpace;
};

// What the screen showed in one turn.
struct SeenTurn {
  // At the turn prompt.
  std::string prompt;            // row 3 from column 20 to the first "."
  std::string status_bar;        // row 24, columns 34-47
  std::string sound_status;      // row 25, columns 71-79
  std::string prompt_score_row;  // row 21, columns 19-56
  std::string prompt_round;      // row 25, columns 1-9
  uintptr_t stack_depth = 0;     // a frame address while the prompt waits
  // While the question was asked (nothing when the turn never got there).
  int record = 0;                   // the "Question ###" on row 24
  std::string round;                // row 25, columns 1-8
  std::string score_row;            // row 21, columns 19-56
  uint8_t score_row_attribute = 0;  // of row 21, column 19
  uint8_t greeting_attribute = 0;   // of row 3, column 20
};

// Players at the keyboard of a headless PC who act on what its screen
// shows: they answer the turn prompt, stop the spinner, answer the question
// (they know the numbered bank: record n's right letter is "ABCD"[n % 4])
// and answer the offer of the right answer, turn by turn from their
// script. They look at the screen at every wait, through the PC's wait
// observer, from their construction to their end. Every other wait for a key
// is left to the keys typed with the PC's TypeWhenAsked and TypeAtTick.
class ScriptedPlayers {
 public:
  explicit ScriptedPlayers(HeadlessPlatform& pc) : pc_(pc) {
    pc_.SetWaitObserver([this](HeadlessPlatform::WaitKind kind) {
      if (!pc_.KeyWaiting()) React(kind);
    });
  }
  ~ScriptedPlayers() { pc_.SetWaitObserver(nullptr); }
  ScriptedPlayers(const ScriptedPlayers&) = delete;
  ScriptedPlayers& operator=(const ScriptedPlayers&) = delete;

  void Play(const PlayedTurn& turn, int times = 1) {
    for (int i = 0; i < times; ++i) script_.push_back(turn);
  }
  size_t TurnsLeft() const { return script_.size(); }
  // For long runs: `watcher` sees each turn once its question is asked,
  // and nothing is kept from turn to turn (Seen() holds only the turn
  // being played, KeyWaitScreens() nothing).
  void WatchTurns(std::function<void(const SeenTurn&)> watcher) {
    watcher_ = std::move(watcher);
  }
  const std::vector<SeenTurn>& Seen() const { return seen_; }
  // The screen (as text lines) at every wait for a key, in order.
  const std::vector<std::vector<std::string>>& KeyWaitScreens() const {
    return key_wait_screens_;
  }
  // True when some wait for a key had `text` on the screen at row `row`,
  // column `column`.
  bool KeyWaitShowed(int row, int column, const std::string& text) const {
    for (const auto& screen : key_wait_screens_) {
      const std::string& line = screen[row - 1];
      if (line.compare(Utf8Offset(line, column), text.size(), text) == 0)
        return true;
    }
    return false;
  }

 private:
  using WaitKind = HeadlessPlatform::WaitKind;

  bool Shows(int row, int column, const std::string& text) const {
    return pc_.ScreenText(row, column, static_cast<int>(text.size())) == text;
  }
  bool ShowsTurnPrompt() const {
    const std::string row = pc_.RowText(kPromptRow);
    return row.find(", hit any key to start spinner.") != std::string::npos ||
           row.find(", hit any key for next question.") != std::string::npos;
  }

  // The record number after "Question " on the status bar.
  int ShownRecord() const {
    return std::atoi(
        pc_.ScreenText(kStatusBarRow, kRecordNumberColumn, 3).c_str());
  }

  // The whole score line.
  std::string ScoreLine() const {
    return pc_.ScreenText(kScoreRow, kScoreLineLeftColumn,
                          kScoreLineRightColumn - kScoreLineLeftColumn + 1);
  }

  bool PromptKeysLeft() const {
    return next_prompt_key_ < turn_.prompt_keys.size();
  }

  // The byte offset of 1-based `column` in a UTF-8 row.
  static size_t Utf8Offset(const std::string& row, int column) {
    size_t offset = 0;
    for (int c = 1; c < column && offset < row.size(); ++c) {
      do ++offset;
      while (offset < row.size() && (row[offset] & 0xC0) == 0x80);
    }
    return offset;
  }

  void React(WaitKind kind) {
    if (kind == WaitKind::kKey) {
      if (!watcher_) key_wait_screens_.push_back(pc_.TextLines());
      // A turn prompt once the last turn's prompt keys are typed is the
      // next turn's.
      if (ShowsTurnPrompt() && (!in_turn_ || !PromptKeysLeft())) StartTurn();
      if (!in_turn_) return;
      if (PromptKeysLeft()) {
        pc_.PushKey(turn_.prompt_keys[next_prompt_key_++]);
      } else if (Shows(kOfferRow, kPanelTextColumn, "F5 for correct answer")) {
        pc_.PushKey(turn_.offer_key);
      } else if (Shows(kAnswerTopRow, kPanelTextColumn,
                       "The correct answer is:")) {
        pc_.PushKey(stroke::kSpace);
      }
      return;
    }
    if (kind != WaitKind::kTime || !in_turn_ || PromptKeysLeft()) return;
    if (!stopped_ &&
        Shows(kPromptRow, kPromptColumn, "Hit any key to stop spinner.") &&
        pc_.AttributeAt(kWheelTopRow + turn_.stop_when_lit - 1, kWheelColumn) ==
            kWheelHighlightAttribute) {
      stopped_ = true;
      pc_.PushKey(turn_.spin_key);
    } else if (!asked_ &&
               pc_.Cell(kCountdownBarTopRow - 1, kCountdownBarColumn - 1)
                       .character == static_cast<uint8_t>(kFullBlock)) {
      // The countdown bar stands: the question is being asked.
      asked_ = true;
      SeenTurn& seen = seen_.back();
      seen.record = ShownRecord();
      seen.round = pc_.ScreenText(kRoundRow, kRoundColumn, 8);
      seen.score_row = ScoreLine();
      seen.score_row_attribute =
          pc_.AttributeAt(kScoreRow, kScoreLineLeftColumn);
      seen.greeting_attribute = pc_.AttributeAt(kPromptRow, kPromptColumn);
      if (watcher_) watcher_(seen);
      if (!answered_) TypeAnswer(seen.record);
    } else if (!answered_ && turn_.answer_when == PlayedTurn::When::kPreview &&
               Shows(kStatusBarRow, kStatusBarColumn, "Question ")) {
      // The answers and the record number stand, the countdown not yet.
      TypeAnswer(ShownRecord());
    }
  }

  // Types the turn's answer to record `record`, once.
  void TypeAnswer(int record) {
    answered_ = true;
    const char* letters = turn_.capital ? "ABCD" : "abcd";
    const int right = record % 4;
    switch (turn_.answer) {
      case PlayedTurn::Answer::kRight:
        pc_.PushKey({static_cast<uint8_t>(letters[right]), 0});
        break;
      case PlayedTurn::Answer::kWrong:
        pc_.PushKey({static_cast<uint8_t>(letters[(right + 1) % 4]), 0});
        break;
      case PlayedTurn::Answer::kEscape:
        pc_.PushKey(stroke::kEsc);
        break;
      case PlayedTurn::Answer::kNone:
        break;
    }
  }

  // A turn prompt shows: the next turn of the script begins (none when the
  // script is done, and the keys typed with TypeWhenAsked take over).
  void StartTurn() {
    SeenTurn seen;
    seen.prompt = pc_.ScreenText(kPromptRow, kPromptColumn, 60);
    seen.prompt.erase(seen.prompt.find('.') + 1);
    seen.status_bar =
        pc_.ScreenText(kStatusBarRow, kStatusBarColumn, kTurnStartShadeCells);
    seen.sound_status =
        pc_.ScreenText(kSoundStatusRow, kSoundStatusColumn, kSoundStatusLength);
    seen.prompt_score_row = ScoreLine();
    seen.prompt_round =
        pc_.ScreenText(kRoundRow, kRoundColumn, kRoundFieldLength);
    seen.stack_depth = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (watcher_) seen_.clear();
    seen_.push_back(seen);
    in_turn_ = !script_.empty();
    if (!in_turn_) return;
    turn_ = script_.front();
    script_.pop_front();
    stopped_ = false;
    asked_ = false;
    answered_ = false;
    next_prompt_key_ = 0;
  }

  HeadlessPlatform& pc_;
  std::deque<PlayedTurn> script_;
  PlayedTurn turn_;
  bool in_turn_ = false;
  bool stopped_ = false;
  bool asked_ = false;     // the countdown was seen
  bool answered_ = false;  // the answer was typed
  size_t next_prompt_key_ = 0;
  std::vector<SeenTurn> seen_;
  std::vector<std::vector<std::string>> key_wait_screens_;
  std::function<void(const SeenTurn&)> watcher_;
};

// The first word of the configuration file: the saved question position.
inline int16_t SavedPosition() {
  const std::string bytes = FileBytes("ZEMBAQIX.CFG");
  return static_cast<int16_t>(static_cast<uint8_t>(bytes.at(0)) |
                              (static_cast<uint8_t>(bytes.at(1)) << 8));
}

// Whether a screen (as text lines) holds `text` anywhere.
inline bool ScreenHas(const std::vector<std::string>& screen,
                      const std::string& text) {
  for (const std::string& line : screen) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// Games on a PC with scripted players, in the scratch directory of
// GameTest: the backdrop up, the order prepared at position 10 of the
// identity order (so the n-th question asked is record 9 + n), the players
// named.
class RoundLoopTest : public GameTest {
 protected:
  void SetUpGame(const std::vector<std::string>& names, int16_t round_limit,
                 SoundMode mode = SoundMode::kOff) {
    Machine& m = ctx.machine;
    LoadScreenImage("ZEMBAQIX.SCR", ctx.game_screen);
    RestoreRect(m, 1, 1, 25, 80, ctx.game_screen);
    ctx.state.sound_mode = mode;
    ShowSoundStatus(m, mode == SoundMode::kFull);
    ctx.bank.saved_pointer = 10;
    PrepareQuestionOrder(m, ctx.bank, mode);
    ctx.state.player_count = static_cast<int16_t>(names.size());
    for (size_t p = 0; p < names.size(); ++p) {
      ctx.state.player_names[p] = names[p];
    }
    ctx.state.round_limit = round_limit;
    SaveRect(m, 1, 1, 25, 80, ctx.turn_screen);
  }

  // Plays games until the program ends; its exit status.
  std::optional<int> PlayGames() {
    return Run([&] { RunGames(ctx); });
  }

  // At the keyboard of the fixture's PC.
  ScriptedPlayers players{pc};
};

}  // namespace zq::fixture

#endif  // ZEMBAQIX_TESTS_GAME_GAME_FIXTURE_H_
