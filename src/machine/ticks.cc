#include "machine/ticks.h"

namespace zq {

void WaitTicks(Machine& m, int16_t ticks) {
  for (int16_t i = 0; i < ticks; ++i) m.pc.WaitForNextTick();
}

uint32_t CalibrateDelay(Machine& m) {
  // Start on a tick boundary, then let one whole tick pass: the delay loop
  // is a sleep here, so its step count per tick is a fixed figure.
  m.pc.WaitForNextTick();
  m.pc.WaitForNextTick();
  return kDelayStepsPerTick;
}

void PauseMicros(Machine& m, int64_t micros) { m.pc.Sleep(micros); }

void BusyWait(Machine& m, uint16_t units, uint32_t calibration) {
  if (units == 0) return;
  const int64_t steps = int64_t{units} * (calibration / 44 + 1);
  const int64_t tick_micros = TickStartMicros(1);
  m.pc.Sleep(steps * tick_micros / kDelayStepsPerTick);
}

}  // namespace zq
