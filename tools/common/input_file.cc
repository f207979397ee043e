/*
 * Reads a named file, or standard input for "-", into a string of at most a byte limit, and
 * records whether more input followed. It reads in 64 KiB blocks, retries reads broken by a signal
 * and closes only a descriptor it opened itself.
 */
#include "tools/common/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zq {

std::optional<InputBytes> ReadInput(const std::string& name, size_t limit,
                                    std::string& error) {
  const bool standard_input = name == kStandardInputName;
  const int fd =
      standard_input ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open: ") + std::strerror(errno);
    return std::nullopt;
  }
  InputBytes input;
  char block[65536];
  int read_errno = 0;
  for (;;) {
    // One byte past the limit tells a cut input from one that just fits.
    const size_t want = std::min(sizeof block, limit + 1 - input.bytes.size());
    const ssize_t n = read(fd, block, want);
    if (n < 0 && errno == EINTR) continue;
    // A read error ends the loop like end of input, but then the error is reported instead of the
    // bytes read so far.
    if (n < 0) read_errno = errno;
    if (n <= 0) break;
    input.bytes.append(block, static_cast<size_t>(n));
    // Each read asks for at most limit + 1 bytes in all, so the overflow is one byte: with limit
    // 10 and 11 bytes read, 10 are kept and cut is set.
    if (input.bytes.size() > limit) {
      input.bytes.resize(limit);
      input.cut = true;
      break;
    }
  }
  if (!standard_input) close(fd);
  if (read_errno != 0) {
    error = std::string("cannot read: ") + std::strerror(read_errno);
    return std::nullopt;
  }
  return input;
}

std::string InputName(const std::string& name) {
  return name == kStandardInputName ? "<stdin>" : name;
}

}  // namespace zq
