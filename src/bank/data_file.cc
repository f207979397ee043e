#include "bank/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zq {

namespace {

// The suffix of the temporary file a replacement is written to.
constexpr std::string_view kTemporarySuffix = ".new";

// Closes `fd` when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and says whether the close succeeded.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

// Writes all of `bytes` at `offset`; false on any error.
bool WriteAllAt(int fd, uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n =
        pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

// Writes the temporary file `temp` with `bytes` and the permissions of
// the file it is to replace, flushed to disk; false on any error.
bool WriteTemporary(const std::string& temp, std::string_view bytes,
                    const struct stat* old_info) {
  // A stale temporary from an earlier run that stopped midway goes first;
  // O_EXCL then refuses to write through anything else of that name.
  unlink(temp.c_str());
  FileDescriptor fd(
      open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!fd.valid()) return false;
  if (!WriteAllAt(fd.get(), 0, bytes)) return false;
  if (old_info != nullptr && fchmod(fd.get(), old_info->st_mode & 07777) != 0)
    return false;
  if (fsync(fd.get()) != 0) return false;
  return fd.Close();
}

}  // namespace

std::optional<uint64_t> FileSize(const std::string& name) {
  struct stat info;
  if (stat(name.c_str(), &info) != 0) return std::nullopt;
  return static_cast<uint64_t>(info.st_size);
}

std::optional<std::string> ReadFileRange(const std::string& name,
                                         uint64_t offset, size_t length) {
  FileDescriptor fd(open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  std::string bytes(length, '\0');
  size_t done = 0;
  while (done < length) {
    const ssize_t n = pread(fd.get(), bytes.data() + done, length - done,
                            static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

std::optional<std::string> ReadWholeFile(const std::string& name) {
  const auto size = FileSize(name);
  if (!size) return std::nullopt;
  return ReadFileRange(name, 0, static_cast<size_t>(*size));
}

bool ReplaceFile(const std::string& name, std::string_view bytes) {
  return ReplaceFiles({{name, std::string(bytes)}});
}

bool ReplaceFiles(const std::vector<FileContents>& files) {
  std::vector<std::string> temps;
  auto give_up = [&temps] {
    for (const std::string& temp : temps) unlink(temp.c_str());
    return false;
  };
  for (const auto& [name, bytes] : files) {
    temps.push_back(name + std::string(kTemporarySuffix));
    struct stat old_info;
    const bool had_old =
        stat(name.c_str(), &old_info) == 0 && S_ISREG(old_info.st_mode);
    if (!WriteTemporary(temps.back(), bytes, had_old ? &old_info : nullptr))
      return give_up();
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (rename(temps[i].c_str(), files[i].first.c_str()) != 0) {
      // Only the files not yet renamed can still be kept as they were.
      temps.erase(temps.begin(), temps.begin() + static_cast<long>(i));
      return give_up();
    }
  }
  return true;
}

bool WriteFileBytesAt(const std::string& name, uint64_t offset,
                      std::string_view bytes) {
  FileDescriptor fd(open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (!fd.valid()) return false;
  if (!WriteAllAt(fd.get(), offset, bytes)) return false;
  if (fsync(fd.get()) != 0) return false;
  return fd.Close();
}

}  // namespace zq
