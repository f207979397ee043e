/*
 * Converts screen files between their bytes and a ScreenFile, reads inputs with a size cap, and
 * writes output through a temporary file and a rename. DecodeScreenFile checks the size, then the
 * marker, then the length field, then excess length, so a wrong file reports its earliest fault.
 * ReadScreenFile reads at most one byte past a screen file and reuses DecodeScreenFile on the
 * first kFileBytes, so header faults win over length faults. Every error is a ToolError that
 * starts with the file name.
 */
#include "tools/screen/screen_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "screen/image.h"
#include "tools/common/input_file.h"

namespace zq::screen_tool {

namespace {

// Every screen file has exactly this size, header plus image.
constexpr size_t kFileBytes = kScreenFileHeaderBytes + kScreenImageBytes;

// "FILE: why" for an error about the file as a whole.
ToolError FileError(const std::string& file_name, const std::string& why) {
  return ToolError(file_name + ": " + why);
}

// "FILE: what failed: the system's reason" for the error in errno.
ToolError SystemError(const std::string& file_name, const std::string& what) {
  // errno is read here, so callers must build this error before any other call that may change
  // errno.
  return FileError(file_name, what + ": " + std::strerror(errno));
}

}  // namespace

std::string EncodeScreenFile(const ScreenFile& screen) {
  // The header carries the marker and the image length; the cells follow it in order, two bytes
  // each: the character, then the attribute.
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
  // The size is checked first so that the header is only decoded from an input long enough to hold
  // it.
  if (bytes.size() < kFileBytes)
    throw FileError(file_name, ShortScreenFileMessage(bytes.size()));
  const ScreenFileHeader header = DecodeScreenFileHeader(bytes);
  if (header.marker != kScreenFileMarker) {
    char found[8];
    // "0x" plus two hex digits plus the NUL fills 5 of the 8 bytes.
    std::snprintf(found, sizeof found, "0x%02X", header.marker);
    throw FileError(file_name, std::string("first byte is ") + found +
                                   ", not the screen file marker 0xFD");
  }
  if (header.length != kScreenImageBytes) {
    throw FileError(file_name, "length field is " +
                                   std::to_string(header.length) + ", not " +
                                   std::to_string(kScreenImageBytes));
  }
  // This check comes after the header checks, so a long file with a bad marker reports the marker.
  if (bytes.size() > kFileBytes) {
    throw FileError(file_name, "file is " + std::to_string(bytes.size()) +
                                   " bytes, longer than a screen file (" +
                                   std::to_string(kFileBytes) + " bytes)");
  }
  ScreenFile screen;
  screen.segment = header.segment;
  screen.offset = header.offset;
  for (int i = 0; i < kScreenCells; ++i) {
    // Cell i starts 2 * i bytes after the header; cell 1, for example, is at header size + 2.
    const size_t at = kScreenFileHeaderBytes + 2 * static_cast<size_t>(i);
    screen.cells[i] = {static_cast<uint8_t>(bytes[at]),
                       static_cast<uint8_t>(bytes[at + 1])};
  }
  return screen;
}

std::string ReadWholeFile(const std::string& file_name, size_t limit) {
  std::string error;
  const auto input = ReadInput(file_name, limit, error);
  // The error text comes from ReadInput; the message is prefixed with the input's display name.
  if (!input) throw FileError(InputName(file_name), error);
  if (input->cut) {
    throw FileError(InputName(file_name),
                    "more than " + std::to_string(limit) + " bytes, too long");
  }
  return input->bytes;
}

ScreenFile ReadScreenFile(const std::string& file_name) {
  // One byte more than a screen file shows that the file is too long
  // without reading an endless input (a device, a pipe) to its end.
  std::string error;
  const auto input = ReadInput(file_name, kFileBytes + 1, error);
  const std::string name = InputName(file_name);
  if (!input) throw FileError(name, error);
  // Inputs of exactly kFileBytes or less go straight to DecodeScreenFile, which also reports one
  // that is too short.
  if (input->bytes.size() <= kFileBytes)
    return DecodeScreenFile(input->bytes, name);
  // The header is judged first, as for a file of any other size.
  DecodeScreenFile(std::string_view(input->bytes).substr(0, kFileBytes), name);
  throw FileError(name, "file is longer than a screen file (" +
                            std::to_string(kFileBytes) + " bytes)");
}

void WriteFileAtomically(const std::string& file_name,
                         std::string_view content) {
  std::string temp_name = file_name + ".XXXXXX";
  const int fd = mkstemp(temp_name.data());
  if (fd < 0) throw SystemError(file_name, "cannot create a temporary file");
  // mkstemp makes the file private; give it the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  // A mask of 022, for example, gives 0644.
  fchmod(fd, 0666 & ~mask);
  size_t written = 0;
  while (written < content.size()) {
    const ssize_t n =
        write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The error is built before close and unlink, which could change errno.
      const ToolError error = SystemError(file_name, "cannot write");
      close(fd);
      unlink(temp_name.c_str());
      throw error;
    }
    written += static_cast<size_t>(n);
  }
  // A failed close can report a late write error. The rename replaces file_name in one step, and
  // the temporary file is removed if either call fails.
  if (close(fd) != 0 || std::rename(temp_name.c_str(), file_name.c_str())) {
    const ToolError error = SystemError(file_name, "cannot write");
    unlink(temp_name.c_str());
    throw error;
  }
}

}  // namespace zq::screen_tool
