#ifndef ZEMBAQIX_BANK_ORDER_FILE_H_
#define ZEMBAQIX_BANK_ORDER_FILE_H_

#include <span>
#include <string>
#include <string_view>

#include "bank/answer_file.h"
#include "bank/data_file.h"

namespace zq {

// The question-order file: one 4-byte little-endian single-precision real
// per position, the record number asked at that position; no header.
inline constexpr const char* kOrderFileName = "ZEMBAQIX.QUE";
inline constexpr size_t kOrderEntryBytes = 4;
// The largest order file: one entry for each question of the largest bank.
inline constexpr uint64_t kMaxOrderFileBytes =
    kOrderEntryBytes * static_cast<uint64_t>(kMaxQuestionCount);

// The order file as a kind of data file: at most its largest size, and
// whole entries, each a record number of a bank.
const FileKind& OrderFileKind();

// The stored bytes of `entries` (positions 1, 2, ... in order).
std::string EncodeQuestionOrder(std::span<const float> entries);

// Fills `entries` from the start of `bytes`; false when `bytes` is too
// short to hold them all.
bool DecodeQuestionOrder(std::string_view bytes, std::span<float> entries);

// True when `entries` hold each whole number from 1 to their count exactly
// once: an order that can be used as it is.
bool IsQuestionOrder(std::span<const float> entries);

// Writes `entries` to ZEMBAQIX.QUE as a whole new file under the file's
// lock, keeping whatever bytes an old, longer file has beyond them. When
// it could not be written the old file is untouched and the result says
// why.
SaveResult WriteQuestionOrder(std::span<const float> entries,
                              const LockWait& wait = {});

}  // namespace zq

#endif  // ZEMBAQIX_BANK_ORDER_FILE_H_
