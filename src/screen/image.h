#ifndef ZEMBAQIX_SCREEN_IMAGE_H_
#define ZEMBAQIX_SCREEN_IMAGE_H_

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "machine/machine.h"
#include "pc/video_cell.h"

namespace zq {

// A screen-image buffer: room for one whole screen (2000 cells) and one
// spare cell, zero-filled. Saved rectangles are packed from cell 0 on.
struct ScreenImage {
  std::array<VideoCell, kScreenCells + 1> cells{};
};

// A screen-image file: a 7-byte header (marker, the segment and offset the
// data was saved from, the data length; numbers little-endian) and then the
// cells as (character, attribute) byte pairs.
inline constexpr uint8_t kScreenFileMarker = 0xFD;
inline constexpr int kScreenFileHeaderBytes = 7;
inline constexpr int kScreenImageBytes = kScreenCells * 2;

struct ScreenFileHeader {
  uint8_t marker = kScreenFileMarker;
  uint16_t segment = 0xB800;
  uint16_t offset = 0;
  uint16_t length = kScreenImageBytes;
};

// The header fields of the first kScreenFileHeaderBytes bytes of `bytes`.
ScreenFileHeader DecodeScreenFileHeader(std::string_view bytes);
// The kScreenFileHeaderBytes bytes of `header`.
std::string EncodeScreenFileHeader(const ScreenFileHeader& header);

// What is wrong with a screen-image file of `size` bytes, too short to
// hold a screen: "file is 2003 bytes, shorter than a screen file (4007
// bytes)".
std::string ShortScreenFileMessage(uint64_t size);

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
// The monochrome form of one attribute: any coloured foreground becomes
// white on black (blink and intensity kept); a black foreground stays as it
// is, background included.
uint8_t MonoAttribute(uint8_t attribute);
// Turns the colours of the first `cell_count` cells into monochrome ones.
void MonoConvert(ScreenImage& image, int cell_count);

}  // namespace zq

#endif  // ZEMBAQIX_SCREEN_IMAGE_H_
