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

// The size in bytes of file `name`, or nothing when it cannot be examined.
std::optional<uint64_t> FileSize(const std::string& name);

// Up to `length` bytes of file `name` from byte `offset` on (fewer when the
// file ends first), or nothing when the file cannot be opened or read; then
// `failure`, when given, says why.
std::optional<std::string> ReadFileRange(const std::string& name,
                                         uint64_t offset, size_t length,
                                         FileFailure* failure = nullptr);

// The whole of file `name`, or nothing when it cannot be opened or read;
// then `failure`, when given, says why.
std::optional<std::string> ReadWholeFile(const std::string& name,
                                         FileFailure* failure = nullptr);

// Turns the old contents of a file into the new ones.
using FileChange = std::function<std::string(std::string_view old_bytes)>;

// Updates file `name` under an exclusive lock, so that processes updating
// the same file take turns and none loses another's change: reads the
// file (a missing one is created empty), hands its bytes to `change` and
// writes back what it returns. The new contents go to a temporary file of
// a unique name beside the file's target (a symbolic link is followed and
// stays a link), flushed to disk and renamed over the target with the old
// permissions; where that directory cannot take a new file, the file is
// overwritten in place instead, and put back as it was if that fails.
// A file that cannot be written is still read and `change` still called
// when it can be, so the caller has the new contents to show; a file that
// cannot be read is neither changed nor written. Whatever fails, the old
// file is left whole.
SaveResult UpdateFile(const std::string& name, const FileChange& change);

// Overwrites `bytes.size()` bytes of file `name` at `offset` in place under
// an exclusive lock, creating the file when it is missing; every other
// byte stays as it was and the file is never truncated.
SaveResult WriteFileBytesAt(const std::string& name, uint64_t offset,
                            std::string_view bytes);

// One file and the whole of its new contents.
using FileContents = std::pair<std::string, std::string>;

// Replaces several files all or none: each new file is written to a
// temporary of a unique name beside its target and flushed, and only when
// every temporary is written are they renamed over the old files (which
// keep their permissions; new files get the usual ones). Nothing is
// written when one of the targets is a directory, a failure while writing
// leaves every old file untouched, and should a rename still fail, the
// files renamed before it get their old contents back (or are removed
// when they were new). Returns false on any failure.
bool ReplaceFiles(const std::vector<FileContents>& files);

}  // namespace zq

#endif  // ZEMBAQIX_BANK_DATA_FILE_H_
