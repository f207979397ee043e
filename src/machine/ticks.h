#ifndef ZEMBAQIX_MACHINE_TICKS_H_
#define ZEMBAQIX_MACHINE_TICKS_H_

#include <cstdint>

#include "machine/machine.h"

namespace zq {

// The waits the game counts in clock ticks (about 18.2 a second).

// Waits for `ticks` tick boundaries (nothing for 0 or less): between
// ticks - 1 and ticks tick periods.
void WaitTicks(Machine& m, int16_t ticks);

// Measures one full tick and returns how many steps of the delay loop it
// holds; BusyWait takes units of 1/44 of that.
uint32_t CalibrateDelay(Machine& m);

// Waits `units` units of calibration / 44 + 1 delay steps each (one unit is
// about 1/44 of a tick with a calibration from CalibrateDelay).
void BusyWait(Machine& m, uint16_t units, uint32_t calibration);

// Sleeps for `micros` microseconds, a short pause of a drawing loop: the
// screen is brought up to date at most once a frame meanwhile.
void PauseMicros(Machine& m, int64_t micros);

// The number of delay steps CalibrateDelay reports for one tick.
inline constexpr uint32_t kDelayStepsPerTick = 44000;

}  // namespace zq

#endif  // ZEMBAQIX_MACHINE_TICKS_H_
