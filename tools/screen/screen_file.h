#ifndef ZEMBAQIX_TOOLS_SCREEN_SCREEN_FILE_H_
#define ZEMBAQIX_TOOLS_SCREEN_SCREEN_FILE_H_

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "pc/video_cell.h"

namespace zq::screen_tool {

// An input the tool cannot use; what() names the file (and the line, for a
// source) and says what is wrong.
class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole content of a screen file: where its data was saved from, and
// the 2000 cells.
struct ScreenFile {
  uint16_t segment = 0xB800;
  uint16_t offset = 0;
  VideoPage cells{};
  bool operator==(const ScreenFile&) const = default;
};

// The bytes of a screen file: header and cells, 4007 bytes.
std::string EncodeScreenFile(const ScreenFile& screen);
// The screen in `bytes`, which must be one whole screen file (marker 0xFD,
// length field 4000, 4007 bytes); errors name `file_name`.
ScreenFile DecodeScreenFile(std::string_view bytes,
                            const std::string& file_name);

// The longest source (or other text) the tool reads.
inline constexpr size_t kMaxTextBytes = size_t{16} << 20;

// The whole content of a file ("-": standard input), read to its end; an
// input longer than `limit` bytes is an error.
std::string ReadWholeFile(const std::string& file_name,
                          size_t limit = kMaxTextBytes);
// The screen in screen file `file_name` ("-": standard input). No more is
// read than a screen file can hold, so an endless input ends in an error.
ScreenFile ReadScreenFile(const std::string& file_name);
// Writes `content` to `file_name` through a temporary file in the same
// folder and a rename, so the file is either whole or untouched.
void WriteFileAtomically(const std::string& file_name,
                         std::string_view content);

}  // namespace zq::screen_tool

#endif  // ZEMBAQIX_TOOLS_SCREEN_SCREEN_FILE_H_
