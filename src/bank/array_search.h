#ifndef ZEMBAQIX_BANK_ARRAY_SEARCH_H_
#define ZEMBAQIX_BANK_ARRAY_SEARCH_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace zq {

// Directions and relations of ArraySearch, by their codes: any direction
// other than 0 walks down, a positive relation is value <= element and a
// negative one value >= element.
inline constexpr int16_t kSearchUp = 0;
inline constexpr int16_t kSearchDown = 1;
inline constexpr int16_t kSearchEqual = 0;
inline constexpr int16_t kSearchAtMost = 1;    // value <= element
inline constexpr int16_t kSearchAtLeast = -1;  // value >= element

// A linear search over numbers of one of the four element types (16-bit
// and 32-bit signed integers, single and double reals), compared
// numerically in that type. Examines at most `count` elements of
// `elements`: from the first one walking up when `direction` is 0, from the
// last one walking down otherwise; never beyond the span. Returns how many
// elements were stepped over before the first that satisfies `relation`
// against `value` (0: the first examined), or -1 when none does or
// `count` is 0 or less.
template <typename T>
int16_t ArraySearch(std::span<const T> elements, int16_t count, T value,
                    int16_t direction, int16_t relation) {
  static_assert(std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> ||
                    std::is_same_v<T, float> || std::is_same_v<T, double>,
                "ArraySearch works on int16_t, int32_t, float or double");
  if (count <= 0) return -1;
  const size_t examined = std::min(static_cast<size_t>(count), elements.size());
  for (size_t i = 0; i < examined; ++i) {
    const T element = direction == kSearchUp
                          ? elements[i]
                          : elements[elements.size() - 1 - i];
    const bool satisfied = relation == kSearchEqual ? element == value
                           : relation > 0           ? value <= element
                                                    : value >= element;
    if (satisfied) return static_cast<int16_t>(i);
  }
  return -1;
}

}  // namespace zq

#endif  // ZEMBAQIX_BANK_ARRAY_SEARCH_H_
