/*
 * Keeps the saved position in the question order as the first 16-bit word of the configuration
 * file, using the byte-level calls of data_file. ConfigFileKind lets a write pass through a
 * symbolic link only to a file whose first word is a position in range. The writers overwrite just
 * that word in place, and SaveQuestionPointer writes the order file first, so a position is not
 * saved ahead of its order.
 */
#include "bank/config_file.h"

#include <span>
#include <string>

#include "bank/data_file.h"
#include "bank/little_endian.h"
#include "bank/order_file.h"
#include "dos/file_exists.h"

namespace zq {

namespace {

// The bytes of a 16-bit position word.
std::string PointerWord(int16_t pointer) {
  std::string word;
  AppendInt16(word, pointer);
  return word;
}

}  // namespace

const FileKind& ConfigFileKind() {
  static const FileKind kind{
      "a configuration file", kMaxConfigFileBytes, [](std::string_view bytes) {
        if (bytes.size() < 2) return false;
        const int16_t position = Int16At(bytes, 0);
        return position >= 0 && position <= kMaxQuestionCount + 1;
      }};
  return kind;
}

SaveResult WriteFirstRunConfigFile(const LockWait& wait) {
  return WriteFileBytesAt(kConfigFileName, 0, PointerWord(kFirstRunPointer),
                          ConfigFileKind(), wait);
}

std::optional<int16_t> ReadSavedPointer(FileFailure& failure) {
  if (!FileExists(kConfigFileName)) {
    failure = AbsentFileFailure(kConfigFileName);
    return std::nullopt;
  }
  const auto word = ReadFileRange(kConfigFileName, 0, 2, &failure);
  if (!word) return std::nullopt;
  // An empty or one-byte file reads as position 0 rather than as a failure.
  return word->size() == 2 ? Int16At(*word, 0) : int16_t{0};
}

SaveResult SaveQuestionPointer(QuestionBank& bank, const LockWait& wait) {
  if (!bank.order_on_disk) {
    // The order is kept from index 1, so element 0 is skipped; a count of 50 writes elements 1 to
    // 50.
    SaveResult order_saved = WriteQuestionOrder(
        std::span<const float>(bank.question_order.data() + 1,
                               static_cast<size_t>(bank.question_count)),
        wait);
    if (!order_saved) return order_saved;
    // Set only after a successful write, so a failed order save is tried again on the next call.
    bank.order_on_disk = true;
  }
  return WriteFileBytesAt(kConfigFileName, 0,
                          PointerWord(bank.question_pointer), ConfigFileKind(),
                          wait);
}

}  // namespace zq
