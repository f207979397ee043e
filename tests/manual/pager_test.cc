/*
 * Exercises the text pager used to show the manual. `ManualLines` splits the raw text into lines
 * that fit the screen, `ScrollTop` and `LeavesPager` turn a key into a new top line or an exit,
 * and `PositionText` builds the status text. `RunPager` joins these on a headless screen: row 1 is
 * the title bar, rows 2 to 24 hold 23 text lines, and row 25 is the key bar. `ShowManualInPlace`
 * and `RunManualInPlace` wrap the pager so that the screen, cursor and colours are put back
 * afterwards, and only the manual program's own name is handled this way.
 */
#include "manual/pager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "manual/manual_text.h"
#include "testing/headless.h"

namespace zq::doc {
namespace {

using key::kDown;
using key::kEnd;
using key::kHome;
using key::kPageDown;
using key::kPageUp;
using key::kUp;

TEST(ManualLinesTest, SplitsExpandsConvertsAndWraps) {
  // This is 91 cells, more than the 78-cell text width, so it must wrap; the blank where it breaks
  // is dropped from both lines.
  const std::string long_words =
      std::string(70, 'a') + " " + std::string(20, 'b');  // 91 cells
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  // Tab stops fall every 8 columns, so "ab\tc" pads from column 2 to column 8. Each multi-byte
  // UTF-8 sequence becomes a single byte, turning 9 input bytes into 6, while a lone 0xB3 is not a
  // valid UTF-8 start and passes through unchanged.
  const Case cases[] = {
      {"empty", "", {}},
      {"line feeds", "a\nb", {"a", "b"}},
      {"a final line end adds no line", "a\n", {"a"}},
      {"blank lines stay", "a\n\nb\n", {"a", "", "b"}},
      {"carriage returns go", "a\r\nb\r\n", {"a", "b"}},
      {"tabs to the next stop of 8", "\tx\nab\tc", {"        x", "ab      c"}},
      {"UTF-8 becomes code page 437",
       "caf\xC3\xA9 \xE2\x94\x80",
       {"caf\x82 \xC4"}},
      {"bytes that are not UTF-8 are kept", "\xB3 \xC4", {"\xB3 \xC4"}},
      {"wrapped at the last blank that fits",
       long_words,
       {std::string(70, 'a'), std::string(20, 'b')}},
      {"cut when there is no blank",
       std::string(80, 'x'),
       {std::string(78, 'x'), "xx"}},
      {"exactly the width stays whole",
       std::string(78, 'y'),
       {std::string(78, 'y')}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ManualLines(c.text), c.lines) << c.name;
  }
}

TEST(PagerKeysTest, ScrollStaysWithinTheText) {
  struct Case {
    KeyCode key;
    int top;
    int line_count;
    int expected;
  };
  // One page is 23 lines and the top can go no higher than line_count - 23. For 100 lines that is
  // 77, so PageDown from 70 gives 77 instead of 93, and PageUp from 30 gives 7. When there are 23
  // lines or fewer the limit is 0. A space pages down, and a key with no meaning leaves the top
  // where it was.
  const Case cases[] = {
      {kDown, 0, 100, 1},  {kDown, 77, 100, 77},    {kUp, 5, 100, 4},
      {kUp, 0, 100, 0},    {kPageDown, 0, 100, 23}, {kPageDown, 70, 100, 77},
      {' ', 0, 100, 23},   {kPageUp, 30, 100, 7},   {kPageUp, 10, 100, 0},
      {kHome, 50, 100, 0}, {kEnd, 0, 100, 77},      {'x', 12, 100, 12},
      {kDown, 0, 10, 0},   {kEnd, 0, 10, 0},        {kPageDown, 0, 23, 0},
      {kDown, 0, 24, 1},   {kEnd, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScrollTop(c.key, c.top, c.line_count), c.expected)
        << c.key << " from " << c.top << " of " << c.line_count;
  }
}

TEST(PagerKeysTest, EscAndQLeave) {
  EXPECT_TRUE(LeavesPager(27));
  EXPECT_TRUE(LeavesPager('q'));
  EXPECT_TRUE(LeavesPager('Q'));
  EXPECT_FALSE(LeavesPager(' '));
  EXPECT_FALSE(LeavesPager(kEnd));
  // A negative code is an extended key, and -16 carries q's scan code 16, so it must not be taken
  // as the letter.
  EXPECT_FALSE(LeavesPager(-16));  // Alt+Q is not Q
}

TEST(PagerKeysTest, PositionText) {
  EXPECT_EQ(PositionText(0, 240), "lines 1-23 of 240");
  EXPECT_EQ(PositionText(217, 240), "lines 218-240 of 240");
  EXPECT_EQ(PositionText(0, 10), "lines 1-10 of 10");
  EXPECT_EQ(PositionText(0, 0), "no lines");
}

// Lines "line 1" ... "line n".
std::vector<std::string> NumberedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

std::string Trimmed(std::string text) {
  // If the text is all blanks, find_last_not_of returns npos, npos + 1 wraps round to 0, and the
  // whole string is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(RunPagerTest, FollowsTheKeysAndShowsWhereItIs) {
  struct Case {
    std::vector<KeyStroke> keys;  // before the key that leaves
    std::string first_line;
    std::string position;
  };
  const Case cases[] = {
      {{}, "line 1", "lines 1-23 of 100"},
      {{ExtendedKey(scan::kPageDown), ExtendedKey(scan::kDown)},
       "line 25",
       "lines 25-47 of 100"},
      {{ExtendedKey(scan::kEnd)}, "line 78", "lines 78-100 of 100"},
      {{ExtendedKey(scan::kEnd), ExtendedKey(scan::kPageUp),
        ExtendedKey(scan::kUp)},
       "line 54",
       "lines 54-76 of 100"},
      {{ExtendedKey(scan::kEnd), ExtendedKey(scan::kHome), {'x', 45}},
       "line 1",
       "lines 1-23 of 100"},
  };
  // Every case is run twice, once ending with Esc and once ending with q, and the key that leaves
  // must be the last key read.
  for (KeyStroke leave : {stroke::kEsc, KeyStroke{'q', 16}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.position);
      HeadlessPlatform pc;
      Machine m(pc);
      for (KeyStroke k : c.keys) pc.TypeWhenAsked(k);
      pc.TypeWhenAsked(leave);
      RunPager(m, NumberedLines(100));
      EXPECT_EQ(pc.KeysLeft(), 0u);
      // The text area starts on row 2 after a one-cell margin, which is why a blank comes before
      // each line.
      EXPECT_EQ(Trimmed(pc.RowText(2)), " " + c.first_line);
      EXPECT_EQ(pc.ScreenText(1, 1, 16), " Zembaqix manual");
      const std::string title = Trimmed(pc.RowText(1));
      EXPECT_EQ(title.substr(title.size() - c.position.size()), c.position);
      EXPECT_EQ(pc.ScreenText(25, 1, 8), " ↑↓ line");
      EXPECT_FALSE(pc.CursorVisible());
    }
  }
}

TEST(RunPagerTest, ClearsRowsPastTheEndAndColoursTheParts) {
  for (bool monochrome : {false, true}) {
    SCOPED_TRACE(monochrome);
    HeadlessPlatform pc(monochrome);
    Machine m(pc);
    // Every cell starts as '#' in a bright attribute, so any row the pager fails to clear or
    // recolour shows up.
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 0; column < kScreenColumns; ++column) {
        pc.SetCell(row - 1, column, {'#', 0x4F});
      }
    }
    pc.TypeWhenAsked("q");
    RunPager(m, {"HOW TO PLAY", "Press a key.", "", "-----"});
    EXPECT_EQ(Trimmed(pc.RowText(2)), " HOW TO PLAY");
    EXPECT_EQ(Trimmed(pc.RowText(3)), " Press a key.");
    EXPECT_EQ(Trimmed(pc.RowText(4)), "");
    EXPECT_EQ(Trimmed(pc.RowText(5)), " -----");
    for (int row = 6; row <= 24; ++row) {
      EXPECT_EQ(Trimmed(pc.RowText(row)), "") << row;
    }
    const uint8_t bar = monochrome ? 0x70 : 0x30;
    const uint8_t text = monochrome ? 0x07 : 0x17;
    const uint8_t heading = monochrome ? 0x0F : 0x1E;
    // The bar attribute covers both ends of the title and key rows. Rows 2 and 5 take the heading
    // attribute, while the plain sentence, the blank line and the margin take the text attribute.
    EXPECT_EQ(pc.AttributeAt(1, 1), bar);
    EXPECT_EQ(pc.AttributeAt(1, 80), bar);
    EXPECT_EQ(pc.AttributeAt(25, 80), bar);
    EXPECT_EQ(pc.AttributeAt(2, 1), text);  // the margin
    EXPECT_EQ(pc.AttributeAt(2, 2), heading);
    EXPECT_EQ(pc.AttributeAt(3, 2), text);
    EXPECT_EQ(pc.AttributeAt(4, 2), text);
    EXPECT_EQ(pc.AttributeAt(5, 2), heading);
    EXPECT_EQ(pc.AttributeAt(24, 80), text);
  }
}

TEST(ShowManualInPlaceTest, PagesTheManualThenPutsTheScreenBack) {
  HeadlessPlatform pc;
  Machine m(pc);
  // The screen, cursor position, cursor shape, cursor visibility and print colours are all set to
  // non-default values, so that each one has to be restored rather than merely reset.
  for (int i = 0; i < kScreenCells; ++i) {
    pc.SetCellAt(i, {static_cast<uint8_t>('A' + i % 26), 0x1E});
  }
  pc.SetCursor(7, 30);
  pc.SetCursorShape(0, 7);
  pc.SetCursorVisible(true);
  m.print_foreground = 14;
  m.print_background = 1;
  const VideoPage before = pc.Page();
  // The pager reads both keys: the manual was up until Esc.
  pc.TypeWhenAsked(ExtendedKey(scan::kEnd));
  pc.TypeWhenAsked(stroke::kEsc);
  ShowManualInPlace(m);
  EXPECT_EQ(pc.KeysLeft(), 0u);
  EXPECT_EQ(pc.Page(), before);
  EXPECT_EQ(pc.CursorRow(), 7);
  EXPECT_EQ(pc.CursorColumn(), 30);
  EXPECT_EQ(pc.CursorStart(), 0);
  EXPECT_TRUE(pc.CursorVisible());
  EXPECT_EQ(m.print_foreground, 14);
  EXPECT_EQ(m.print_background, 1);
}

TEST(ShowManualInPlaceTest, OnlyTheManualProgramIsTakenOn) {
  HeadlessPlatform pc;
  // Only the first two calls read keys, one "q" each. A different program, or a name that merely
  // begins with "zembadoc", gets nullopt instead of running the pager.
  pc.TypeWhenAsked("qq");
  EXPECT_EQ(RunManualInPlace(pc, "/usr/bin/zembadoc"), 0);
  EXPECT_EQ(RunManualInPlace(pc, "zembadoc"), 0);
  EXPECT_EQ(pc.KeysLeft(), 0u);
  EXPECT_EQ(RunManualInPlace(pc, "/usr/bin/less"), std::nullopt);
  EXPECT_EQ(RunManualInPlace(pc, "zembadoc-old"), std::nullopt);
}

// The manual as kept in the repository.
std::string ManualSource() {
  // Reading in binary mode keeps any carriage returns, which would then fail the printable-byte
  // check below.
  std::ifstream in(ZQ_MANUAL_SOURCE, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ManualTextTest, IsTheRepositoryTextInPlainShortLines) {
  const std::string source = ManualSource();
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(ManualText(), source);
  std::istringstream lines(source);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    EXPECT_LE(line.size(), static_cast<size_t>(kTextWidth))
        << "line " << number;
    // Only printable ASCII is allowed, so the source needs none of ManualLines' tab, CR or UTF-8
    // conversions, and no line may end in a blank.
    for (char c : line) {
      EXPECT_TRUE(c >= ' ' && c <= '~')
          << "line " << number << " has byte " << int{static_cast<uint8_t>(c)};
    }
    EXPECT_TRUE(line.empty() || line.back() != ' ') << "line " << number;
  }
  // Because a final line end adds no line, this newline does not create an empty last page line.
  EXPECT_EQ(source.back(), '\n');
}

}  // namespace
}  // namespace zq::doc
