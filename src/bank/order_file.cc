/*
 * Stores a question order in ZEMBAQIX.QUE as one little-endian single-precision real per position,
 * reads it back and checks it. EncodeQuestionOrder and DecodeQuestionOrder convert between entries
 * and bytes, and IsQuestionOrder tests that entries are a permutation of 1 to their count.
 * WriteQuestionOrder encodes first, then hands UpdateFile the new bytes together with
 * OrderFileKind, whose check judges a file's contents.
 */
#include "bank/order_file.h"

#include <cmath>
#include <vector>

#include "bank/little_endian.h"

namespace zq {

std::string EncodeQuestionOrder(std::span<const float> entries) {
  std::string bytes;
  for (float entry : entries) AppendFloat(bytes, entry);
  return bytes;
}

bool DecodeQuestionOrder(std::string_view bytes, std::span<float> entries) {
  // Only the first entries.size() * 4 bytes are read and any beyond them are ignored: three
  // entries need 12 bytes.
  if (bytes.size() < entries.size() * kOrderEntryBytes) return false;
  for (size_t i = 0; i < entries.size(); ++i)
    entries[i] = FloatAt(bytes, i * kOrderEntryBytes);
  return true;
}

bool IsQuestionOrder(std::span<const float> entries) {
  // Indexed by the entry value itself, 1 to the count, so slot 0 stays unused.
  std::vector<bool> seen(entries.size() + 1, false);
  for (float entry : entries) {
    // NaN fails the range test as well.
    if (!(entry >= 1 && entry <= static_cast<float>(entries.size())) ||
        entry != std::floor(entry))
      return false;
    // The range test keeps the number from 1 to the count, so seen[number] is within bounds.
    const auto number = static_cast<size_t>(entry);
    if (seen[number]) return false;
    seen[number] = true;
  }
  return true;
}

const FileKind& OrderFileKind() {
  static const FileKind kind{
      "a question-order file", kMaxOrderFileBytes, [](std::string_view bytes) {
        // Unlike IsQuestionOrder, repeats pass here, and each entry is checked only against the
        // largest bank; an empty file or a partial entry fails.
        if (bytes.empty() || bytes.size() % kOrderEntryBytes != 0) return false;
        for (size_t at = 0; at < bytes.size(); at += kOrderEntryBytes) {
          const float entry = FloatAt(bytes, at);
          if (!(entry >= 1 && entry <= kMaxQuestionCount) ||
              entry != std::floor(entry))
            return false;
        }
        return true;
      }};
  return kind;
}

SaveResult WriteQuestionOrder(std::span<const float> entries,
                              const LockWait& wait) {
  const std::string bytes = EncodeQuestionOrder(entries);
  return UpdateFile(
      kOrderFileName,
      [&bytes](std::string_view old_bytes) {
        // An old tail survives: a 40-byte old file and 24 new bytes give 24 new bytes, then old
        // bytes 24 to 39.
        if (old_bytes.size() <= bytes.size()) return bytes;
        return bytes + std::string(old_bytes.substr(bytes.size()));
      },
      OrderFileKind(), wait);
}

}  // namespace zq
