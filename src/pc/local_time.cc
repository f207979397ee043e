/*
 * Reads the system clock and turns it into the local time of day.
 */
#include "pc/local_time.h"

#include <time.h>

namespace zq {

namespace {
constexpr uint32_t kSecondsPerDay = 86400;
}  // namespace

uint32_t LocalSecondsSinceMidnight() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  // A leap second at 23:59:60 sums to 86400, which wraps to 0.
  return static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 +
                               local.tm_sec) %
         kSecondsPerDay;
}

}  // namespace zq
