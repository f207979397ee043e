#ifndef ZEMBAQIX_PC_VIDEO_CELL_H_
#define ZEMBAQIX_PC_VIDEO_CELL_H_

#include <array>
#include <cstdint>

namespace zq {

// One text-mode cell: a code page 437 character and a PC attribute
// (foreground bits 0-3, background bits 4-6, blink bit 7).
struct VideoCell {
  uint8_t character = 0;
  uint8_t attribute = 0;
  bool operator==(const VideoCell&) const = default;
};

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenCells = kScreenRows * kScreenColumns;

// The one display page the game draws on.
using VideoPage = std::array<VideoCell, kScreenCells>;

}  // namespace zq

#endif  // ZEMBAQIX_PC_VIDEO_CELL_H_
