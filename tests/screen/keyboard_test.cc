#include "screen/keyboard.h"
#include "screen/ticks.h"

#include <gtest/gtest.h>

#include "platform/headless.h"

namespace zq {
namespace {

struct KeyCase {
  KeyStroke stroke;
  KeyCode expected;
};

TEST(ReadKeyTest, MapsKeystrokesToKeyCodes) {
  const KeyCase cases[] = {
      {ExtendedKey(scan::kF1), -59}, {ExtendedKey(scan::kShiftF1), -84},
      {ExtendedKey(scan::kAltN), -49}, {{27, 1}, 27},
      {{13, 28}, 13},                  {{'a', 30}, 97},
      {{0, 0}, 0},                     {{130, 0}, 130},
  };
  for (const KeyCase& c : cases) {
    HeadlessPlatform pc;
    Machine m(pc);
    pc.TypeWhenAsked(c.stroke);
    EXPECT_EQ(ReadKey(m), c.expected) << int{c.stroke.scan_code};
  }
}

TEST(ReadKeyTest, DiscardsKeysTypedBeforeTheCall) {
  HeadlessPlatform pc;
  Machine m(pc);
  pc.PushKey({'x', 0});
  pc.PushKey({'y', 0});
  pc.TypeWhenAsked("z");
  EXPECT_EQ(ReadKey(m), 'z');
}

TEST(ReadKeyTest, WaitsForAKeyThatArrivesLater) {
  HeadlessPlatform pc;
  Machine m(pc);
  pc.TypeAtTick(40, {'q', 0});
  EXPECT_EQ(ReadKey(m), 'q');
  EXPECT_EQ(pc.Ticks(), 40u);
}

TEST(ReadKeyTest, AKeyTheScriptNeverGivesFailsAtOnce) {
  HeadlessPlatform pc;
  Machine m(pc);
  EXPECT_THROW(ReadKey(m), HeadlessStall);
}

TEST(CapsLockTest, UnderCapsLockEveryLetterArrivesAsACapital) {
  struct Case {
    bool caps_lock;
    const char* typed;
    const char* arrives;
  };
  const Case cases[] = {
      {false, "azAZ1@[`{", "azAZ1@[`{"},
      {true, "azAZ1@[`{", "AZAZ1@[`{"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    HeadlessPlatform pc;
    Machine m(pc);
    if (c.caps_lock) {
      CapsLockOn(m);
      CapsLockOn(m);  // a second time changes nothing
    }
    pc.TypeWhenAsked(c.typed);
    for (const char* p = c.arrives; *p != '\0'; ++p) {
      EXPECT_EQ(ReadKey(m), *p);
    }
  }
}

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
