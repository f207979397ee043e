#include "machine/ticks.h"

#include <gtest/gtest.h>

#include "testing/headless.h"

namespace zq {
namespace {

TEST(WaitTicksTest, CountsTickBoundaries) {
  struct Case {
    int16_t ticks;
    int64_t start_micros;  // how far into a tick the wait starts
    uint32_t end_tick;
  };
  const Case cases[] = {
      {0, 0, 0}, {-5, 0, 0}, {1, 0, 1}, {18, 0, 18}, {18, 30000, 18},
  };
  for (const Case& c : cases) {
    HeadlessPlatform pc;
    Machine m(pc);
    pc.Advance(c.start_micros);
    const int64_t start = pc.NowMicros();
    WaitTicks(m, c.ticks);
    EXPECT_EQ(pc.Ticks(), c.end_tick) << c.ticks;
    // Lasts between ticks - 1 and ticks tick periods.
    if (c.ticks > 0) {
      const int64_t elapsed = pc.NowMicros() - start;
      EXPECT_GT(elapsed, TickStartMicros(c.ticks - 1) - 1);
      EXPECT_LE(elapsed, TickStartMicros(c.ticks));
    } else {
      EXPECT_EQ(pc.NowMicros(), start);
    }
  }
}

TEST(BusyWaitTest, UnitsAreFortyFourthsOfATick) {
  HeadlessPlatform pc;
  Machine m(pc);
  const uint32_t calibration = CalibrateDelay(m);
  EXPECT_EQ(pc.Ticks(), 2u);  // waited for a boundary, then one whole tick

  int64_t start = pc.NowMicros();
  BusyWait(m, 0, calibration);
  EXPECT_EQ(pc.NowMicros(), start);

  BusyWait(m, 44, calibration);
  const int64_t elapsed = pc.NowMicros() - start;
  EXPECT_NEAR(static_cast<double>(elapsed), 54925.4, 100.0);

  // A calibration of 0 makes each unit a single step.
  start = pc.NowMicros();
  BusyWait(m, 1000, 0);
  EXPECT_LT(pc.NowMicros() - start, 1500);
}

}  // namespace
}  // namespace zq
