#ifndef ZEMBAQIX_BANK_DATA_FILE_H_
#define ZEMBAQIX_BANK_DATA_FILE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zq {

// Byte-level access to the data files. Every call opens, uses and closes
// the file; nothing stays open between calls.

// The size in bytes of file `name`, or nothing when it cannot be examined.
std::optional<uint64_t> FileSize(const std::string& name);

// Up to `length` bytes of file `name` from byte `offset` on (fewer when the
// file ends first), or nothing when the file cannot be opened or read.
std::optional<std::string> ReadFileRange(const std::string& name,
                                         uint64_t offset, size_t length);

// The whole of file `name`, or nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& name);

// Gives file `name` the contents `bytes` without ever leaving a partial
// file behind: writes a temporary file beside it, flushes it to disk and
// renames it over the old one (keeping the old one's permissions). Returns
// false, with the old file untouched and the temporary removed, on any
// failure.
bool ReplaceFile(const std::string& name, std::string_view bytes);

// One file and the whole of its new contents.
using FileContents = std::pair<std::string, std::string>;

// Replaces several files as ReplaceFile does, all or none: every temporary
// is written before the first rename, so a failure while writing leaves
// every old file untouched. Returns false on any failure.
bool ReplaceFiles(const std::vector<FileContents>& files);

// Overwrites `bytes.size()` bytes of file `name` at `offset` in place,
// creating the file when it is missing; every other byte stays as it was
// and the file is never truncated. Returns false on any failure.
bool WriteFileBytesAt(const std::string& name, uint64_t offset,
                      std::string_view bytes);

}  // namespace zq

#endif  // ZEMBAQIX_BANK_DATA_FILE_H_
