/*
 * Checks ArraySearch in four element types against one table of searches over {5, 3, 8, 3, 1}. The
 * count limits how many elements are examined, the direction picks walking up from the first or
 * down from the last, and the relation picks how the value is compared; -1 means no match.
 */
#include "bank/array_search.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace zq {
namespace {

// One search over the elements {5, 3, 8, 3, 1}, in every element type.
struct Case {
  // Zero or a negative count examines nothing; a count past the five elements stops at their end.
  int16_t count;
  double value;
  int16_t direction;
  int16_t relation;
  int16_t expected;
};

// A downward walk reports how many steps back from the last element the match lies, not its index:
// value 4 at least element 1 matches at once, giving 0. At-most means value <= element, at-least
// value >= element.
const Case kCases[] = {
    {5, 3, kSearchUp, kSearchEqual, 1},
    {5, 3, kSearchDown, kSearchEqual, 1},  // from the last: 1, then 3
    {5, 1, kSearchUp, kSearchEqual, 4},
    {4, 1, kSearchUp, kSearchEqual, -1},  // count stops short of it
    {5, 7, kSearchUp, kSearchEqual, -1},
    {0, 5, kSearchUp, kSearchEqual, -1},  // nothing examined
    {-2, 5, kSearchUp, kSearchEqual, -1},
    {5, 6, kSearchUp, kSearchAtMost, 2},    // 6 <= 8
    {5, 6, kSearchDown, kSearchAtMost, 2},  // from the last: 1, 3, 8
    {5, 4, kSearchUp, kSearchAtLeast, 1},   // 4 >= 3
    {5, 4, kSearchDown, kSearchAtLeast, 0},
    {5, 0, kSearchUp, kSearchAtLeast, -1},
    {5, 8, kSearchUp, 7, 2},              // any positive relation
    {5, 2, 9, -3, 0},                     // any other direction walks down
    {30, 1, kSearchUp, kSearchEqual, 4},  // never beyond the elements
};

template <typename T>
void CheckAllCases() {
  const std::array<T, 5> elements = {5, 3, 8, 3, 1};
  for (const Case& c : kCases) {
    EXPECT_EQ(ArraySearch<T>(elements, c.count, static_cast<T>(c.value),
                             c.direction, c.relation),
              c.expected)
        << c.count << " " << c.value << " " << c.direction << " " << c.relation;
  }
}

TEST(ArraySearchTest, SixteenBitIntegers) { CheckAllCases<int16_t>(); }
TEST(ArraySearchTest, ThirtyTwoBitIntegers) { CheckAllCases<int32_t>(); }
TEST(ArraySearchTest, SingleReals) { CheckAllCases<float>(); }
TEST(ArraySearchTest, DoubleReals) { CheckAllCases<double>(); }

TEST(ArraySearchTest, ComparesNumbersInTheirOwnType) {
  // Neither of ±70000 fits in 16 bits, so finding -70000 at 1 shows the value is compared as
  // int32. NaN equals nothing, itself included, so searching for it gives -1.
  const std::array<int32_t, 2> large = {70000, -70000};
  EXPECT_EQ(ArraySearch<int32_t>(large, 2, -70000, kSearchUp, kSearchEqual), 1);
  const std::array<float, 3> reals = {-1, 2.5f, NAN};
  EXPECT_EQ(ArraySearch<float>(reals, 3, 2.5f, kSearchUp, kSearchEqual), 1);
  EXPECT_EQ(ArraySearch<float>(reals, 3, NAN, kSearchUp, kSearchEqual), -1);
  EXPECT_EQ(ArraySearch<float>(reals, 3, 2.4f, kSearchUp, kSearchAtMost), 1);
}

}  // namespace
}  // namespace zq
