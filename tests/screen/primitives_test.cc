/*
 * Tests the primitives that write straight into video memory through a Machine. DetectVideo learns
 * the display kind once and stores it in m.video, and PeekByte reads emulated memory. DrawBox,
 * FillRect, PrintAt and PrintAtCursor write cells at 1-based rows and columns without moving the
 * cursor or changing the print colour. The fixture fills the screen with kSentinel so that every
 * written cell stands out, and At turns game coordinates into the platform's 0-based ones.
 */
#include "screen/primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screen/format_number.h"
#include "screen/image.h"
#include "testing/headless.h"

namespace zq {
namespace {

// A sentinel cell that no drawing operation writes by itself.
constexpr VideoCell kSentinel{'.', 0x42};

// A headless platform that counts how often the display is asked about.
class CountingPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  bool MonochromeDisplay() const override {
    // MonochromeDisplay is const, so the count lives in a mutable field.
    ++questions;
    return HeadlessPlatform::MonochromeDisplay();
  }
  mutable int questions = 0;
};

class PrimitivesTest : public ::testing::Test {
 protected:
  PrimitivesTest() {
    for (int i = 0; i < kScreenCells; ++i) pc.SetCellAt(i, kSentinel);
  }
  VideoCell At(int row, int col) const { return pc.Cell(row - 1, col - 1); }

  HeadlessPlatform pc;
  Machine m{pc};
};

TEST(DetectVideoTest, AnswersTheDisplayKindOnceAndKeepsIt) {
  for (bool mono : {false, true}) {
    CountingPlatform pc(mono);
    Machine m(pc);
    const int16_t expected = mono ? kDisplayMonochrome : kDisplayVgaColour;
    EXPECT_EQ(DetectVideo(m), expected);
    // The segment follows the display kind: 0xB000 for monochrome, 0xB800 for colour.
    EXPECT_EQ(m.video.video_segment, mono ? 0xB000 : 0xB800);
    // Switching the display afterwards changes nothing, because later calls answer from the stored
    // kind without asking the platform again.
    pc.SetMonochrome(!mono);
    for (int call = 0; call < 4; ++call) EXPECT_EQ(DetectVideo(m), expected);
    EXPECT_EQ(pc.questions, 1);
  }
}

TEST(PeekByteTest, ControllerByteTellsMonochromeFromColour) {
  struct Case {
    bool mono;
    uint16_t segment, offset;
    uint8_t expected;
  };
  // Segment 0x40, offset 0x63 is linear address 0x400 + 0x63 = 1123, the same byte as 0:1123, and
  // it reads differently on monochrome and colour displays. The next byte and the start of video
  // memory read 0.
  const Case cases[] = {
      {true, 0, 1123, 180},    {false, 0, 1123, 0xD4},
      {true, 0x40, 0x63, 180}, {false, 0x40, 0x63, 0xD4},
      {true, 0, 1124, 0},      {false, 0xB800, 0, 0},
  };
  for (const Case& c : cases) {
    HeadlessPlatform pc(c.mono);
    Machine m(pc);
    EXPECT_EQ(PeekByte(m, c.segment, c.offset), c.expected)
        << c.mono << " " << c.segment << ":" << c.offset;
  }
}

// Every writing operation identifies the display first and leaves the
// cursor and the print colour alone.
TEST(WritingOperationsTest, IdentifyTheDisplayAndKeepCursorAndColour) {
  ScreenImage image;
  const std::pair<const char*, std::function<void(Machine&)>> ops[] = {
      {"DrawBox", [](Machine& m) { DrawBox(m, 2, 2, 6, 20, 1, 30); }},
      {"FillRect", [](Machine& m) { FillRect(m, 1, 1, 25, 80, 7); }},
      {"PrintAt", [](Machine& m) { PrintAt(m, "Hello", 25, 78, 14); }},
      {"PrintAtCursor", [](Machine& m) { PrintAtCursor(m, "Hello", 14); }},
      {"FormatNumberAt",
       [](Machine& m) {
         FormatNumberAt(m, " 1250", "##,###", 14, 14, -1, 21, 5);
       }},
      {"SaveRect", [&](Machine& m) { SaveRect(m, 1, 1, 25, 80, image); }},
      {"RestoreRect", [&](Machine& m) { RestoreRect(m, 1, 1, 25, 80, image); }},
  };
  for (const auto& [name, op] : ops) {
    HeadlessPlatform pc(true);
    Machine m(pc);
    // The platform cursor is 0-based and must be where it was after the operation.
    pc.SetCursor(12, 33);
    m.print_foreground = 14;
    m.print_background = 1;
    op(m);
    // Each operation has set the display kind, which shows that it identified the display first.
    EXPECT_EQ(m.video.display_class, kDisplayMonochrome) << name;
    EXPECT_EQ(pc.CursorRow(), 12) << name;
    EXPECT_EQ(pc.CursorColumn(), 33) << name;
    EXPECT_EQ(m.print_foreground, 14) << name;
    EXPECT_EQ(m.print_background, 1) << name;
  }
}

struct BoxCase {
  int row1, col1, row2, col2, style, attribute;
  // horizontal, vertical, top-left, top-right, bottom-left, bottom-right
  uint8_t chars[6];
};

TEST_F(PrimitivesTest, DrawBoxDrawsOnlyTheFrame) {
  // Styles 1 to 4 pick a line set. Any other style uses its low byte as the character for the
  // whole frame, so 258 acts as 2, 0x1C4 draws 0xC4 everywhere, and 0, 5 and 219 draw themselves.
  const BoxCase cases[] = {
      {1, 17, 7, 63, 2, 30, {205, 186, 201, 187, 200, 188}},
      {3, 3, 5, 5, 1, 7, {196, 179, 218, 191, 192, 217}},
      {10, 1, 25, 80, 3, 0x1F, {205, 179, 213, 184, 212, 190}},
      {2, 40, 9, 42, 4, 0x70, {196, 186, 214, 183, 211, 189}},
      {4, 10, 8, 30, 219, 14, {219, 219, 219, 219, 219, 219}},
      {4, 10, 8, 30, 258, 14, {205, 186, 201, 187, 200, 188}},
      {4, 10, 8, 30, 0, 14, {0, 0, 0, 0, 0, 0}},
      {4, 10, 8, 30, 5, 14, {5, 5, 5, 5, 5, 5}},
      {4, 10, 8, 30, 0x1C4, 14, {0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0xC4}},
  };
  for (const BoxCase& c : cases) {
    for (int i = 0; i < kScreenCells; ++i) pc.SetCellAt(i, kSentinel);
    DrawBox(m, c.row1, c.col1, c.row2, c.col2, c.style, c.attribute);
    const auto a = static_cast<uint8_t>(c.attribute);
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenColumns; ++col) {
        const bool top = row == c.row1, bottom = row == c.row2;
        const bool left = col == c.col1, right = col == c.col2;
        const bool inside_rows = row >= c.row1 && row <= c.row2;
        const bool inside_cols = col >= c.col1 && col <= c.col2;
        VideoCell expected = kSentinel;
        // Corners win over edges, edges count only within the box's span, and the inside keeps the
        // sentinel.
        if (top && left)
          expected = {c.chars[2], a};
        else if (top && right)
          expected = {c.chars[3], a};
        else if (bottom && left)
          expected = {c.chars[4], a};
        else if (bottom && right)
          expected = {c.chars[5], a};
        else if ((top || bottom) && inside_cols)
          expected = {c.chars[0], a};
        else if ((left || right) && inside_rows)
          expected = {c.chars[1], a};
        ASSERT_EQ(At(row, col), expected)
            << "style " << c.style << " at " << row << "," << col << "\n"
            << pc.Dump();
      }
    }
  }
}

TEST_F(PrimitivesTest, DrawBoxWithAttribute255KeepsTheColours) {
  // kKeepAttribute writes the frame characters and leaves each cell's colour as it was.
  DrawBox(m, 2, 2, 4, 6, 1, kKeepAttribute);
  EXPECT_EQ(At(2, 2), (VideoCell{218, kSentinel.attribute}));
  EXPECT_EQ(At(3, 6), (VideoCell{179, kSentinel.attribute}));
  EXPECT_EQ(At(4, 4), (VideoCell{196, kSentinel.attribute}));
  EXPECT_EQ(At(3, 4), kSentinel);
}

TEST_F(PrimitivesTest, FillRectBlanksTheRectangleOnly) {
  FillRect(m, 3, 5, 4, 7, 0x1E);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenColumns; ++col) {
      const bool inside = row >= 3 && row <= 4 && col >= 5 && col <= 7;
      const VideoCell expected = inside ? VideoCell{32, 0x1E} : kSentinel;
      ASSERT_EQ(At(row, col), expected) << row << "," << col;
    }
  }
}

TEST_F(PrimitivesTest, FillRectWholeScreenAndWithAttribute255) {
  for (int i = 0; i < kScreenCells; ++i) {
    pc.SetCellAt(
        i, {static_cast<uint8_t>('a' + i % 26), static_cast<uint8_t>(i % 256)});
  }
  // With the keep attribute, every cell becomes a space but keeps its own attribute, i % 256.
  FillRect(m, 1, 1, 25, 80, kKeepAttribute);
  for (int i = 0; i < kScreenCells; ++i) {
    ASSERT_EQ(pc.CellAt(i), (VideoCell{32, static_cast<uint8_t>(i % 256)}))
        << i;
  }
  FillRect(m, 1, 1, 25, 80, 7);
  for (int i = 0; i < kScreenCells; ++i) {
    ASSERT_EQ(pc.CellAt(i), (VideoCell{32, 7})) << i;
  }
}

TEST_F(PrimitivesTest, PrintAtStoresTextAndRunsOnToTheNextRow) {
  // From column 75, A to F fill columns 75 to 80, and G to J continue at row 4, column 1.
  PrintAt(m, "ABCDEFGHIJ", 3, 75, 0x1E);
  EXPECT_EQ(pc.ScreenText(3, 74, 7), ".ABCDEF");
  EXPECT_EQ(pc.ScreenText(4, 1, 5), "GHIJ.");
  EXPECT_EQ(At(3, 75).attribute, 0x1E);
  EXPECT_EQ(At(4, 4).attribute, 0x1E);
  EXPECT_EQ(At(4, 5), kSentinel);
}

TEST_F(PrimitivesTest, PrintAtOfEmptyTextChangesNothing) {
  PrintAt(m, "", 10, 10, 14);
  for (int i = 0; i < kScreenCells; ++i) ASSERT_EQ(pc.CellAt(i), kSentinel);
}

TEST_F(PrimitivesTest, PrintAtWithAttribute255WritesCharactersOnly) {
  // The std::string length makes the NUL byte a character that gets written, not an end of text.
  PrintAt(m, std::string("\xC9\x00z", 3), 5, 1, kKeepAttribute);
  EXPECT_EQ(At(5, 1), (VideoCell{0xC9, kSentinel.attribute}));
  EXPECT_EQ(At(5, 2), (VideoCell{0, kSentinel.attribute}));
  EXPECT_EQ(At(5, 3), (VideoCell{'z', kSentinel.attribute}));
}

TEST_F(PrimitivesTest, PrintAtPastTheLastCellIsDropped) {
  // Z would fall past row 25, column 80, so it is dropped instead of wrapping to the first cell.
  PrintAt(m, "XYZ", 25, 79, 7);
  EXPECT_EQ(pc.ScreenText(25, 79, 2), "XY");
  EXPECT_EQ(pc.CellAt(0), kSentinel);
}

TEST_F(PrimitivesTest, PrintAtCursorStoresAtTheCursorWithoutMovingIt) {
  pc.SetCursor(6, 78);  // row 7, column 79 as the game counts
  // The text starts at row 7, column 79, wraps after Ye and takes the given attribute, while the
  // cursor stays put.
  PrintAtCursor(m, "Yes", 0x4F);
  EXPECT_EQ(pc.ScreenText(7, 79, 2), "Ye");
  EXPECT_EQ(pc.ScreenText(8, 1, 1), "s");
  EXPECT_EQ(At(8, 1).attribute, 0x4F);
  EXPECT_EQ(pc.CursorRow(), 6);
  EXPECT_EQ(pc.CursorColumn(), 78);
}

TEST_F(PrimitivesTest, PrintAtCursorDrawsOnlyOnTheOnePageThereIs) {
  pc.SetCursor(0, 0);
  // The fourth argument names a page: page 1 draws nothing, and page 0 draws.
  PrintAtCursor(m, "P", 7, 1);
  EXPECT_EQ(At(1, 1), kSentinel);
  PrintAtCursor(m, "Q", 7, 0);
  EXPECT_EQ(At(1, 1), (VideoCell{'Q', 7}));
}

}  // namespace
}  // namespace zq
