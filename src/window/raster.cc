/*
 * Turns the text page into pixels and fits them to the window. DrawPage writes one page-sized
 * pixel buffer from the cells, the font and the cursor. PageBlinks tells whether the blink phase
 * changes anything. PlacePage picks the page's rectangle and whole-number scale in the window, and
 * EnlargePage blows the buffer up by that scale before the renderer's smooth step.
 */
#include "window/raster.h"

#include <algorithm>

namespace zq {

namespace {
// Attribute bit 7 marks blinking, so only bits 4 to 6 pick the background, from the first eight
// colours; kOpaque adds the alpha byte the palette lacks.
constexpr uint8_t kBlinkBit = 0x80;
constexpr uint32_t kOpaque = 0xFF000000;
// Pixel rows of the underline cursor within the 16-row cell.
constexpr int kUnderlineTop = 14;
}  // namespace

void DrawPage(const VideoPage& page, const PcFont& font,
              const CursorLook& cursor, bool blink_visible,
              std::vector<uint32_t>& pixels) {
  // Resized on every call, so the buffer always matches the page; each cell is drawn as 16 rows of
  // 8 pixels.
  pixels.resize(size_t{kPageWidthPixels} * kPageHeightPixels);
  for (int index = 0; index < kScreenCells; ++index) {
    const VideoCell cell = page[index];
    const uint32_t background = kOpaque | kPcPalette[(cell.attribute >> 4) & 7];
    const uint32_t foreground = kOpaque | kPcPalette[cell.attribute & 15];
    const bool hidden = (cell.attribute & kBlinkBit) && !blink_visible;
    const int row = index / kScreenColumns;
    const int column = index % kScreenColumns;
    // The cursor shows only in the visible blink phase, which is why PageBlinks counts a visible
    // cursor as blinking.
    const bool has_cursor = cursor.visible && blink_visible &&
                            cursor.row == row && cursor.column == column;
    const auto& glyph = font.glyphs[cell.character];
    for (int y = 0; y < PcFont::kHeight; ++y) {
      const int top = (row * PcFont::kHeight + y) * kPageWidthPixels;
      uint32_t* out =
          &pixels[static_cast<size_t>(top + column * PcFont::kWidth)];
      // An underline cursor covers rows 14 and 15, a block cursor all 16. Cursor rows are filled
      // solid in the foreground colour, over the glyph and even over a hidden blinking cell.
      const bool cursor_row =
          has_cursor && (!cursor.underline || y >= kUnderlineTop);
      const uint8_t bits = cursor_row ? 0xFF : hidden ? 0 : glyph[y];
      for (int x = 0; x < PcFont::kWidth; ++x) {
        // Bit 7 is pixel 0: glyph row 0x81 lights the leftmost and rightmost pixels.
        out[x] = (bits & (0x80 >> x)) ? foreground : background;
      }
    }
  }
}

bool PageBlinks(const VideoPage& page, const CursorLook& cursor) {
  return cursor.visible ||
         std::any_of(page.begin(), page.end(), [](const VideoCell& cell) {
           return (cell.attribute & kBlinkBit) != 0;
         });
}

PagePlacement PlacePage(int width, int height, PageScaling scaling) {
  PagePlacement placement;
  if (scaling == PageScaling::kWholePixels) {
    // A 1920 x 1080 window fits min(3, 2) = 2, giving a 1280 x 800 page at x 320, y 140.
    const int scale = std::max(
        1, std::min(width / kPageWidthPixels, height / kPageHeightPixels));
    placement.width = kPageWidthPixels * scale;
    placement.height = kPageHeightPixels * scale;
    placement.scale_x = scale;
    placement.scale_y = scale;
  } else {
    // The whole height, unless the window is narrower than 4:3.
    placement.height = std::max(1, std::min(height, width * 3 / 4));
    // The 4:3 width from the height, rounded: height 1080 gives 1440. The scales round up so the
    // enlarged texture is at least that large (1440 / 640 and 1080 / 400 both give 3), and the
    // renderer shrinks it smoothly.
    placement.width = std::max(1, (placement.height * 4 + 1) / 3);
    placement.scale_x = std::max(
        1, (placement.width + kPageWidthPixels - 1) / kPageWidthPixels);
    placement.scale_y = std::max(
        1, (placement.height + kPageHeightPixels - 1) / kPageHeightPixels);
  }
  placement.x = (width - placement.width) / 2;
  placement.y = (height - placement.height) / 2;
  return placement;
}

void EnlargePage(const std::vector<uint32_t>& pixels, int scale_x, int scale_y,
                 std::vector<uint32_t>& out) {
  const size_t out_width = size_t{kPageWidthPixels} * scale_x;
  out.resize(out_width * kPageHeightPixels * scale_y);
  // Each page row fills the first of its scale_y output rows pixel by pixel, and that row is then
  // copied into the rest, so a scale of 1 copies nothing.
  for (int y = 0; y < kPageHeightPixels; ++y) {
    const uint32_t* in = &pixels[size_t{kPageWidthPixels} * y];
    uint32_t* row = &out[out_width * y * scale_y];
    for (int x = 0; x < kPageWidthPixels; ++x) {
      std::fill_n(row + static_cast<size_t>(x) * scale_x, scale_x, in[x]);
    }
    for (int copy = 1; copy < scale_y; ++copy)
      std::copy_n(row, out_width, row + out_width * copy);
  }
}

}  // namespace zq
