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

// Where the page goes in a window of `width` x `height` pixels: scaled by
// the largest whole number that fits (at least 1) and centred.
struct PagePlacement {
  int scale = 1;
  int x = 0;
  int y = 0;
  bool operator==(const PagePlacement&) const = default;
};
PagePlacement PlacePage(int width, int height);

}  // namespace zq

#endif  // ZEMBAQIX_WINDOW_RASTER_H_
