#include "screen/image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "screen/primitives.h"

namespace zq {

namespace {

// The 16-bit little-endian number at `bytes[at]`.
uint16_t Word(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                               static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// Appends `value` as two little-endian bytes.
void AppendWord(uint16_t value, std::string& out) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// Calls `visit(cell_index, buffer_index)` for each cell of the rectangle,
// row by row, left to right, with the packed place of the cell in a buffer;
// stops where the buffer ends.
template <typename Visit>
void WalkRect(Machine& m, int row1, int col1, int row2, int col2, Visit visit) {
  DetectVideo(m);
  const int columns = m.pc.ColumnCount();
  const int buffer_cells = static_cast<int>(ScreenImage{}.cells.size());
  int packed = 0;
  for (int row = row1; row <= row2; ++row) {
    for (int col = col1; col <= col2; ++col) {
      if (packed == buffer_cells) return;
      visit((row - 1) * columns + (col - 1), packed++);
    }
  }
}

// Reads the start of regular file `name` into `bytes`, up to its size, and
// sets `got` to how many bytes were there; "" or the reason it cannot. The
// file is opened without waiting: a FIFO or a device is refused unread.
std::string ReadFileStart(const std::string& name, std::string& bytes,
                          size_t& got) {
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  struct stat info;
  std::string reason;
  if (fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    reason = std::strerror(EISDIR);
  } else if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
  }
  got = 0;
  while (reason.empty() && got < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) reason = std::strerror(errno);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  return reason;
}

}  // namespace

std::string ShortScreenFileMessage(uint64_t size) {
  return "file is " + std::to_string(size) + (size == 1 ? " byte" : " bytes") +
         ", shorter than a screen file (" +
         std::to_string(kScreenFileHeaderBytes + kScreenImageBytes) + " bytes)";
}

ScreenFileHeader DecodeScreenFileHeader(std::string_view bytes) {
  ScreenFileHeader header;
  header.marker = static_cast<uint8_t>(bytes[0]);
  header.segment = Word(bytes, 1);
  header.offset = Word(bytes, 3);
  header.length = Word(bytes, 5);
  return header;
}

std::string EncodeScreenFileHeader(const ScreenFileHeader& header) {
  std::string out(1, static_cast<char>(header.marker));
  AppendWord(header.segment, out);
  AppendWord(header.offset, out);
  AppendWord(header.length, out);
  return out;
}

void LoadScreenImage(const std::string& file_name, ScreenImage& image) {
  const std::string prefix = "cannot load " + file_name + ": ";
  // The header and one screen; anything behind them is ignored.
  std::string bytes(kScreenFileHeaderBytes + kScreenImageBytes, '\0');
  size_t got = 0;
  if (const std::string reason = ReadFileStart(file_name, bytes, got);
      !reason.empty())
    throw ScreenImageError(prefix + reason);
  if (got < static_cast<size_t>(kScreenFileHeaderBytes))
    throw ScreenImageError(prefix + ShortScreenFileMessage(got));
  const ScreenFileHeader header = DecodeScreenFileHeader(bytes);
  // The buffer holds one screen; any other length has no place in it.
  if (header.length != kScreenImageBytes) {
    throw ScreenImageError(prefix + "length field is " +
                           std::to_string(header.length) + ", not " +
                           std::to_string(kScreenImageBytes));
  }
  if (got < bytes.size())
    throw ScreenImageError(prefix + ShortScreenFileMessage(got));
  // Only a complete screen reaches the buffer.
  for (int i = 0; i < kScreenCells; ++i) {
    const size_t at = kScreenFileHeaderBytes + 2 * static_cast<size_t>(i);
    image.cells[i] = {static_cast<uint8_t>(bytes[at]),
                      static_cast<uint8_t>(bytes[at + 1])};
  }
}

void SaveRect(Machine& m, int row1, int col1, int row2, int col2,
              ScreenImage& image) {
  WalkRect(m, row1, col1, row2, col2, [&](int cell, int packed) {
    image.cells[packed] = m.pc.CellAt(cell);
  });
}

void RestoreRect(Machine& m, int row1, int col1, int row2, int col2,
                 const ScreenImage& image) {
  WalkRect(m, row1, col1, row2, col2, [&](int cell, int packed) {
    m.pc.SetCellAt(cell, image.cells[packed]);
  });
}

uint8_t MonoAttribute(uint8_t attribute) {
  constexpr uint8_t kForeground = 0x07;
  constexpr uint8_t kBlinkAndIntensity = 0x88;
  if ((attribute & kForeground) == 0) return attribute;
  return static_cast<uint8_t>((attribute & kBlinkAndIntensity) | kForeground);
}

void MonoConvert(ScreenImage& image, int cell_count) {
  const int count =
      std::clamp(cell_count, 0, static_cast<int>(image.cells.size()));
  for (int i = 0; i < count; ++i) {
    image.cells[i].attribute = MonoAttribute(image.cells[i].attribute);
  }
}

}  // namespace zq
