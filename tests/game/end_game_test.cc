#include "game/end_game.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bank/high_scores.h"
#include "help/help_topics.h"
#include "screen/image.h"
#include "tests/game/game_fixture.h"

namespace zq {
namespace {

using fixture::FileBytes;
using fixture::IdentityOrder;
using fixture::OrderFileBytes;
using fixture::RoundLoopTest;
using fixture::SavedPosition;
using fixture::ScreenHas;

// The end of a game of three players, at question position 17.
class EndGameTest : public RoundLoopTest {
 protected:
  EndGameTest() {
    SetUpGame({"Ann", "Jennifer", "Bo"}, 0, SoundMode::kFull);
    ctx.bank.question_pointer = 17;
  }
  void SetScores(std::array<int16_t, 3> scores) {
    for (size_t p = 0; p < scores.size(); ++p) ctx.state.scores[p] = scores[p];
  }
  // Runs EndGame; true when it started a new game.
  bool EndTheGame() {
    try {
      EndGame(ctx);
    } catch (const StartNewGame&) {
      return true;
    }
  }
  int Sounds() const {
    int sounds = 0;
    for (const auto& event : pc.SpeakerLog()) sounds += event.on;
    return sounds;
  }
};

struct WinnerCase {
  const char* label;
  std::array<int16_t, 3> scores;
  const char* winner;  // nullptr: nobody scored
  int name_column;
};

void PrintTo(const WinnerCase& c, std::ostream* out) { *out << c.label; }

class WinnerTest : public EndGameTest,
                   public ::testing::WithParamInterface<WinnerCase> {};

TEST_P(WinnerTest, TheHighestScoreWinsAndTheLowestPlayerAmongEquals) {
  const WinnerCase& c = GetParam();
  SetScores(c.scores);
  // No at both questions: a new game, nothing recorded. Without a winner
  // the first "n" answers the exit question and the second stays unread.
  pc.TypeWhenAsked("nn");
  EXPECT_TRUE(EndTheGame());
  EXPECT_EQ(pc.KeysLeft(), c.winner ? 0u : 1u);

  if (c.winner) {
    std::string top = "╔";
    for (int i = 0; i < 29; ++i) top += "═";
    EXPECT_EQ(pc.ScreenText(10, 25, 31), top + "╗");
    EXPECT_EQ(pc.AttributeAt(10, 25), 30);
    EXPECT_EQ(pc.ScreenText(12, 32, 17), "And the winner is");
    EXPECT_EQ(pc.AttributeAt(12, 32), 30);
    const int length = static_cast<int>(std::strlen(c.winner));
    EXPECT_EQ(pc.ScreenText(13, c.name_column, length), c.winner);
    EXPECT_EQ(pc.ScreenText(13, c.name_column - 1, 1), " ");
    EXPECT_EQ(pc.ScreenText(14, 32, 16), "Play again (Y/N)");
    EXPECT_EQ(pc.AttributeAt(14, 32), 31);
  } else {
    EXPECT_NE(pc.ScreenText(12, 32, 17), "And the winner is");
    EXPECT_NE(pc.AttributeAt(11, 26), 30);
  }
  // The exit box, cut by the blanked rows 21-22 after the "n".
  EXPECT_EQ(pc.ScreenText(19, 25, 1), "╔");
  EXPECT_EQ(pc.AttributeAt(20, 40), 30);
  EXPECT_EQ(pc.ScreenText(21, 19, 40), std::string(40, ' '));
  EXPECT_EQ(pc.AttributeAt(22, 58), 0);
  EXPECT_EQ(pc.ScreenText(23, 25, 1), "╚");

  EXPECT_EQ(ctx.state.new_game_flag, 1);
  EXPECT_FALSE(std::filesystem::exists("ZEMBAQIX.WIN"));
  EXPECT_EQ(SavedPosition(), 10);  // as the fixture wrote it
}

INSTANTIATE_TEST_SUITE_P(
    Scores, WinnerTest,
    ::testing::Values(
        WinnerCase{"TieGoesToPlayer1", {300, 300, 250}, "Ann", 38},
        WinnerCase{"TieGoesToPlayer2", {0, 450, 450}, "Jennifer", 36},
        WinnerCase{"NobodyScored", {0, 0, 0}, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EndGameTest, PlayingAgainRecordsTheScoresAndSavesThePosition) {
  SetScores({300, 0, 0});
  pc.TypeWhenAsked("y");
  const uint32_t start = pc.Ticks();
  EXPECT_TRUE(EndTheGame());
  // The announcement's pause, then the table for about two seconds.
  EXPECT_GE(pc.Ticks() - start, 18u + 36u);
  EXPECT_EQ(pc.ScreenText(1, 29, 22), " High Scores to date. ");
  EXPECT_EQ(pc.ScreenText(2, 30, 3), "Ann");
  HighScoreTable expected;
  expected[0] = {"Ann", 300};
  EXPECT_EQ(FileBytes("ZEMBAQIX.WIN"), FormatHighScoreFile(expected));
  EXPECT_EQ(SavedPosition(), 17);
  EXPECT_EQ(ctx.bank.saved_pointer, 17);
  EXPECT_EQ(ctx.bank.question_pointer, 17);
  EXPECT_EQ(ctx.state.new_game_flag, 1);
}

TEST_F(EndGameTest, AKeyTypedDuringTheAnnouncementAnswersPlayAgain) {
  SetScores({0, 500, 0});
  pc.TypeAtTick(pc.Ticks() + 5, {'y', 0});
  EXPECT_TRUE(EndTheGame());
  EXPECT_EQ(ParseHighScoreFile(FileBytes("ZEMBAQIX.WIN"))[0],
            (HighScoreEntry{"Jennifer", 500}));
}

struct ReshuffleCase {
  int16_t pointer;
  bool reshuffles;
};

void PrintTo(const ReshuffleCase& c, std::ostream* out) {
  *out << "position " << c.pointer;
}

class PlayAgainReshuffleTest
    : public EndGameTest,
      public ::testing::WithParamInterface<ReshuffleCase> {};

TEST_P(PlayAgainReshuffleTest, TheOrderIsReshuffledWhenItRunsLow) {
  ctx.state.sound_mode = SoundMode::kOff;
  ctx.bank.question_pointer = GetParam().pointer;
  SetScores({100, 0, 0});
  pc.TypeWhenAsked("y");
  EXPECT_TRUE(EndTheGame());
  const bool reshuffled = GetParam().reshuffles;
  EXPECT_EQ(ctx.bank.question_pointer, reshuffled ? 1 : GetParam().pointer);
  EXPECT_EQ(SavedPosition(), reshuffled ? 1 : GetParam().pointer);
  EXPECT_EQ(FileBytes("ZEMBAQIX.QUE") == OrderFileBytes(IdentityOrder(100)),
            !reshuffled);
}

// 100 questions: 60 is the last position that plays on without a shuffle.
INSTANTIATE_TEST_SUITE_P(Positions, PlayAgainReshuffleTest,
                         ::testing::Values(ReshuffleCase{60, false},
                                           ReshuffleCase{61, true}));

TEST_F(EndGameTest, EscAtBothQuestionsLeavesThroughTheClosingScreen) {
  SetScores({0, 0, 250});
  pc.TypeWhenAsked(stroke::kEsc);  // play again: no
  pc.TypeWhenAsked(stroke::kEsc);  // exit: yes
  pc.TypeWhenAsked(" ");           // goodbye
  EXPECT_EQ(Run([&] { EndGame(ctx); }), 0);
  EXPECT_EQ(pc.KeysLeft(), 0u);

  // The high scores in rows 1-7 over the grey screen, the closing words.
  EXPECT_EQ(pc.ScreenText(1, 29, 22), " High Scores to date. ");
  EXPECT_EQ(pc.ScreenText(2, 30, 2), "Bo");
  EXPECT_EQ(pc.ScreenText(9, 23, 27), "Thanks for Playing Zembaqix");
  EXPECT_EQ(pc.AttributeAt(9, 23), 0x70);
  EXPECT_EQ(pc.AttributeAt(19, 1), 112);
  EXPECT_EQ(pc.AttributeAt(21, 1), 15);
  EXPECT_EQ(pc.RowText(24), std::string(80, ' '));
  EXPECT_EQ(pc.RowText(25), std::string(80, ' '));
  EXPECT_EQ(pc.CursorRow(), 23);  // row 24, column 1
  EXPECT_EQ(pc.CursorColumn(), 0);
  EXPECT_EQ(SavedPosition(), 17);
  EXPECT_EQ(ParseHighScoreFile(FileBytes("ZEMBAQIX.WIN"))[0],
            (HighScoreEntry{"Bo", 250}));
}

TEST_F(EndGameTest, TheClosingScreensLastLineIsTheFrontEnds) {
  struct Case {
    std::string line;
    int column;
  } cases[] = {
      {"zembaqix --help lists the options.", 23},  // the terminal's default
      {"Alt+Enter fills the screen.", 26},         // 40 - 13.5, to the even 26
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ctx.words.closing_line = c.line;
    pc.TypeWhenAsked(stroke::kEsc);  // play again: no
    pc.TypeWhenAsked(stroke::kEsc);  // exit: yes
    pc.TypeWhenAsked(" ");           // goodbye
    EXPECT_EQ(Run([&] { EndGame(ctx); }), 0);
    EXPECT_EQ(pc.ScreenText(18, c.column, static_cast<int>(c.line.size())),
              c.line);
    EXPECT_EQ(pc.ScreenText(17, 31, 18), "and beat the best!");
  }
}

TEST_F(EndGameTest, ScoresThatCannotBeSavedAreSaidUntilTheProgramEnds) {
  std::filesystem::create_directory("ZEMBAQIX.WIN");
  SetScores({0, 0, 250});
  pc.TypeWhenAsked(stroke::kEsc);  // play again: no
  pc.TypeWhenAsked(stroke::kEsc);  // exit: yes
  pc.TypeWhenAsked(" ");           // goodbye
  EXPECT_EQ(Run([&] { EndGame(ctx); }), 0);

  // Under the table, in its colours, and still there on the closing screen.
  const std::string line = "Scores not saved: ZEMBAQIX.WIN: Is a directory";
  EXPECT_EQ(pc.ScreenText(8, 17, static_cast<int>(line.size())), line);
  EXPECT_EQ(pc.AttributeAt(8, 17), 12);
  EXPECT_EQ(pc.ScreenText(2, 30, 2), "Bo");
  EXPECT_EQ(pc.ScreenText(9, 23, 27), "Thanks for Playing Zembaqix");
  // The position was saved; the one failure waits for standard error.
  EXPECT_EQ(SavedPosition(), 17);
  EXPECT_EQ(
      ctx.file_reports,
      std::vector<std::string>{"could not save ZEMBAQIX.WIN: Is a directory"});
}

TEST_F(EndGameTest, HelpAtEachQuestionThenTheQuestionWaitsAgain) {
  SetScores({100, 0, 0});
  pc.TypeWhenAsked("x");           // ignored, without a cue
  pc.TypeWhenAsked(stroke::kF1);   // play-again help
  pc.TypeWhenAsked(stroke::kEsc);  // closes the help
  pc.TypeWhenAsked("n");
  pc.TypeWhenAsked(stroke::kF1);  // exit help
  pc.TypeWhenAsked(stroke::kEsc);
  pc.TypeWhenAsked("y");
  pc.TypeWhenAsked(" ");
  EXPECT_EQ(Run([&] { EndGame(ctx); }), 0);
  EXPECT_EQ(pc.KeysLeft(), 0u);

  const auto& screens = players.KeyWaitScreens();
  ASSERT_EQ(screens.size(), 3u);  // two help boxes and the closing screen
  EXPECT_TRUE(
      ScreenHas(screens[0], HelpPageFor(help_topic::kPlayAgain).Title()));
  EXPECT_TRUE(
      ScreenHas(screens[1], HelpPageFor(help_topic::kExitToDos).Title()));
  // The cues: the announcement, play again twice, exit twice, leaving.
  EXPECT_EQ(Sounds(), 6);
}

TEST_F(EndGameTest, F2SwitchesTheSoundForTheQuestionsAndTheNextGame) {
  SetScores({0, 0, 0});
  pc.TypeWhenAsked(stroke::kF2);
  pc.TypeWhenAsked("n");
  EXPECT_TRUE(EndTheGame());
  EXPECT_EQ(ctx.state.sound_mode, SoundMode::kOff);
  EXPECT_EQ(Sounds(), 1);  // the cue again after F2 is silent
  EXPECT_EQ(pc.ScreenText(25, 71, 9), "Sound OFF");
  // The next game starts from the turn screen: it shows the new setting.
  RestoreRect(ctx.machine, 1, 1, 25, 80, ctx.turn_screen);
  EXPECT_EQ(pc.ScreenText(25, 71, 9), "Sound OFF");
}

}  // namespace
}  // namespace zq
