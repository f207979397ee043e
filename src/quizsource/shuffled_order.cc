#include "quizsource/shuffled_order.h"

#include <utility>

namespace zq {

uint32_t DrawBelow(std::mt19937& generator, uint32_t bound) {
  // Draws at or above the last whole multiple of `bound` would favour the
  // small numbers; they are drawn again.
  const uint64_t range = uint64_t{1} << 32;
  const uint64_t limit = range - range % bound;
  uint64_t draw = 0;
  do {
    draw = generator();
  } while (draw >= limit);
  return static_cast<uint32_t>(draw % bound);
}

std::vector<float> ShuffledOrder(int count, uint32_t seed) {
  std::vector<float> order;
  for (int i = 1; i <= count; ++i) order.push_back(static_cast<float>(i));
  if (seed == 0) return order;
  std::mt19937 generator(seed);
  for (size_t i = order.size(); i > 1; --i) {
    const uint32_t j = DrawBelow(generator, static_cast<uint32_t>(i));
    std::swap(order[i - 1], order[j]);
  }
  return order;
}

}  // namespace zq
