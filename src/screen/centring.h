#ifndef ZEMBAQIX_SCREEN_CENTRING_H_
#define ZEMBAQIX_SCREEN_CENTRING_H_

#include <cmath>
#include <string_view>

namespace zq {

// The column where a text of `length` characters starts when centred about
// column `centre`: centre - length / 2, a half going to the even column.
inline int CentredColumn(int centre, int length) {
  return static_cast<int>(std::nearbyint(centre - length / 2.0));
}

// The column where `text` starts when centred on the 80-column screen.
inline int CentredScreenColumn(std::string_view text) {
  return CentredColumn(40, static_cast<int>(text.size()));
}

}  // namespace zq

#endif  // ZEMBAQIX_SCREEN_CENTRING_H_
