#include "game/play_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/high_scores.h"
#include "help/help_topics.h"
#include "screen/console.h"
#include "tests/game/game_fixture.h"

namespace zq {
namespace {

using fixture::FileBytes;
using fixture::PlayedTurn;
using fixture::RoundLoopTest;
using fixture::SavedPosition;
using fixture::ScreenHas;
using fixture::SeenTurn;

const std::string kSpinPrompt = ", hit any key to start spinner.";
const std::string kNoSpinPrompt = ", hit any key for next question.";

PlayedTurn WithPromptKeys(std::vector<KeyStroke> keys) {
  PlayedTurn turn;
  turn.prompt_keys = std::move(keys);
  return turn;
}

PlayedTurn Answering(PlayedTurn::Answer answer) {
  PlayedTurn turn;
  turn.answer = answer;
  return turn;
}

struct RoundLimitCase {
  const char* label;
  std::vector<std::string> names;
  int16_t round_limit;
  int turns;            // turns played before the game ends
  bool ends_by_itself;  // else ESC at the next prompt ends it
};

void PrintTo(const RoundLimitCase& c, std::ostream* out) { *out << c.label; }

class RoundLimitTest : public RoundLoopTest,
                       public ::testing::WithParamInterface<RoundLimitCase> {};

TEST_P(RoundLimitTest, PlayersTakeTurnsInOrderUntilTheLimit) {
  const RoundLimitCase& c = GetParam();
  SetUpGame(c.names, c.round_limit);
  players.Play(PlayedTurn{}, c.turns);
  if (!c.ends_by_itself) players.Play(WithPromptKeys({stroke::kEsc}));
  pc.TypeWhenAsked("ny ");  // no more games, leave, goodbye
  EXPECT_EQ(PlayGames(), 0) << pc.Dump();
  EXPECT_EQ(pc.KeysLeft(), 0u);

  const std::vector<SeenTurn>& seen = players.Seen();
  ASSERT_EQ(seen.size(), static_cast<size_t>(c.turns) + !c.ends_by_itself);
  const int n = static_cast<int>(c.names.size());
  for (int i = 0; i < c.turns; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].prompt, c.names[i % n] + kSpinPrompt);
    EXPECT_EQ(seen[i].round, "Round" + FormatUsing("###", i / n + 1));
    EXPECT_EQ(seen[i].record, 10 + i);  // one question per turn, in order
  }
  // Every question was right, and worth 100.
  for (int p = 0; p < n; ++p) {
    EXPECT_EQ(ctx.state.scores[p], 100 * ((c.turns - p + n - 1) / n));
  }
  EXPECT_EQ(SavedPosition(), 10 + c.turns);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RoundLimitTest,
    ::testing::Values(
        RoundLimitCase{"Q10OnePlayer", {"Ann"}, 11, 10, true},
        RoundLimitCase{"Q2ThreePlayers", {"Ann", "Bob", "Cy"}, 3, 6, true},
        RoundLimitCase{"Q0TwoPlayers", {"Ann", "Bob"}, 1, 1, true},
        RoundLimitCase{"Q0OnePlayerNeverEnds", {"Ann"}, 1, 12, false},
        RoundLimitCase{"NoLimitNeverEnds", {"Ann", "Bob"}, 0, 12, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RoundLoopTest, F3SwitchesTheSpinnerOffForTheRestOfTheGame) {
  SetUpGame({"Ann", "Bob"}, 0);
  // Stopped while slot 18 is lit the wheel lands on 1000.
  PlayedTurn high_spin;
  high_spin.stop_when_lit = 18;
  PlayedTurn no_spinner = high_spin;
  no_spinner.prompt_keys = {stroke::kF3};
  players.Play(no_spinner);
  players.Play(high_spin);  // the spinner stays off: 100 again
  players.Play(WithPromptKeys({stroke::kEsc}));
  pc.TypeWhenAsked("y");    // play again
  players.Play(high_spin);  // the new game spins
  players.Play(WithPromptKeys({stroke::kEsc}));
  pc.TypeWhenAsked("ny ");
  EXPECT_EQ(PlayGames(), 0) << pc.Dump();

  const std::vector<SeenTurn>& seen = players.Seen();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].prompt, "Ann" + kSpinPrompt);
  EXPECT_EQ(seen[1].prompt, "Bob" + kNoSpinPrompt);
  EXPECT_EQ(seen[2].prompt, "Ann" + kNoSpinPrompt);
  EXPECT_EQ(seen[3].prompt, "Ann" + kSpinPrompt);
  const HighScoreTable table = ParseHighScoreFile(FileBytes("ZEMBAQIX.WIN"));
  EXPECT_EQ(table[0], (HighScoreEntry{"Ann", 1000}));
  EXPECT_EQ(table[1], (HighScoreEntry{"Bob", 100}));
  EXPECT_EQ(table[2], (HighScoreEntry{"Ann", 100}));
}

TEST_F(RoundLoopTest, HelpSoundAndRecordKeysDoNotStartTheTurn) {
  SetUpGame({"Ann"}, 2, SoundMode::kFull);
  // Help and its closing key, the record display and its key, the sound
  // switched off, and then the key that starts the turn.
  players.Play(WithPromptKeys({stroke::kF1,
                               stroke::kEsc,
                               stroke::kAltN,
                               {'x', 0},
                               stroke::kF2,
                               stroke::kSpace}));
  pc.TypeWhenAsked("ny ");
  EXPECT_EQ(PlayGames(), 0) << pc.Dump();
  ASSERT_EQ(players.Seen().size(), 1u);
  const SeenTurn& turn = players.Seen()[0];
  EXPECT_EQ(turn.record, 10);
  EXPECT_EQ(turn.greeting_attribute, 15);  // the help's colour is not kept
  const auto& screens = players.KeyWaitScreens();
  ASSERT_GE(screens.size(), 6u);
  EXPECT_TRUE(ScreenHas(screens[1], HelpPageFor(help_topic::kSpinner).Title()))
      << "help topic 4 at the help's wait";
  EXPECT_TRUE(ScreenHas(screens[3], "Record #  10"));
  EXPECT_TRUE(ScreenHas(screens[5], "Sound OFF"));
  EXPECT_EQ(ctx.state.sound_mode, SoundMode::kOff);
  // The prompt cue before each of the keys while the sound was on, and no
  // sound at all after F2.
  int sounds = 0;
  for (const auto& event : pc.SpeakerLog()) sounds += event.on;
  EXPECT_EQ(sounds, 3);
}

TEST_F(RoundLoopTest, TheTurnPromptShowsTheNameOverAShadedStatusBar) {
  SetUpGame({"Ann"}, 2);
  players.Play(PlayedTurn{});
  pc.TypeWhenAsked("ny ");
  EXPECT_EQ(PlayGames(), 0);
  ASSERT_EQ(players.Seen().size(), 1u);
  EXPECT_EQ(players.Seen()[0].status_bar, "▓▓▓▓▓▓▓▓▓▓▓▓▓▓");
}

TEST_F(RoundLoopTest, EscAtTheFirstPromptGoesStraightToTheExitQuestion) {
  SetUpGame({"Ann", "Bob"}, 0);
  players.Play(WithPromptKeys({stroke::kEsc}));
  // "n" answers the exit question: a new game. Had the play-again question
  // come first, "n" would lead to the exit question and "y" would leave.
  pc.TypeWhenAsked("n");
  players.Play(WithPromptKeys({stroke::kEsc}));
  pc.TypeWhenAsked("y ");
  EXPECT_EQ(PlayGames(), 0) << pc.Dump();
  EXPECT_EQ(players.Seen().size(), 2u);
  EXPECT_EQ(pc.KeysLeft(), 0u);
}

struct AbandonCase {
  const char* label;
  PlayedTurn turn;  // Bob's turn, left with ESC
  int record_seen;  // the question Bob saw before leaving, 0: none
};

void PrintTo(const AbandonCase& c, std::ostream* out) { *out << c.label; }

PlayedTurn EscInSpinner() {
  PlayedTurn turn;
  turn.spin_key = stroke::kEsc;
  return turn;
}

class AbandonedTurnTest : public RoundLoopTest,
                          public ::testing::WithParamInterface<AbandonCase> {};

TEST_P(AbandonedTurnTest, TheNextGameAsksTheSameQuestionAgain) {
  SetUpGame({"Ann", "Bob"}, 0);
  players.Play(PlayedTurn{});     // Ann: question 10, right
  players.Play(GetParam().turn);  // Bob leaves
  pc.TypeWhenAsked("nn");         // no, do not leave: a new game
  players.Play(PlayedTurn{});     // Ann again
  players.Play(WithPromptKeys({stroke::kEsc}));
  pc.TypeWhenAsked("ny ");
  EXPECT_EQ(PlayGames(), 0) << pc.Dump();

  const std::vector<SeenTurn>& seen = players.Seen();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1].record, GetParam().record_seen);
  EXPECT_EQ(seen[2].prompt, "Ann" + kSpinPrompt);
  EXPECT_EQ(seen[2].record, 11);
  EXPECT_EQ(seen[2].round, "Round  1");
  // Nothing was recorded after the "no" answers, but leaving recorded the
  // second game.
  const HighScoreTable table = ParseHighScoreFile(FileBytes("ZEMBAQIX.WIN"));
  EXPECT_EQ(table[0], (HighScoreEntry{"Ann", 100}));
  EXPECT_EQ(table[1], HighScoreEntry{});
}

INSTANTIATE_TEST_SUITE_P(
    EscPlaces, AbandonedTurnTest,
    ::testing::Values(AbandonCase{"AtThePrompt", WithPromptKeys({stroke::kEsc}),
                                  0},
                      AbandonCase{"InTheSpinner", EscInSpinner(), 0},
                      AbandonCase{"InTheCountdown",
                                  Answering(PlayedTurn::Answer::kEscape), 11}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RoundLoopTest, TheScoreLineStaysBlankUntilSomebodyScores) {
  SetUpGame({"Ann", "Bob"}, 0);
  players.Play(Answering(PlayedTurn::Answer::kWrong));  // Ann: 0
  players.Play(Answering(PlayedTurn::Answer::kNone));   // Bob: time up
  players.Play(PlayedTurn{});                           // Ann: 100
  players.Play(PlayedTurn{});                           // Bob: 100
  players.Play(WithPromptKeys({stroke::kEsc}));
  pc.TypeWhenAsked("ny ");
  EXPECT_EQ(PlayGames(), 0) << pc.Dump();

  const std::vector<SeenTurn>& seen = players.Seen();
  ASSERT_EQ(seen.size(), 5u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].score_row, std::string(38, ' ')) << i;
    EXPECT_EQ(seen[i].score_row_attribute, 14) << i;
  }
  // Once Ann has points the fields show as the last review drew them:
  // Ann's 100, and Bob's 0 was blanked with the line in Ann's turn.
  EXPECT_EQ(seen[3].score_row.substr(0, 6), "   100");
  EXPECT_EQ(seen[3].score_row.substr(10, 6), "      ");
  EXPECT_EQ(ctx.state.scores[0], 100);
  EXPECT_EQ(ctx.state.scores[1], 100);
}

// An answer letter typed in the first turn or a later one, during the
// answer preview or the countdown, small or capital: a right letter scores
// and a wrong one does not, whatever the case and whenever it was typed.
struct AnswerKeyCase {
  bool later_turn;
  PlayedTurn::When when;
  bool capital;
  bool right;
};

std::string AnswerKeyCaseName(
    const ::testing::TestParamInfo<AnswerKeyCase>& info) {
  const AnswerKeyCase& c = info.param;
  return std::string(c.later_turn ? "Later" : "First") +
         (c.when == PlayedTurn::When::kPreview ? "Preview" : "Countdown") +
         (c.capital ? "Capital" : "Small") + (c.right ? "Right" : "Wrong");
}

class AnswerKeyTest : public RoundLoopTest,
                      public ::testing::WithParamInterface<AnswerKeyCase> {};

TEST_P(AnswerKeyTest, EitherCaseCountsInEveryTurn) {
  const AnswerKeyCase& c = GetParam();
  SetUpGame({"Ann"}, 3);  // two turns
  PlayedTurn typed;
  typed.answer_when = c.when;
  typed.capital = c.capital;
  typed.answer =
      c.right ? PlayedTurn::Answer::kRight : PlayedTurn::Answer::kWrong;
  const PlayedTurn silent = Answering(PlayedTurn::Answer::kNone);
  players.Play(c.later_turn ? silent : typed);
  players.Play(c.later_turn ? typed : silent);
  // No more games (asked only when somebody won), leave, goodbye.
  pc.TypeWhenAsked(c.right ? "ny " : "y ");
  EXPECT_EQ(PlayGames(), 0) << pc.Dump();
  EXPECT_EQ(players.TurnsLeft(), 0u);
  // Each question was worth 100, and an answer typed early or at the
  // countdown's first polls carries no penalty.
  EXPECT_EQ(ctx.state.scores[0], c.right ? 100 : 0);
}

std::vector<AnswerKeyCase> AllAnswerKeyCases() {
  std::vector<AnswerKeyCase> cases;
  for (const bool later_turn : {false, true}) {
    for (const PlayedTurn::When when :
         {PlayedTurn::When::kPreview, PlayedTurn::When::kCountdown}) {
      for (const bool capital : {false, true}) {
        for (const bool right : {true, false}) {
          cases.push_back({later_turn, when, capital, right});
        }
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerKeyTest,
                         ::testing::ValuesIn(AllAnswerKeyCases()),
                         AnswerKeyCaseName);

TEST_F(RoundLoopTest, ASoundSwitchAtThePromptOutlivesAGameLeftWithEsc) {
  SetUpGame({"Ann"}, 0, SoundMode::kFull);
  players.Play(WithPromptKeys({stroke::kF2, stroke::kEsc}));
  pc.TypeWhenAsked("n");  // a new game
  players.Play(WithPromptKeys({stroke::kEsc}));
  pc.TypeWhenAsked("y ");
  EXPECT_EQ(PlayGames(), 0) << pc.Dump();
  ASSERT_EQ(players.Seen().size(), 2u);
  EXPECT_EQ(players.Seen()[0].sound_status, "Sound ON ");
  EXPECT_EQ(players.Seen()[1].sound_status, "Sound OFF");
}

}  // namespace
}  // namespace zq
