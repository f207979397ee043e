#include "terminal/capabilities.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zq {
namespace {

TEST(CapabilitiesTest, PaddingIsTakenOutWhereverItStands) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
      {"\x1b[%i%p1%d;%p2%dH$<5>", "\x1b[%i%p1%d;%p2%dH"},
      {"$<2*/>\x1b[m$<2>\x0f", "\x1b[m\x0f"},
      {"$5 and $", "$5 and $"},    // no padding: dollars stay
      {"\x1b[m$<2", "\x1b[m$<2"},  // never closed: not padding
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithoutPadding(c.text), c.written) << c.text;
  }
}

// A terminal whose strings carry padding, as TERM=vt100's do, and that
// lacks the cursor shapes, the very visible cursor and an alternate screen.
TEST(CapabilitiesTest, EveryStringIsReadOnceWithoutItsPadding) {
  const std::map<std::string, std::string> vt100 = {
      {"cup", "\x1b[%i%p1%d;%p2%dH$<5>"},
      {"cuf", "\x1b[%p1%dC"},
      {"clear", "\x1b[H\x1b[J$<50>"},
      {"sgr0", "\x1b[m\x0f$<2>"},
  };
  const TerminalStrings strings =
      ReadTerminalStrings([&vt100](const char* name) -> std::string {
        const auto it = vt100.find(name);
        return it == vt100.end() ? "" : it->second;
      });
  EXPECT_EQ(strings.cursor_address, "\x1b[%i%p1%d;%p2%dH");
  EXPECT_EQ(strings.cursor_right, "\x1b[%p1%dC");
  EXPECT_EQ(strings.clear_screen, "\x1b[H\x1b[J");
  EXPECT_EQ(strings.plain_text, "\x1b[m\x0f");
  EXPECT_EQ(strings.set_cursor_shape, "");
  EXPECT_EQ(strings.reset_cursor_shape, "");
  EXPECT_EQ(strings.leave_alternate, "");

  // Cursor shapes without a reset of their own; no very visible cursor.
  const TerminalStrings shapes =
      ReadTerminalStrings([](const char* name) -> std::string {
        const std::string n = name;
        if (n == "Ss") return "\x1b[%p1%d q$<1>";
        if (n == "cnorm") return "\x1b[?25h";
        return "";
      });
  EXPECT_EQ(shapes.set_cursor_shape, "\x1b[%p1%d q");
  EXPECT_EQ(shapes.reset_cursor_shape, "\x1b[0 q");
  EXPECT_EQ(shapes.very_visible_cursor, "\x1b[?25h");
}

}  // namespace
}  // namespace zq
