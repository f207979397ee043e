#ifndef ZEMBAQIX_SCREEN_IMAGE_H_
#define ZEMBAQIX_SCREEN_IMAGE_H_

#include <array>
#include <stdexcept>
#include <string>

#include "platform/video_cell.h"
#include "screen/machine.h"

namespace zq {

// A screen-image buffer: room for one whole screen (2000 cells) and one
// spare cell, zero-filled. Saved rectangles are packed from cell 0 on.
struct ScreenImage {
  std::array<VideoCell, kScreenCells + 1> cells{};
};

// A screen-image file that cannot be used: missing, short, or not one
// screen long. what() names the file and the reason.
class ScreenImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Fills `image` from a screen-image file (7-byte header, 4000 bytes).
// Throws ScreenImageError and leaves `image` untouched when the file cannot
// be used.
void LoadScreenImage(const std::string& file_name, ScreenImage& image);
// Copies the rectangle from the screen into `image`, packed row by row.
void SaveRect(Machine& m, int row1, int col1, int row2, int col2,
              ScreenImage& image);
// Copies the packed rectangle from `image` back to the screen.
void RestoreRect(Machine& m, int row1, int col1, int row2, int col2,
                 const ScreenImage& image);
// Turns the colours of the first `cell_count` cells into monochrome ones.
void MonoConvert(ScreenImage& image, int cell_count);

}  // namespace zq

#endif  // ZEMBAQIX_SCREEN_IMAGE_H_
