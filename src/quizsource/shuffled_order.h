#ifndef ZEMBAQIX_QUIZSOURCE_SHUFFLED_ORDER_H_
#define ZEMBAQIX_QUIZSOURCE_SHUFFLED_ORDER_H_

#include <cstdint>
#include <random>
#include <vector>

namespace zq {

// A whole number from 0 to `bound` - 1 drawn evenly from `generator`, the
// same on every platform (std::uniform_int_distribution may differ).
uint32_t DrawBelow(std::mt19937& generator, uint32_t bound);

// The record numbers 1 to `count` in an order drawn from `seed` by a
// Fisher-Yates shuffle: the same seed gives the same order everywhere, and
// seed 0 gives 1, 2, 3, ... as they are.
std::vector<float> ShuffledOrder(int count, uint32_t seed);

}  // namespace zq

#endif  // ZEMBAQIX_QUIZSOURCE_SHUFFLED_ORDER_H_
