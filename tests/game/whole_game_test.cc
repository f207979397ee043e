#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bank/high_scores.h"
#include "bank/order_file.h"
#include "game/play_game.h"
#include "game/startup.h"
#include "tests/game/game_fixture.h"

namespace zq {
namespace {

using fixture::FileBytes;
using fixture::PlayedTurn;
using fixture::RoundLoopTest;
using fixture::SavedPosition;
using fixture::SeenTurn;

TEST_F(RoundLoopTest, TwoPlayersTwoRoundsThenAnotherGameThenLeave) {
  pc.TypeWhenAsked(" ");  // the opening screen
  pc.TypeWhenAsked("n");  // no sound
  pc.TypeWhenAsked("2");
  pc.TypeWhenAsked("Ann\r");
  pc.TypeWhenAsked("Bob\r");

  PlayedTurn ann_high;  // stopped on slot 18: 1000 points
  ann_high.stop_when_lit = 18;
  PlayedTurn bob_wrong;
  bob_wrong.answer = PlayedTurn::Answer::kWrong;
  bob_wrong.offer_key = stroke::kF5;
  PlayedTurn bob_silent;
  bob_silent.answer = PlayedTurn::Answer::kNone;
  PlayedTurn leave;
  leave.prompt_keys = {stroke::kEsc};
  players.Play(ann_high);
  players.Play(bob_wrong);
  players.Play(PlayedTurn{});  // Ann: 100
  players.Play(bob_silent);
  pc.TypeWhenAsked("y");  // play again
  players.Play(leave);    // nobody has scored: the exit question
  pc.TypeWhenAsked("y ");

  EXPECT_EQ(Run([&] {
              StartProgram(ctx, "Q:2");
              RunGames(ctx);
            }),
            0)
      << pc.Dump();
  EXPECT_EQ(pc.KeysLeft(), 0u);
  EXPECT_EQ(players.TurnsLeft(), 0u);

  const std::vector<SeenTurn>& seen = players.Seen();
  ASSERT_EQ(seen.size(), 5u);
  const char* names[] = {"Ann", "Bob", "Ann", "Bob", "Ann"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(seen[i].prompt,
              std::string(names[i]) + ", hit any key to start spinner.");
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(seen[i].record, 10 + i);
    EXPECT_EQ(seen[i].round, i < 2 ? "Round  1" : "Round  2");
  }
  EXPECT_EQ(seen[2].prompt_score_row.substr(0, 6), " 1,000");
  EXPECT_EQ(seen[3].prompt_score_row.substr(0, 6), " 1,100");
  // The new game starts with a blank score line and no round shown.
  EXPECT_EQ(seen[4].prompt_score_row, std::string(38, ' '));
  EXPECT_EQ(seen[4].prompt_round, std::string(9, ' '));
  // F5 after Bob's miss showed him the answer to record 11.
  EXPECT_TRUE(players.KeyWaitShowed(7, 20, "The correct answer is:"));
  EXPECT_TRUE(players.KeyWaitShowed(8, 20, "D. Answer D11"));

  HighScoreTable expected;
  expected[0] = {"Ann", 1100};
  EXPECT_EQ(FileBytes("ZEMBAQIX.WIN"), FormatHighScoreFile(expected));
  EXPECT_EQ(SavedPosition(), 14);
  EXPECT_EQ(pc.ScreenText(9, 23, 27), "Thanks for Playing Zembaqix");
  EXPECT_EQ(pc.ScreenText(2, 30, 3), "Ann");
  EXPECT_EQ(pc.ScreenText(2, 45, 6), " 1,100");
}

TEST_F(RoundLoopTest, GameAfterGameTheStackStaysWhereItWas) {
  constexpr int kGames = 200;
  SetUpGame({"Ann"}, 0);
  PlayedTurn leave;
  leave.prompt_keys = {stroke::kEsc};
  for (int g = 0; g < kGames; ++g) {
    players.Play(PlayedTurn{});
    players.Play(leave);
    pc.TypeWhenAsked("nn");  // not again, and do not leave either
  }
  players.Play(leave);
  pc.TypeWhenAsked("y ");
  EXPECT_EQ(PlayGames(), 0) << pc.Dump();

  const std::vector<SeenTurn>& seen = players.Seen();
  ASSERT_EQ(seen.size(), 2u * kGames + 1);
  for (int g = 0; g < kGames; ++g) {
    ASSERT_EQ(seen[2 * g].stack_depth, seen[0].stack_depth) << "game " << g;
    ASSERT_EQ(seen[2 * g].round, "Round  1") << "game " << g;
    // Each game went on in the order where the last one stopped.
    if (g < 91) {
      ASSERT_EQ(seen[2 * g].record, 10 + g) << "game " << g;
    }
  }
  // No game was recorded: leaving recorded only the last one, which had no
  // points.
  for (const HighScoreEntry& entry :
       ParseHighScoreFile(FileBytes("ZEMBAQIX.WIN"))) {
    EXPECT_EQ(entry, HighScoreEntry{});
  }
  // The position ran past the 100 questions twice: the order was
  // reshuffled and started again at 1 in turns 92 and 192. Leaving saved
  // the position after turn 200.
  EXPECT_EQ(SavedPosition(), 10);
  std::vector<float> order(100);
  ASSERT_TRUE(DecodeQuestionOrder(FileBytes("ZEMBAQIX.QUE"), order));
  EXPECT_TRUE(IsQuestionOrder(order));
  EXPECT_NE(FileBytes("ZEMBAQIX.QUE"),
            fixture::OrderFileBytes(fixture::IdentityOrder(100)));
}

}  // namespace
}  // namespace zq
