#include "quizsource/shuffled_order.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zq {
namespace {

TEST(ShuffledOrderTest, SeedZeroKeepsTheSourceOrder) {
  const std::vector<float> expected = {1, 2, 3, 4, 5};
  EXPECT_EQ(ShuffledOrder(5, 0), expected);
}

TEST(ShuffledOrderTest, ASeedGivesOnePermutationEverywhere) {
  for (uint32_t seed : {1u, 42u, 4000000000u}) {
    const std::vector<float> order = ShuffledOrder(600, seed);
    EXPECT_EQ(order, ShuffledOrder(600, seed));
    std::vector<float> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, ShuffledOrder(600, 0)) << seed;
    EXPECT_NE(order, sorted) << seed;
  }
  EXPECT_NE(ShuffledOrder(600, 1), ShuffledOrder(600, 2));
  // Pinned (worked out apart from this code from the standard generator):
  // a change here changes every bank built with --seed 7.
  const std::vector<float> pinned = ShuffledOrder(8, 7);
  EXPECT_EQ(pinned, (std::vector<float>{3, 5, 1, 4, 6, 2, 7, 8}));
}

TEST(ShuffledOrderTest, DrawsCoverTheRangeEvenly) {
  std::mt19937 generator(5);
  std::vector<int> counts(6, 0);
  for (int i = 0; i < 60000; ++i) ++counts[DrawBelow(generator, 6)];
  for (int count : counts) EXPECT_NEAR(count, 10000, 500);
}

}  // namespace
}  // namespace zq
