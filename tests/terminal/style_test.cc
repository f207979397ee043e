#include "terminal/style.h"

#include <gtest/gtest.h>

#include "terminal/farewell.h"
#include "terminal/layout.h"
#include "terminal/pausable_clock.h"

namespace zq {
namespace {

struct StyleCase {
  uint8_t attribute;
  ColourDepth depth;
  CellStyle expected;
};

TEST(TerminalStyleTest, AttributesBecomeTerminalStyles) {
  using D = ColourDepth;
  // {foreground, background, bold, blink, reverse, blank}
  const StyleCase cases[] = {
      {0x07, D::kEight, {7, 0, false, false, false, false}},
      // Yellow on blue: brown made bright by bold on eight colours.
      {0x1E, D::kEight, {3, 4, true, false, false, false}},
      {0x1E, D::kSixteen, {11, 4, false, false, false, false}},
      {0x4F, D::kSixteen, {15, 1, false, false, false, false}},
      // Blinking light red on blue.
      {0x9C, D::kEight, {1, 4, true, true, false, false}},
      {0x9C, D::kSixteen, {9, 4, false, true, false, false}},
      {0x30, D::kSixteen, {0, 6, false, false, false, false}},
      // Same colour front and back: nothing to see.
      {0x77, D::kEight, {7, 7, false, false, false, true}},
      {0x19, D::kEight, {4, 4, true, false, false, false}},
      // Monochrome: intensity as bold, dark on light as reverse.
      {0x70, D::kNone, {-1, -1, false, false, true, false}},
      {0x0F, D::kNone, {-1, -1, true, false, false, false}},
      {0x1F, D::kNone, {-1, -1, true, false, false, false}},
      {0x17, D::kNone, {-1, -1, false, false, false, false}},
      {0x78, D::kNone, {-1, -1, true, false, true, false}},
      {0x31, D::kNone, {-1, -1, false, false, true, false}},
      {0x00, D::kNone, {-1, -1, false, false, false, true}},
      {0x8F, D::kNone, {-1, -1, true, true, false, false}},
  };
  for (const StyleCase& c : cases) {
    EXPECT_EQ(StyleOf(c.attribute, c.depth), c.expected)
        << "attribute " << int{c.attribute} << " depth "
        << static_cast<int>(c.depth);
  }
}

TEST(TerminalStyleTest, PcColoursSwapBlueAndRedAgainstAnsi) {
  const int expected[16] = {0, 4,  2,  6,  1, 5,  3,  7,
                            8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColour(pc), expected[pc]);
}

TEST(TerminalStyleTest, SgrSequences) {
  EXPECT_EQ(SgrOf({11, 4, false, true, false, false}), "\x1b[0;5;93;44m");
  EXPECT_EQ(SgrOf({3, 4, true, false, false, false}), "\x1b[0;1;33;44m");
  EXPECT_EQ(SgrOf({-1, -1, true, false, true, false}), "\x1b[0;1;7m");
}

// A page of blanks in attribute 7 with `text` from (row, 0) in `attribute`.
VideoPage PageWith(std::initializer_list<std::pair<int, std::string>> rows,
                   uint8_t attribute = 7) {
  VideoPage page;
  page.fill({' ', 7});
  for (const auto& [row, text] : rows) {
    for (size_t i = 0; i < text.size(); ++i) {
      page[row * kScreenColumns + i] = {static_cast<uint8_t>(text[i]),
                                        attribute};
    }
  }
  return page;
}

TEST(TerminalFarewellTest, LeavesTheRowsAboveTheCursor) {
  const VideoPage page = PageWith({{0, "Thanks"}, {2, "Bye"}, {4, "below"}});
  const std::string sgr = "\x1b[0;37;40m";
  const std::string reset = "\x1b[0m";
  EXPECT_EQ(FarewellText(page, 3, 0, ColourDepth::kEight, 80),
            sgr + "Thanks" + reset + "\r\n\r\n" + sgr + "Bye" + reset + "\r\n");
  // The cursor's own row up to the cursor, then a fresh line.
  EXPECT_EQ(FarewellText(page, 2, 2, ColourDepth::kEight, 80),
            sgr + "Thanks" + reset + "\r\n\r\n" + sgr + "By" + reset + "\r\n");
  EXPECT_EQ(FarewellText(page, 0, 0, ColourDepth::kEight, 80), "");
  // A narrow terminal gets cut rows rather than wrapped ones.
  EXPECT_EQ(FarewellText(page, 1, 0, ColourDepth::kNone, 4),
            "\x1b[0mThan" + reset + "\r\n");
}

TEST(TerminalFarewellTest, KeepsColouredBlanksAndGlyphs) {
  VideoPage page = PageWith({});
  page[0] = {201, 0x1E};  // a box corner
  page[1] = {' ', 0x10};  // a blank on blue is not the terminal's own blank
  EXPECT_EQ(FarewellText(page, 1, 0, ColourDepth::kSixteen, 80),
            "\x1b[0;93;44m\xe2\x95\x94\x1b[0;30;44m \x1b[0m\r\n");
}

TEST(TerminalLayoutTest, CentresThePageWhereItFits) {
  EXPECT_EQ(PageOrigin(25, 80), (TerminalCell{0, 0}));
  EXPECT_EQ(PageOrigin(30, 101), (TerminalCell{2, 10}));
  EXPECT_FALSE(PageOrigin(24, 80).has_value());
  EXPECT_FALSE(PageOrigin(25, 79).has_value());
}

TEST(TerminalLayoutTest, TheMessageNamesBothSizesAndFitsTheWidth) {
  for (int columns : {70, 30, 12, 1}) {
    const auto lines = TooSmallMessage(20, columns);
    std::string all;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), static_cast<size_t>(columns)) << line;
      all += line;
    }
    if (columns >= 12) {
      std::string joined;
      for (const std::string& line : lines) joined += line + " ";
      EXPECT_NE(joined.find("80 x 25"), std::string::npos) << joined;
      EXPECT_NE(joined.find(std::to_string(columns) + " x 20"),
                std::string::npos)
          << joined;
    }
    EXPECT_FALSE(all.empty());
  }
}

TEST(PausableClockTest, StandsStillWhilePausedAndGoesOnWithoutAJump) {
  PausableClock clock;
  EXPECT_EQ(clock.Now(1000), 1000);
  clock.Pause(2000);
  clock.Pause(3000);  // already paused: the first pause counts
  EXPECT_TRUE(clock.Paused());
  EXPECT_EQ(clock.Now(5000), 2000);
  clock.Resume(7000);
  EXPECT_EQ(clock.Now(7000), 2000);
  EXPECT_EQ(clock.Now(8000), 3000);
  clock.Resume(9000);  // not paused: nothing changes
  EXPECT_EQ(clock.Now(9000), 4000);
}

}  // namespace
}  // namespace zq
