/*
 * Tests the console layer over a HeadlessPlatform. A Machine keeps a 1-based cursor and a print
 * colour: SetCursor and SetColour set them, and PrintText, PrintInteger and ClearScreen use them.
 * KeyPoll takes typed keys off the platform one per call, and FormatUsing is checked on its own.
 */
#include "screen/console.h"

#include <gtest/gtest.h>

#include "testing/headless.h"

namespace zq {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  HeadlessPlatform pc;
  Machine m{pc};
};

TEST_F(ConsoleTest, ClearScreenBlanksInThePrintColourAndHomesTheCursor) {
  SetCursor(m, 10, 10);
  SetColour(m, 14, 1);
  ClearScreen(m);
  EXPECT_EQ(CursorRow(m), 1);
  EXPECT_EQ(CursorColumn(m), 1);
  // Every cell becomes a space in 0x1E: foreground 14 on background 1, with the background in the
  // high four bits.
  for (int i = 0; i < kScreenCells; ++i) {
    ASSERT_EQ(pc.CellAt(i), (VideoCell{32, 0x1E})) << i;
  }
}

TEST_F(ConsoleTest, PrintColourGivesTheAttribute) {
  struct Case {
    int fg, bg;
    uint8_t attribute;
  };
  // A foreground from 16 up sets the blink bit and drops 16, so 31 on 0 is 0x80 | 0x0F = 0x8F, and
  // 16 on 1 is 0x80 | 0x10 = 0x90.
  const Case cases[] = {
      {31, 0, 0x8F}, {14, 5, 0x5E}, {7, 0, 0x07}, {0, 7, 0x70}, {16, 1, 0x90}};
  for (const Case& c : cases) {
    SetColour(m, c.fg, c.bg);
    SetCursor(m, 1, 1);
    PrintText(m, "X", false);
    EXPECT_EQ(pc.AttributeAt(1, 1), c.attribute) << c.fg << "," << c.bg;
  }
}

// A colour chosen by name prints in the attribute Attr gives for it, and
// that is the byte the numbered colours give.
TEST_F(ConsoleTest, NamedColoursGiveTheNumberedAttribute) {
  struct Case {
    PcColour fg, bg;
    bool blink;
    uint8_t attribute;
  };
  const Case cases[] = {
      {PcColour::kWhite, PcColour::kBlack, true, 0x8F},
      {PcColour::kYellow, PcColour::kMagenta, false, 0x5E},
      {PcColour::kBlack, PcColour::kLightGrey, false, 0x70},
      {PcColour::kBlack, PcColour::kBlue, true, 0x90},
      // A light background has no bit of its own: it prints dark.
      {PcColour::kWhite, PcColour::kLightBlue, false, 0x1F},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Attr(c.fg, c.bg, c.blink), c.attribute);
    SetColour(m, c.fg, c.bg, c.blink);
    SetCursor(m, 1, 1);
    PrintText(m, "X", false);
    EXPECT_EQ(pc.AttributeAt(1, 1), c.attribute)
        << static_cast<int>(c.fg) << "," << static_cast<int>(c.bg);
  }
}

// A polled key compares as the key a read gives: an extended key by its
// negated scan code, so an extended key with scan code 27 is not ESC.
TEST_F(ConsoleTest, PolledKeysHaveTheKeyCodesOfReadKeys) {
  struct Case {
    KeyStroke typed;
    KeyCode code;
  };
  const Case cases[] = {{{'y', 21}, 'y'},
                        {stroke::kEsc, key::kEsc},
                        {ExtendedKey(scan::kF1), key::kF1},
                        {ExtendedKey(scan::kF2), key::kF2},
                        {ExtendedKey(27), -27},
                        {{0xE9, 0}, 0xE9}};
  for (const Case& c : cases) {
    pc.PushKey(c.typed);
    EXPECT_EQ(PolledKeyCode(KeyPoll(m)), c.code) << c.code;
  }
  // All six pushed keys have been polled, so the queue is empty now.
  EXPECT_EQ(PolledKeyCode(KeyPoll(m)), key::kNone);
}

TEST_F(ConsoleTest, SetCursorKeepsACoordinateLeftOut) {
  SetCursor(m, 5, 9);
  // A 0 row or column leaves that coordinate as it was.
  SetCursor(m, 0, 20);
  EXPECT_EQ(CursorRow(m), 5);
  EXPECT_EQ(CursorColumn(m), 20);
  SetCursor(m, 7, 0);
  EXPECT_EQ(CursorRow(m), 7);
  EXPECT_EQ(CursorColumn(m), 20);
}

TEST_F(ConsoleTest, PrintTextMovesTheCursorAndWraps) {
  SetCursor(m, 3, 78);
  // From column 78, a, b and c fill columns 78 to 80, and d wraps to row 4, column 1, which leaves
  // the cursor at column 2.
  PrintText(m, "abcd", false);
  EXPECT_EQ(pc.ScreenText(3, 78, 3), "abc");
  EXPECT_EQ(pc.ScreenText(4, 1, 1), "d");
  EXPECT_EQ(CursorRow(m), 4);
  EXPECT_EQ(CursorColumn(m), 2);
  // Empty text with a line end only moves the cursor to the start of the next row.
  PrintText(m, "", true);
  EXPECT_EQ(CursorRow(m), 5);
  EXPECT_EQ(CursorColumn(m), 1);
}

TEST_F(ConsoleTest, ALineEndOnTheLastRowScrollsUp) {
  SetCursor(m, 25, 1);
  // On row 25 the line end scrolls the screen up one row, so the text moves to row 24 and the
  // cursor stays on row 25.
  PrintText(m, "bottom", true);
  EXPECT_EQ(pc.ScreenText(24, 1, 6), "bottom");
  EXPECT_EQ(CursorRow(m), 25);
}

TEST_F(ConsoleTest, PrintIntegerHasASignPositionAndATrailingBlank) {
  SetCursor(m, 1, 1);
  PrintInteger(m, 750, false);
  PrintInteger(m, -5, false);
  // Each number prints as a sign position (a blank or -), its digits and one blank: 750 gives '
  // 750 ' and -5 gives '-5 '.
  EXPECT_EQ(pc.ScreenText(1, 1, 8), " 750 -5 ");
}

TEST(FormatUsingTest, RightAlignsAndGroups) {
  struct Case {
    const char* pattern;
    double n;
    const char* text;
  };
  // A number too wide for the pattern is printed whole, not cut (1234 through ###). 12.5 rounds
  // up, and grouping goes on past the pattern (123456 gives 123,456).
  const Case cases[] = {
      {"###", 7, "  7"},
      {"##,###", 1500, " 1,500"},
      {"##,###", 300, "   300"},
      {"##,###", 0, "     0"},
      {"##,###", 123456, "123,456"},
      {"###", 12.5, " 13"},
      {"###", 1234, "1234"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatUsing(c.pattern, c.n), c.text) << c.pattern << " " << c.n;
  }
}

TEST_F(ConsoleTest, KeyPollKeepsTypeAheadInOrder) {
  EXPECT_EQ(KeyPoll(m), "");
  pc.PushKey({'a', 0});
  pc.PushKey(ExtendedKey(scan::kF1));
  EXPECT_EQ(KeyPoll(m), "a");
  // An extended key polls as two characters: NUL, then its scan code.
  EXPECT_EQ(KeyPoll(m), std::string("\0\x3b", 2));
  EXPECT_EQ(KeyPoll(m), "");
}

}  // namespace
}  // namespace zq
