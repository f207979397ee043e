#include "pc/platform.h"

#include <gtest/gtest.h>

#include <optional>

#include "pc/key_stroke.h"
#include "testing/headless.h"

namespace zq {
namespace {

// The BIOS keyboard buffer holds 15 keystrokes: what is typed beyond them
// is lost, and the keys taken come out in typing order.
TEST(KeyboardBufferTest, HoldsFifteenKeystrokesAndLosesWhatComesAfter) {
  HeadlessPlatform pc;
  for (char c = 'a'; c <= 'q'; ++c) {  // 17 keys
    pc.PushKey({static_cast<uint8_t>(c), 0});
  }
  for (char c = 'a'; c <= 'o'; ++c) {
    const std::optional<KeyStroke> key = pc.TakeKey();
    ASSERT_TRUE(key.has_value()) << c;
    EXPECT_EQ(key->character, c);
  }
  EXPECT_FALSE(pc.TakeKey().has_value());
  // Room again once a key is taken.
  pc.PushKey({'r', 0});
  EXPECT_EQ(pc.TakeKey(), (KeyStroke{'r', 0}));
}

}  // namespace
}  // namespace zq
