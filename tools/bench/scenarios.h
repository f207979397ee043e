#ifndef ZEMBAQIX_TOOLS_BENCH_SCENARIOS_H_
#define ZEMBAQIX_TOOLS_BENCH_SCENARIOS_H_

#include <cstdint>

namespace zq::bench {

// The programs the measurements run on a pseudo-terminal. Each takes over
// the terminal, does its part, writes a report line to `report_fd` and
// returns its exit status.

// Draws a screen (the text "waiting" in it) and waits at a key read.
int WaitAtKeyRead(int report_fd);

// Waits for a tick boundary, then for `ticks` more one by one; reports the
// real time they took, the latest any wait woke after its tick began and
// the processor time used, in microseconds: "<elapsed> <latest> <cpu>".
int WaitTicks(int report_fd, int ticks);

// Draws a playing screen with two 4-cell labels, waits for a key, gives
// both labels new colours, and ends after one more key.
// The screen shows "labels" once drawn.
int RecolourLabels(int report_fd);

}  // namespace zq::bench

#endif  // ZEMBAQIX_TOOLS_BENCH_SCENARIOS_H_
