/*
 * Checks the conversion between single code-page-437 bytes and Unicode glyphs in both directions,
 * and between whole strings and UTF-8, including the UTF-8 input the conversion must refuse.
 */
#include "pc/cp437.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(Cp437Test, GlyphsOfTheWholeCodePage) {
  struct Case {
    uint8_t code;
    char32_t glyph;
  };
  const Case cases[] = {
      {0, U' '},   {1, U'☺'},   {3, U'♥'},   {127, U'⌂'}, {'A', U'A'},
      {130, U'é'}, {156, U'£'}, {176, U'░'}, {196, U'─'}, {201, U'╔'},
      {219, U'█'}, {225, U'ß'}, {248, U'°'}, {254, U'■'}, {255, U' '},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.code), c.glyph) << int{c.code};
  }
}

TEST(Cp437Test, EveryGlyphFrom1To254MapsBack) {
  // Codes 0 and 255 are left out because the first test expects both to show as a space. A single
  // glyph cannot map back to 0, 255 and the space code all at once.
  for (int code = 1; code < 255; ++code) {
    const auto back =
        UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code)));
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code);
  }
}

TEST(Cp437Test, Utf8RoundTripAndRefusals) {
  EXPECT_EQ(Cp437ToUtf8("\x82t\x82"), "été");
  EXPECT_EQ(Utf8ToCp437("Zoë £5"), std::string("Zo\x89 \x9c"
                                               "5"));
  size_t bad = 0;
  EXPECT_FALSE(Utf8ToCp437("ok€", &bad).has_value());
  // The reported position is 2, where the refused euro sign starts. Bytes and characters both
  // count to 2 here, so this case does not tell which one is counted.
  EXPECT_EQ(bad, 2u);
  EXPECT_FALSE(Utf8ToCp437("\xC3").has_value());       // cut short
  EXPECT_FALSE(Utf8ToCp437("\xC0\xAF").has_value());   // overlong
  EXPECT_FALSE(Utf8ToCp437("tab\there").has_value());  // control character
}

}  // namespace
}  // namespace zq
