#ifndef ZEMBAQIX_PC_LOCAL_TIME_H_
#define ZEMBAQIX_PC_LOCAL_TIME_H_

#include <cstdint>

namespace zq {

// The local time of day in whole seconds since midnight (0-86399), as the
// front ends that run on a real clock report it.
uint32_t LocalSecondsSinceMidnight();

}  // namespace zq

#endif  // ZEMBAQIX_PC_LOCAL_TIME_H_
