#include "window/raster.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// A font whose glyph for 'X' has its left half set on every row; every
// other glyph is blank.
PcFont HalfFont() {
  PcFont font;
  font.glyphs['X'].fill(0xF0);
  return font;
}

uint32_t PixelAt(const std::vector<uint32_t>& pixels, int x, int y) {
  return pixels[static_cast<size_t>(y) * kPageWidthPixels + x] & 0xFFFFFF;
}

TEST(PlacePageTest, WholePixelsTakeTheLargestWholeScaleCentred) {
  struct Case {
    int width, height;
    int scale, x, y;
  };
  const Case cases[] = {
      {640, 400, 1, 0, 0},      {1920, 1080, 2, 320, 140},
      {1280, 800, 2, 0, 0},     {1279, 800, 1, 319, 200},
      {1280, 799, 1, 320, 199}, {3840, 2160, 5, 320, 80},
      {700, 450, 1, 30, 25},    {2000, 400, 1, 680, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(PlacePage(c.width, c.height, PageScaling::kWholePixels),
              (PagePlacement{c.x, c.y, 640 * c.scale, 400 * c.scale, c.scale,
                             c.scale}));
    EXPECT_FALSE(
        PlacePage(c.width, c.height, PageScaling::kWholePixels).Smoothed());
  }
}

TEST(PlacePageTest, FourByThreeFillsTheHeightEnlargedPastItsSize) {
  struct Case {
    int width, height;
    PagePlacement expected;  // x, y, width, height, scale_x, scale_y
  };
  const Case cases[] = {
      // The common screens: the whole height, 4:3 wide, centred.
      {1024, 768, {0, 0, 1024, 768, 2, 2}},
      {1366, 768, {171, 0, 1024, 768, 2, 2}},
      {1920, 1080, {240, 0, 1440, 1080, 3, 3}},
      {3840, 2160, {480, 0, 2880, 2160, 5, 6}},
      // Narrower than 4:3: the whole width.
      {1280, 1024, {0, 32, 1280, 960, 2, 3}},
      // Exactly twice the page across and 4:3: enlarged to 1280 x 800,
      // smoothed only in height.
      {1280, 960, {0, 0, 1280, 960, 2, 3}},
      // The smallest window: the page's width, stretched in height.
      {640, 480, {0, 0, 640, 480, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const PagePlacement placement =
        PlacePage(c.width, c.height, PageScaling::kFourByThree);
    EXPECT_EQ(placement, c.expected);
    // The whole-number step never falls short of the board's size.
    EXPECT_GE(640 * placement.scale_x, placement.width);
    EXPECT_GE(400 * placement.scale_y, placement.height);
    EXPECT_TRUE(placement.Smoothed());
  }
}

TEST(EnlargePageTest, EachPixelBecomesABlock) {
  std::vector<uint32_t> page(size_t{kPageWidthPixels} * kPageHeightPixels);
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint32_t>(i);
  std::vector<uint32_t> out;
  EnlargePage(page, 3, 2, out);
  ASSERT_EQ(out.size(), page.size() * 6);
  const size_t width = kPageWidthPixels * 3;
  for (int y : {0, 1, 2, 3, 799}) {
    for (int x : {0, 1, 2, 3, 1919}) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(out[width * y + x],
                page[size_t{kPageWidthPixels} * (y / 2) + x / 3]);
    }
  }
}

TEST(DrawPageTest, ColoursBlinkAndCursor) {
  VideoPage page{};
  page[0] = {'X', 0x1E};          // yellow on blue
  page[1] = {'X', 0x9E};          // the same, blinking
  page[80] = {'X', 0x70 | 0x08};  // dark grey on light grey
  page[81] = {' ', 0x4F};         // white on red, the cursor's cell
  const PcFont font = HalfFont();
  const CursorLook underline{true, 1, 1, true};
  const CursorLook block{true, 1, 1, false};
  std::vector<uint32_t> shown;
  std::vector<uint32_t> hidden;
  DrawPage(page, font, underline, true, shown);
  DrawPage(page, font, underline, false, hidden);
  ASSERT_EQ(shown.size(), size_t{kPageWidthPixels} * kPageHeightPixels);

  // Cell (0, 0): the glyph's left half in the foreground.
  EXPECT_EQ(PixelAt(shown, 0, 0), 0xFFFF55u);
  EXPECT_EQ(PixelAt(shown, 3, 15), 0xFFFF55u);
  EXPECT_EQ(PixelAt(shown, 4, 0), 0x0000AAu);
  // The blinking cell (0, 1) shows its glyph in one phase only.
  EXPECT_EQ(PixelAt(shown, 8, 0), 0xFFFF55u);
  EXPECT_EQ(PixelAt(hidden, 8, 0), 0x0000AAu);
  EXPECT_EQ(PixelAt(hidden, 0, 0), 0xFFFF55u);  // not blinking
  // Cell (1, 0): bright foreground on a dim background.
  EXPECT_EQ(PixelAt(shown, 0, 16), 0x555555u);
  EXPECT_EQ(PixelAt(shown, 7, 31), 0xAAAAAAu);
  // The underline cursor at (1, 1): its two bottom rows in the foreground,
  // and only in the visible phase.
  EXPECT_EQ(PixelAt(shown, 8, 16 + 13), 0xAA0000u);
  EXPECT_EQ(PixelAt(shown, 8, 16 + 14), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(shown, 15, 16 + 15), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(hidden, 8, 16 + 15), 0xAA0000u);
  std::vector<uint32_t> with_block;
  DrawPage(page, font, block, true, with_block);
  EXPECT_EQ(PixelAt(with_block, 8, 16), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(with_block, 15, 16 + 15), 0xFFFFFFu);
}

TEST(DrawPageTest, WhatBlinks) {
  VideoPage page{};
  EXPECT_FALSE(PageBlinks(page, {}));
  EXPECT_TRUE(PageBlinks(page, CursorLook{true, 0, 0, true}));
  page[1999].attribute = 0x80;
  EXPECT_TRUE(PageBlinks(page, {}));
}

}  // namespace
}  // namespace zq
