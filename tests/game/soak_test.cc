// Ten thousand questions in one run of the game on the headless front end:
// long games and short ones, play again and new games, the order
// reshuffled again and again past its end. Virtual time makes it a matter
// of seconds.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "bank/high_scores.h"
#include "bank/order_file.h"
#include "tests/game/game_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZQ_ASAN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZQ_ASAN_ALLOCATOR 1
#endif
#endif
#ifdef ZQ_ASAN_ALLOCATOR
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace zq {
namespace {

using fixture::PlayedTurn;
using fixture::RoundLoopTest;
using fixture::SeenTurn;

// The bytes the program has allocated and not yet freed.
size_t HeapInUse() {
#ifdef ZQ_ASAN_ALLOCATOR
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

TEST_F(RoundLoopTest, TenThousandQuestionsInOneRun) {
  constexpr int kQuestions = 10000;
  // An odd-sized bank, so the passes of the order never line up with the
  // games, and the last record ends the file.
  constexpr int kBank = 97;
  fixture::PutFile("ZEMBAQIX.ANS", fixture::NumberedAnswerFile(kBank));
  fixture::PutFile("ZEMBAQIX.QUE",
                   fixture::OrderFileBytes(fixture::IdentityOrder(kBank)));
  SetUpGame({"Ann", "Bob", "Cy"}, 0);
  // About a day and a quarter of play: the clock passes midnight.
  pc.SetRunawayLimit(int64_t{3} * 24 * 3600 * 1000000);

  PlayedTurn right;
  PlayedTurn wrong_then_f5;
  wrong_then_f5.answer = PlayedTurn::Answer::kWrong;
  wrong_then_f5.offer_key = ExtendedKey(scan::kF5);
  wrong_then_f5.stop_when_lit = 7;
  PlayedTurn leave;
  leave.prompt_keys = {stroke::kEsc};

  // Games of 1 to 150 questions; each ends with ESC at the turn prompt,
  // then in turn: play again, or not again and a new game at once. After
  // the last one: not again, leave (recorded), goodbye.
  std::vector<int> game_lengths;
  for (int planned = 0, g = 0; planned < kQuestions; ++g) {
    const int length = std::min(1 + (g * 37) % 150, kQuestions - planned);
    game_lengths.push_back(length);
    planned += length;
    if (planned < kQuestions) {
      pc.TypeWhenAsked(g % 2 == 0 ? "y" : "nn");
    } else {
      pc.TypeWhenAsked("ny ");
    }
  }

  // Turns are handed to the players a game at a time, as the last one is
  // asked, so the script itself does not weigh on the heap. Each question
  // is checked against the order on disk as it is asked: a new order
  // starts a pass, and within a pass each record is the one after the
  // last in the order.
  int asked = 0;
  int passes = 0;
  int position = 0;  // of the last record asked in the order, 1-based
  std::string order_bytes;
  std::vector<float> order(kBank);
  size_t next_game = 0;
  int left_in_game = 0;
  auto queue_game = [&] {
    const int length = game_lengths[next_game++];
    for (int q = 0; q < length; ++q) {
      players.Play(q % 7 == 3 ? wrong_then_f5 : right);
    }
    players.Play(leave);
    left_in_game = length;
  };
  size_t heap_after_warm_up = 0;
  players.WatchTurns([&](const SeenTurn& seen) {
    ++asked;
    const std::string now_bytes = fixture::FileBytes("ZEMBAQIX.QUE");
    if (now_bytes != order_bytes) {
      order_bytes = now_bytes;
      ASSERT_TRUE(DecodeQuestionOrder(order_bytes, order));
      ASSERT_TRUE(IsQuestionOrder(order));
      ++passes;
      position = static_cast<int>(
          std::find(order.begin(), order.end(), seen.record) - order.begin());
    } else {
      ++position;
    }
    ASSERT_LT(position, kBank) << "question " << asked;
    ASSERT_EQ(seen.record, order[position]) << "question " << asked;
    if (asked == 1000) heap_after_warm_up = HeapInUse();
    if (--left_in_game == 0 && next_game < game_lengths.size()) queue_game();
  });
  queue_game();

  EXPECT_EQ(PlayGames(), 0) << pc.Dump();
  const size_t heap_at_end = HeapInUse();
  ASSERT_EQ(asked, kQuestions);
  EXPECT_EQ(pc.KeysLeft(), 0u);
  EXPECT_EQ(players.TurnsLeft(), 0u);
  // The order ran out again and again.
  EXPECT_GE(passes, kQuestions / kBank);

  // Memory stays flat: what the first thousand questions left on the heap
  // is all the run ever holds.
  EXPECT_LE(heap_at_end, heap_after_warm_up + 16 * 1024)
      << "after 1000 questions: " << heap_after_warm_up << " bytes, after "
      << kQuestions << ": " << heap_at_end;

  // The last game's scores were recorded.
  EXPECT_GT(ParseHighScoreFile(fixture::FileBytes("ZEMBAQIX.WIN"))[0].score, 0);
}

}  // namespace
}  // namespace zq
