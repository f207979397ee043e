#include "tools/screen/screen_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "screen/image.h"

namespace zq::screen_tool {

namespace {

constexpr size_t kFileBytes = kScreenFileHeaderBytes + kScreenImageBytes;

// "FILE: why" for an error about the file as a whole.
ToolError FileError(const std::string& file_name, const std::string& why) {
  return ToolError(file_name + ": " + why);
}

// "FILE: what failed: the system's reason" for the error in errno.
ToolError SystemError(const std::string& file_name, const std::string& what) {
  return FileError(file_name, what + ": " + std::strerror(errno));
}

}  // namespace

std::string EncodeScreenFile(const ScreenFile& screen) {
  std::string bytes = EncodeScreenFileHeader(
      {kScreenFileMarker, screen.segment, screen.offset, kScreenImageBytes});
  for (const VideoCell& cell : screen.cells) {
    bytes += static_cast<char>(cell.character);
    bytes += static_cast<char>(cell.attribute);
  }
  return bytes;
}

ScreenFile DecodeScreenFile(std::string_view bytes,
                            const std::string& file_name) {
  const std::string size_text = std::to_string(bytes.size()) + " bytes";
  if (bytes.size() < kFileBytes) {
    throw FileError(file_name, "file is " + size_text +
                                   ", shorter than a screen file (" +
                                   std::to_string(kFileBytes) + " bytes)");
  }
  const ScreenFileHeader header = DecodeScreenFileHeader(bytes);
  if (header.marker != kScreenFileMarker) {
    char found[8];
    std::snprintf(found, sizeof found, "0x%02X", header.marker);
    throw FileError(file_name, std::string("first byte is ") + found +
                                   ", not the screen file marker 0xFD");
  }
  if (header.length != kScreenImageBytes) {
    throw FileError(file_name, "length field is " +
                                   std::to_string(header.length) + ", not " +
                                   std::to_string(kScreenImageBytes));
  }
  if (bytes.size() > kFileBytes) {
    throw FileError(file_name, "file is " + size_text +
                                   ", longer than a screen file (" +
                                   std::to_string(kFileBytes) + " bytes)");
  }
  ScreenFile screen;
  screen.segment = header.segment;
  screen.offset = header.offset;
  for (int i = 0; i < kScreenCells; ++i) {
    const size_t at = kScreenFileHeaderBytes + 2 * static_cast<size_t>(i);
    screen.cells[i] = {static_cast<uint8_t>(bytes[at]),
                       static_cast<uint8_t>(bytes[at + 1])};
  }
  return screen;
}

std::string ReadWholeFile(const std::string& file_name) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(
      std::fopen(file_name.c_str(), "rb"), &std::fclose);
  if (!file) throw SystemError(file_name, "cannot open");
  std::string content;
  char block[4096];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file.get())) > 0) {
    content.append(block, got);
  }
  if (std::ferror(file.get())) throw SystemError(file_name, "cannot read");
  return content;
}

void WriteFileAtomically(const std::string& file_name,
                         std::string_view content) {
  std::string temp_name = file_name + ".XXXXXX";
  const int fd = mkstemp(temp_name.data());
  if (fd < 0) throw SystemError(file_name, "cannot create a temporary file");
  // mkstemp makes the file private; give it the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  size_t written = 0;
  while (written < content.size()) {
    const ssize_t n =
        write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const ToolError error = SystemError(file_name, "cannot write");
      close(fd);
      unlink(temp_name.c_str());
      throw error;
    }
    written += static_cast<size_t>(n);
  }
  if (close(fd) != 0 || std::rename(temp_name.c_str(), file_name.c_str())) {
    const ToolError error = SystemError(file_name, "cannot write");
    unlink(temp_name.c_str());
    throw error;
  }
}

}  // namespace zq::screen_tool
