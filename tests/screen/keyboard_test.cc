/*
 * Tests ReadKey and CapsLockOn over a scripted HeadlessPlatform. ReadKey throws away keys typed
 * before it is called and waits for the next one. It returns that key's character, or the negated
 * scan code for an extended key.
 */
#include "screen/keyboard.h"

#include <gtest/gtest.h>

#include "testing/headless.h"

namespace zq {
namespace {

struct KeyCase {
  KeyStroke stroke;
  KeyCode expected;
};

TEST(ReadKeyTest, MapsKeystrokesToKeyCodes) {
  // An extended key gives minus its scan code, so F1 gives -59, while an ordinary character above
  // 127 stays positive.
  const KeyCase cases[] = {
      {ExtendedKey(scan::kF1), -59},
      {ExtendedKey(scan::kShiftF1), -84},
      {ExtendedKey(scan::kAltN), -49},
      {stroke::kEsc, 27},
      {stroke::kEnter, 13},
      {{'a', 30}, 97},
      {{0, 0}, 0},
      {{130, 0}, 130},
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
  // Waiting advances the platform clock to the tick at which the key arrives.
  EXPECT_EQ(pc.Ticks(), 40u);
}

TEST(ReadKeyTest, AKeyTheScriptNeverGivesFailsAtOnce) {
  HeadlessPlatform pc;
  Machine m(pc);
  // With no key scripted, the platform throws HeadlessStall instead of waiting forever.
  EXPECT_THROW(ReadKey(m), HeadlessStall);
}

TEST(CapsLockTest, UnderCapsLockEveryLetterArrivesAsACapital) {
  struct Case {
    bool caps_lock;
    const char* typed;
    const char* arrives;
  };
  // Caps lock raises only a to z; digits and the punctuation just outside the letter ranges pass
  // unchanged.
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

}  // namespace
}  // namespace zq
