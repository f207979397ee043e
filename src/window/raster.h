#ifndef ZEMBAQIX_WINDOW_RASTER_H_
#define ZEMBAQIX_WINDOW_RASTER_H_

#include <array>
#include <cstdint>
#include <vector>

#include "pc/video_cell.h"
#include "window/pc_font.h"

namespace zq {

// The page as pixels: 80 x 25 cells of the 8 x 16 font.
inline constexpr int kPageWidthPixels = kScreenColumns * PcFont::kWidth;
inline constexpr int kPageHeightPixels = kScreenRows * PcFont::kHeight;

// The 16 PC colours as 0xRRGGBB, in attribute order.
inline constexpr std::array<uint32_t, 16> kPcPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The cursor as the window shows it.
struct CursorLook {
  bool visible = false;
  int row = 0;
  int column = 0;
  bool underline = true;  // else a block over the whole cell
  bool operator==(const CursorLook&) const = default;
};

// Draws `page` with `font` into `pixels` (kPageWidthPixels x
// kPageHeightPixels, 0xFFRRGGBB row by row). In the blink phase where
// blinking things are hidden (`blink_visible` false), cells with the blink
// bit show only their background and the cursor is not drawn; the cursor
// takes its cell's foreground colour.
void DrawPage(const VideoPage& page, const PcFont& font,
              const CursorLook& cursor, bool blink_visible,
              std::vector<uint32_t>& pixels);

// Whether anything on `page` or the cursor changes with the blink phase.
bool PageBlinks(const VideoPage& page, const CursorLook& cursor);

// How the page is enlarged to fill the window.
enum class PageScaling {
  // In the 4:3 shape of the monitors the page was drawn for, as large as
  // the window holds: enlarged by whole numbers to at least that size,
  // then smoothly down to it, so that glyph edges stay one pixel sharp.
  kFourByThree,
  // Square pixels: the largest whole number that fits, black around it.
  kWholePixels,
};

// Where the page goes in a window of `width` x `height` pixels, centred on
// black: its rectangle there, and the whole-number enlargement of its
// pixels (each at least 1) before the smooth step to that rectangle (none
// when the enlarged page is already that size).
struct PagePlacement {
  int x = 0;
  int y = 0;
  int width = kPageWidthPixels;
  int height = kPageHeightPixels;
  int scale_x = 1;
  int scale_y = 1;
  // Whether the enlarged page still needs the smooth step.
  bool Smoothed() const {
    return width != kPageWidthPixels * scale_x ||
           height != kPageHeightPixels * scale_y;
  }
  bool operator==(const PagePlacement&) const = default;
};
PagePlacement PlacePage(int width, int height, PageScaling scaling);

// Enlarges the page's `pixels` (kPageWidthPixels x kPageHeightPixels) by
// whole numbers into `out`: each pixel a `scale_x` x `scale_y` block.
void EnlargePage(const std::vector<uint32_t>& pixels, int scale_x, int scale_y,
                 std::vector<uint32_t>& out);

}  // namespace zq

#endif  // ZEMBAQIX_WINDOW_RASTER_H_
