#ifndef ZEMBAQIX_BANK_DATA_FILE_H_
#define ZEMBAQIX_BANK_DATA_FILE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zq {

// Byte-level access to the data files. Every call opens, uses and closes
// the file; nothing stays open between calls. A file is found whatever the
// case of its name (FindFileName): the one that is there is read and
// written, and one that is missing is created under `name` as given.

// A data file that could not be read or written, and why.
struct FileFailure {
  std::string file;    // the file's name, as the game opened it
  std::string reason;  // "Permission denied", "count 0 is outside 1-600"
  // "ZEMBAQIX.WIN: Permission denied"
  std::string Line() const { return file + ": " + reason; }
  bool operator==(const FileFailure&) const = default;
};

// The failure of file `name` that the system error `error` (an errno
// value) stands for.
FileFailure SystemFailure(const std::string& name, int error);

// Why file `name` is not there to be read: the system's reason when it
// cannot be examined ("No such file or directory"), else that it is not a
// regular file.
FileFailure AbsentFileFailure(const std::string& name);

// What became of a write: true when the file was saved; otherwise
// `failure` says which file and why.
struct SaveResult {
  std::optional<FileFailure> failure;
  explicit operator bool() const { return !failure.has_value(); }
};

// What the game writes into one of its data files: the most bytes that
// kind of file can hold, and whether given bytes are such a file. A file
// found larger is damaged and is not read; a symbolic link is written
// through only to a file of this kind (see UpdateFile).
struct FileKind {
  std::string description;  // "a high-score file"
  uint64_t max_bytes = 0;
  std::function<bool(std::string_view bytes)> holds;
};

// A file of any size and contents, for callers that have no kind to check.
const FileKind& AnyFileKind();

// The size in bytes of file `name`, or nothing when it cannot be examined.
std::optional<uint64_t> FileSize(const std::string& name);

// Up to `length` bytes of file `name` from byte `offset` on (fewer when the
// file ends first), or nothing when the file cannot be opened or read or is
// not a regular file (a FIFO or a device is never waited on); then
// `failure`, when given, says why.
std::optional<std::string> ReadFileRange(const std::string& name,
                                         uint64_t offset, size_t length,
                                         FileFailure* failure = nullptr);

// The whole of file `name`, or nothing when it cannot be opened or read,
// is not a regular file or is larger than `max_bytes`; then `failure`,
// when given, says why.
std::optional<std::string> ReadWholeFile(const std::string& name,
                                         FileFailure* failure = nullptr,
                                         uint64_t max_bytes = UINT64_MAX);

// Waits a little while another process holds the lock of a file to be
// written (a second game saving the same file); called again after each
// try that found the lock taken. Without one, a save waits for the lock
// asleep.
using LockWait = std::function<void()>;

// Turns the old contents of a file into the new ones.
using FileChange = std::function<std::string(std::string_view old_bytes)>;

// Updates file `name` under an exclusive lock, so that processes updating
// the same file take turns and none loses another's change (`wait`, when
// given, is called while another holds the lock): reads the
// file (a missing one is created empty), hands its bytes to `change` and
// writes back what it returns. A file larger than `kind` allows is damaged:
// it is not read, and `change` gets no old bytes. The new contents go to a
// temporary file of a unique name beside the file's target, flushed to disk
// and renamed over the target with the old permissions; where that
// directory cannot take a new file, the file is overwritten in place
// instead, and put back as it was if that fails. A symbolic link is
// followed, and stays a link, only to an existing regular file of the
// player's that holds a file of `kind`; any other link is refused, named
// in the failure, and nothing is written. A file that cannot be written is
// still read and `change` still called when it can be, so the caller has
// the new contents to show; a file that cannot be read is neither changed
// nor written. Whatever fails, the old file is left whole.
SaveResult UpdateFile(const std::string& name, const FileChange& change,
                      const FileKind& kind = AnyFileKind(),
                      const LockWait& wait = {});

// Overwrites `bytes.size()` bytes of file `name` at `offset` in place under
// an exclusive lock (waiting for it as UpdateFile does), creating the file
// when it is missing; every other
// byte stays as it was and the file is never truncated. A symbolic link is
// written through only as UpdateFile allows.
SaveResult WriteFileBytesAt(const std::string& name, uint64_t offset,
                            std::string_view bytes,
                            const FileKind& kind = AnyFileKind(),
                            const LockWait& wait = {});

// Removes the temporaries that saves of file `name` left behind when they
// were cut off (killed, a power loss): the files beside it named `name`
// and six more letters or digits after a dot, as its saves name them, that
// are regular files of the player's. Only when no other process holds the
// file's lock (no save of it is under way), and never through a symbolic
// link. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& name);

// One file and the whole of its new contents.
using FileContents = std::pair<std::string, std::string>;

// Replaces several files all or none: each new file is written to a
// temporary of a unique name beside its target and flushed, and only when
// every temporary is written are they renamed over the old files (which
// keep their permissions; new files get the usual ones). Nothing is
// written when one of the targets is a directory, a failure while writing
// leaves every old file untouched, and should a rename still fail, the
// files renamed before it get their old contents back (or are removed
// when they were new). On any failure the result names the file and why.
SaveResult ReplaceFiles(const std::vector<FileContents>& files);

}  // namespace zq

#endif  // ZEMBAQIX_BANK_DATA_FILE_H_
