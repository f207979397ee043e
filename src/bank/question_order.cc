#include "bank/question_order.h"

#include <optional>
#include <span>

#include "bank/answer_file.h"
#include "bank/order_file.h"
#include "dos/file_exists.h"

namespace zq {

namespace {

// Fills positions 1 to question_count from ZEMBAQIX.QUE and says whether
// they hold a permutation of 1 to the count (a short file does not); nothing
// when the file is missing or unreadable, with `failure` saying why.
std::optional<bool> ReadQuestionOrder(QuestionBank& bank,
                                      FileFailure& failure) {
  if (!FileExists(kOrderFileName)) {
    failure = AbsentFileFailure(kOrderFileName);
    return std::nullopt;
  }
  // A file larger than any order is damaged; it is not read, and the
  // fresh shuffle that repairs it replaces it whole.
  const auto size = FileSize(kOrderFileName);
  if (size && *size > kMaxOrderFileBytes) return false;
  const std::span<float> used(bank.question_order.data() + 1,
                              static_cast<size_t>(bank.question_count));
  const auto bytes = ReadFileRange(kOrderFileName, 0,
                                   used.size() * kOrderEntryBytes, &failure);
  if (!bytes) return std::nullopt;
  return DecodeQuestionOrder(*bytes, used) && IsQuestionOrder(used);
}

}  // namespace

OrderStart LoadQuestionOrder(QuestionBank& bank, FileFailure& failure) {
  const auto count = ReadQuestionCount(&failure);
  if (!count) return OrderStart::kMissingData;
  bank.question_count = *count;
  const std::optional<bool> order_usable = ReadQuestionOrder(bank, failure);
  if (!order_usable) return OrderStart::kMissingData;
  bank.order_on_disk = true;
  const int16_t saved = bank.saved_pointer;
  if (*order_usable && saved >= 1 &&
      saved < bank.question_count - kReshuffleMargin) {
    bank.question_pointer = saved;
    return OrderStart::kResume;
  }
  return OrderStart::kReshuffle;
}

}  // namespace zq
