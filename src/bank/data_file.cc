#include "bank/data_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "dos/file_name.h"

namespace zq {

namespace {

// How often an update takes its lock afresh because another process put a
// new file in place while it waited, before it gives up.
constexpr int kLockAttempts = 1000;

// Closes `fd` when it goes out of scope.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(FileDescriptor&& other) noexcept
      : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now; 0, or the errno when the close failed.
  int Close() {
    const int fd = std::exchange(fd_, -1);
    return close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_ = -1;
};

// Writes all of `bytes` at `offset`; 0, or the errno of the failure.
int WriteAllAt(int fd, uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n =
        pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
    offset += static_cast<uint64_t>(n);
  }
  return 0;
}

// Reads up to `length` bytes at `offset` into `bytes`; 0, or the errno.
int ReadUpTo(int fd, uint64_t offset, size_t length, std::string& bytes) {
  bytes.assign(length, '\0');
  size_t done = 0;
  while (done < length) {
    const ssize_t n = pread(fd, bytes.data() + done, length - done,
                            static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return 0;
}

// Why a file that was opened cannot serve as a data file, or nothing when
// it is a regular file.
std::optional<std::string> NotRegularReason(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return std::nullopt;
  if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
  return "not a regular file";
}

// Takes `fd`'s lock; 0 or the errno. While another holds it, `wait` (when
// given) is called between tries; without one the lock is waited for
// asleep, retrying when a signal interrupts the wait.
int LockExclusive(int fd, const LockWait& wait) {
  const int how = wait ? LOCK_EX | LOCK_NB : LOCK_EX;
  while (flock(fd, how) != 0) {
    if (errno == EWOULDBLOCK && wait) {
      wait();
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

// Whether `name` is itself a symbolic link.
bool IsSymbolicLink(const std::string& name) {
  struct stat info;
  return lstat(name.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Why a save through the symbolic link `name` is refused: its target is
// missing, not a regular file of the player's, or not a file of `kind`.
FileFailure LinkRefused(const std::string& name, const FileKind& kind) {
  return {name, "a symbolic link, but not to " + kind.description +
                    " of yours: nothing written through it"};
}

// Whether the file a symbolic link leads to, opened as `info`, may be
// written through the link: a regular file of the player's, no larger than
// a file of `kind` can be (its contents are checked once read).
bool LinkTargetAllowed(const struct stat& info, const FileKind& kind) {
  return S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
         static_cast<uint64_t>(info.st_size) <= kind.max_bytes;
}

// A data file opened and locked for an update.
struct LockedFile {
  FileDescriptor fd;
  struct stat info {};
  // Why the file cannot be written (0 when it can): it is then open for
  // reading only.
  int write_error = 0;
  // Whether it was reached through a symbolic link.
  bool through_link = false;
};

// Opens file `name` for reading and writing (creating it empty when it is
// missing) and takes an exclusive lock on it; a file that cannot be opened
// for writing is opened for reading, with `write_error` saying why. A
// symbolic link is followed only to a file LinkTargetAllowed; a missing
// file is created only under `name` itself, never at the end of a link. A
// process that waited for the lock while another renamed a new file over
// the old one holds the lock of a file nobody reads any more: it then
// opens and locks the new one. Fills `failure` and gives nothing when the
// file can be neither written nor read (a missing file that cannot be
// created is reported by its creation error, with `missing` set).
std::optional<LockedFile> OpenLocked(const std::string& name,
                                     const FileKind& kind, const LockWait& wait,
                                     FileFailure& failure, bool& missing) {
  missing = false;
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    LockedFile file;
    file.through_link = IsSymbolicLink(name);
    const int own_file = file.through_link ? 0 : O_NOFOLLOW;
    const int flags = O_CLOEXEC | O_NONBLOCK | own_file;
    file.fd = FileDescriptor(
        open(name.c_str(), O_RDWR | flags | (own_file ? O_CREAT : 0), 0666));
    if (!file.fd.valid()) {
      file.write_error = errno;
      file.fd = FileDescriptor(open(name.c_str(), O_RDONLY | flags));
      if (!file.fd.valid() && file.through_link) {
        failure = LinkRefused(name, kind);
        return std::nullopt;
      }
      if (!file.fd.valid()) {
        missing = errno == ENOENT;
        failure = SystemFailure(name, missing ? file.write_error : errno);
        return std::nullopt;
      }
    }
    if (fstat(file.fd.get(), &file.info) != 0) {
      failure = SystemFailure(name, errno);
      return std::nullopt;
    }
    if (file.through_link && !LinkTargetAllowed(file.info, kind)) {
      failure = LinkRefused(name, kind);
      return std::nullopt;
    }
    if (const auto reason = NotRegularReason(file.info)) {
      failure = {name, *reason};
      return std::nullopt;
    }
    if (const int error = LockExclusive(file.fd.get(), wait)) {
      failure = SystemFailure(name, error);
      return std::nullopt;
    }
    struct stat now;
    if (stat(name.c_str(), &now) == 0 && now.st_dev == file.info.st_dev &&
        now.st_ino == file.info.st_ino) {
      return file;
    }
  }
  failure = SystemFailure(name, EAGAIN);
  return std::nullopt;
}

// Opens file `name` for reading without ever waiting on it (a FIFO or a
// device is refused, not read); `info` gets what it is. Nothing, with
// `failure` filled when given, when it cannot be opened or is not a
// regular file.
std::optional<FileDescriptor> OpenForReading(const std::string& name,
                                             struct stat& info,
                                             FileFailure* failure) {
  FileDescriptor fd(open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid() || fstat(fd.get(), &info) != 0) {
    if (failure != nullptr) *failure = SystemFailure(name, errno);
    return std::nullopt;
  }
  if (const auto reason = NotRegularReason(info)) {
    if (failure != nullptr) *failure = {name, *reason};
    return std::nullopt;
  }
  return fd;
}

// The path a write of `name` must replace: the file a symbolic link points
// to (so the link stays), else `name` itself.
std::string ReplacementTarget(const std::string& name) {
  std::unique_ptr<char, decltype(&std::free)> resolved(
      realpath(name.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : name;
}

// The directory part of `path` ("." when it has none).
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Flushes a directory's entries to disk, so a rename survives a crash.
void SyncDirectory(const std::string& dir) {
  FileDescriptor fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) fsync(fd.get());
}

// The permission bits a new file gets under the process's umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The letters a temporary's name adds to its file's name.
constexpr const char* kTemporarySuffix = ".XXXXXX";

// Whether `entry` is the name of a temporary of file `base`: `base`, a
// dot, then six letters or digits.
bool IsTemporaryName(std::string_view entry, std::string_view base) {
  const size_t suffix = std::strlen(kTemporarySuffix);
  if (entry.size() != base.size() + suffix || !entry.starts_with(base) ||
      entry[base.size()] != '.')
    return false;
  for (size_t i = base.size() + 1; i < entry.size(); ++i) {
    if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
  }
  return true;
}

// A temporary file of a unique name beside `target`, open for writing.
struct Temporary {
  std::string path;
  FileDescriptor fd;
};

// Creates a temporary beside `target`; 0 or the errno.
int CreateTemporary(const std::string& target, Temporary& temp) {
  temp.path = target + kTemporarySuffix;
  temp.fd = FileDescriptor(mkostemp(temp.path.data(), O_CLOEXEC));
  return temp.fd.valid() ? 0 : errno;
}

// Fills the temporary with `bytes`, gives it `like`'s owner and permission
// bits (or the usual ones for a new file) and flushes and closes it;
// 0, or the errno with the temporary removed.
int FinishTemporary(Temporary& temp, std::string_view bytes,
                    const struct stat* like) {
  int error = WriteAllAt(temp.fd.get(), 0, bytes);
  if (error == 0 && like != nullptr) {
    // Only root can give the file to another owner; the group may work.
    if (fchown(temp.fd.get(), like->st_uid, like->st_gid) != 0) {
      (void)!fchown(temp.fd.get(), static_cast<uid_t>(-1), like->st_gid);
    }
  }
  const mode_t mode = like != nullptr ? like->st_mode & 07777 : NewFileMode();
  if (error == 0 && fchmod(temp.fd.get(), mode) != 0) error = errno;
  if (error == 0 && fsync(temp.fd.get()) != 0) error = errno;
  const int close_error = temp.fd.Close();
  if (error == 0) error = close_error;
  if (error != 0) unlink(temp.path.c_str());
  return error;
}

// Overwrites the open file `fd`, which holds `old_bytes`, with `new_bytes`
// in place; when that fails the old bytes are written back. 0, or the
// errno of the failure.
int OverwriteInPlace(int fd, std::string_view old_bytes,
                     std::string_view new_bytes) {
  int error = WriteAllAt(fd, 0, new_bytes);
  if (error == 0 && ftruncate(fd, static_cast<off_t>(new_bytes.size())) != 0)
    error = errno;
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (error != 0) {
    // The old bytes fitted before, so they fit again.
    WriteAllAt(fd, 0, old_bytes);
    (void)!ftruncate(fd, static_cast<off_t>(old_bytes.size()));
    fsync(fd);
  }
  return error;
}

// Gives the locked file `file` of `name` the contents `new_bytes` (its
// old contents are `old_bytes`): through a temporary renamed over it, or
// in place when no temporary can be made beside it and `old_bytes` are the
// whole old file (so it can be put back). 0 or the errno.
int WriteLocked(const std::string& name, LockedFile& file,
                std::string_view old_bytes, std::string_view new_bytes,
                bool old_bytes_whole) {
  const std::string target = ReplacementTarget(name);
  // The name must still lead to the file that was checked and locked.
  struct stat now;
  if (stat(target.c_str(), &now) != 0 || now.st_dev != file.info.st_dev ||
      now.st_ino != file.info.st_ino)
    return ESTALE;
  Temporary temp;
  if (const int error = CreateTemporary(target, temp)) {
    if (!old_bytes_whole) return error;
    return OverwriteInPlace(file.fd.get(), old_bytes, new_bytes);
  }
  if (const int error = FinishTemporary(temp, new_bytes, &file.info))
    return error;
  if (rename(temp.path.c_str(), target.c_str()) != 0) {
    const int error = errno;
    unlink(temp.path.c_str());
    return error;
  }
  SyncDirectory(DirectoryOf(target));
  return 0;
}

// Keeps file `target` as it is under a second name of its own beside it,
// `backup` (left empty when there is no such file): a hard link where the
// file system has them, else a copy. False when it cannot be kept.
bool KeepOldVersion(const std::string& target, std::string& backup) {
  struct stat old_info;
  if (lstat(target.c_str(), &old_info) != 0) return errno == ENOENT;
  Temporary name;
  if (CreateTemporary(target, name) != 0) return false;
  name.fd.Close();
  unlink(name.path.c_str());
  if (link(target.c_str(), name.path.c_str()) == 0) {
    backup = name.path;
    return true;
  }
  const auto old_bytes = ReadWholeFile(target);
  Temporary copy;
  if (!old_bytes || CreateTemporary(target, copy) != 0) return false;
  if (FinishTemporary(copy, *old_bytes, &old_info) != 0) return false;
  backup = copy.path;
  return true;
}

}  // namespace

int RemoveStaleTemporaries(const std::string& given_name) {
  const std::string name = FindFileName(given_name);
  FileDescriptor fd(
      open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  struct stat info;
  if (!fd.valid() || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
    return 0;
  // A save under way holds the lock while its temporary exists.
  if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return 0;
  const std::string dir = DirectoryOf(name);
  const size_t slash = name.rfind('/');
  const std::string base =
      slash == std::string::npos ? name : name.substr(slash + 1);
  int removed = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string entry_name = entry.path().filename().string();
    struct stat temp_info;
    if (IsTemporaryName(entry_name, base) &&
        lstat(entry.path().c_str(), &temp_info) == 0 &&
        S_ISREG(temp_info.st_mode) && temp_info.st_uid == geteuid() &&
        unlink(entry.path().c_str()) == 0)
      ++removed;
  }
  return removed;
}

const FileKind& AnyFileKind() {
  static const FileKind any{"a file", UINT64_MAX,
                            [](std::string_view) { return true; }};
  return any;
}

FileFailure SystemFailure(const std::string& name, int error) {
  return {name, std::strerror(error)};
}

FileFailure AbsentFileFailure(const std::string& given_name) {
  const std::string name = FindFileName(given_name);
  struct stat info;
  if (stat(name.c_str(), &info) != 0) return SystemFailure(name, errno);
  return {name, NotRegularReason(info).value_or("not a regular file")};
}

std::optional<uint64_t> FileSize(const std::string& given_name) {
  const std::string name = FindFileName(given_name);
  struct stat info;
  if (stat(name.c_str(), &info) != 0) return std::nullopt;
  return static_cast<uint64_t>(info.st_size);
}

std::optional<std::string> ReadFileRange(const std::string& given_name,
                                         uint64_t offset, size_t length,
                                         FileFailure* failure) {
  const std::string name = FindFileName(given_name);
  struct stat info;
  const auto fd = OpenForReading(name, info, failure);
  if (!fd) return std::nullopt;
  std::string bytes;
  if (const int error = ReadUpTo(fd->get(), offset, length, bytes)) {
    if (failure != nullptr) *failure = SystemFailure(name, error);
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> ReadWholeFile(const std::string& given_name,
                                         FileFailure* failure,
                                         uint64_t max_bytes) {
  const std::string name = FindFileName(given_name);
  struct stat info;
  const auto fd = OpenForReading(name, info, failure);
  if (!fd) return std::nullopt;
  const auto size = static_cast<uint64_t>(info.st_size);
  if (size > max_bytes) {
    if (failure != nullptr) {
      *failure = {name, std::to_string(size) + " bytes, more than the " +
                            std::to_string(max_bytes) + " it can hold"};
    }
    return std::nullopt;
  }
  std::string bytes;
  if (const int error =
          ReadUpTo(fd->get(), 0, static_cast<size_t>(size), bytes)) {
    if (failure != nullptr) *failure = SystemFailure(name, error);
    return std::nullopt;
  }
  return bytes;
}

SaveResult UpdateFile(const std::string& given_name, const FileChange& change,
                      const FileKind& kind, const LockWait& wait) {
  const std::string name = FindFileName(given_name);
  FileFailure failure;
  bool missing = false;
  auto file = OpenLocked(name, kind, wait, failure, missing);
  if (!file) {
    // A missing file that cannot be created is still an empty one to show.
    if (missing) change("");
    return {std::move(failure)};
  }
  // A file larger than its kind can be is damaged: not read, replaced.
  const bool whole =
      static_cast<uint64_t>(file->info.st_size) <= kind.max_bytes;
  std::string old_bytes;
  if (whole) {
    if (const int error =
            ReadUpTo(file->fd.get(), 0, static_cast<size_t>(file->info.st_size),
                     old_bytes)) {
      return {SystemFailure(name, error)};
    }
  }
  if (file->through_link && !kind.holds(old_bytes))
    return {LinkRefused(name, kind)};
  const std::string new_bytes = change(old_bytes);
  if (file->write_error != 0) return {SystemFailure(name, file->write_error)};
  if (const int error = WriteLocked(name, *file, old_bytes, new_bytes, whole))
    return {SystemFailure(name, error)};
  return {};
}

SaveResult WriteFileBytesAt(const std::string& given_name, uint64_t offset,
                            std::string_view bytes, const FileKind& kind,
                            const LockWait& wait) {
  const std::string name = FindFileName(given_name);
  const bool through_link = IsSymbolicLink(name);
  // Through a link the file is read first, to see that it is of its kind;
  // a missing file is only ever created under `name` itself.
  FileDescriptor fd(
      open(name.c_str(),
           (through_link ? O_RDWR : O_WRONLY | O_CREAT | O_NOFOLLOW) |
               O_CLOEXEC | O_NONBLOCK,
           0666));
  if (!fd.valid()) {
    const int error = errno;
    if (through_link && (error == ENOENT || error == EISDIR))
      return {LinkRefused(name, kind)};
    // A FIFO without a reader or a device refuses the open itself.
    struct stat info;
    if (stat(name.c_str(), &info) == 0) {
      if (const auto reason = NotRegularReason(info))
        return {FileFailure{name, *reason}};
    }
    return {SystemFailure(name, error)};
  }
  struct stat info;
  if (fstat(fd.get(), &info) != 0) return {SystemFailure(name, errno)};
  if (through_link && !LinkTargetAllowed(info, kind))
    return {LinkRefused(name, kind)};
  if (const auto reason = NotRegularReason(info))
    return {FileFailure{name, *reason}};
  int error = LockExclusive(fd.get(), wait);
  if (error == 0 && through_link) {
    std::string old_bytes;
    error = ReadUpTo(fd.get(), 0, static_cast<size_t>(kind.max_bytes) + 1,
                     old_bytes);
    if (error == 0 &&
        (old_bytes.size() > kind.max_bytes || !kind.holds(old_bytes)))
      return {LinkRefused(name, kind)};
  }
  if (error == 0) error = WriteAllAt(fd.get(), offset, bytes);
  if (error == 0 && fsync(fd.get()) != 0) error = errno;
  if (error == 0) error = fd.Close();
  if (error != 0) return {SystemFailure(name, error)};
  return {};
}

SaveResult ReplaceFiles(const std::vector<FileContents>& files) {
  std::vector<std::string> targets;
  for (const auto& [name, bytes] : files) {
    targets.push_back(ReplacementTarget(FindFileName(name)));
    // A directory in a file's place would refuse its rename only after
    // the files before it had been replaced, so none is replaced then.
    struct stat info;
    if (stat(targets.back().c_str(), &info) == 0 && S_ISDIR(info.st_mode))
      return {SystemFailure(name, EISDIR)};
  }
  std::vector<Temporary> temps(files.size());
  std::vector<std::string> backups;  // "" where there was no old file
  auto give_up = [&temps, &backups](size_t from, FileFailure why) {
    for (size_t i = from; i < temps.size(); ++i) {
      if (!temps[i].path.empty()) unlink(temps[i].path.c_str());
    }
    for (const std::string& backup : backups) {
      if (!backup.empty()) unlink(backup.c_str());
    }
    return SaveResult{std::move(why)};
  };
  for (size_t i = 0; i < files.size(); ++i) {
    struct stat old_info;
    const bool had_old =
        stat(targets[i].c_str(), &old_info) == 0 && S_ISREG(old_info.st_mode);
    if (const int error = CreateTemporary(targets[i], temps[i])) {
      temps[i].path.clear();
      return give_up(0, SystemFailure(files[i].first, error));
    }
    if (const int error = FinishTemporary(temps[i], files[i].second,
                                          had_old ? &old_info : nullptr)) {
      temps[i].path.clear();
      return give_up(0, SystemFailure(files[i].first, error));
    }
  }
  // Every file but the last keeps its old version under a second name
  // until all are renamed, so that a rename that still fails can put the
  // files before it back.
  for (size_t i = 0; i + 1 < files.size(); ++i) {
    backups.emplace_back();
    if (!KeepOldVersion(targets[i], backups.back()))
      return give_up(0, SystemFailure(files[i].first, errno));
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (rename(temps[i].path.c_str(), targets[i].c_str()) == 0) {
      SyncDirectory(DirectoryOf(targets[i]));
      continue;
    }
    const FileFailure why = SystemFailure(files[i].first, errno);
    for (size_t j = i; j-- > 0;) {
      if (backups[j].empty()) {
        unlink(targets[j].c_str());
      } else {
        // Should even this rename fail, the old file stays under its
        // second name rather than being lost.
        rename(backups[j].c_str(), targets[j].c_str());
        backups[j].clear();
      }
    }
    return give_up(i, why);
  }
  for (const std::string& backup : backups) {
    if (!backup.empty()) unlink(backup.c_str());
  }
  return {};
}

}  // namespace zq
