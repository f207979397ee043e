#include "bank/question_order.h"

#include <span>

#include "bank/answer_file.h"
#include "bank/missing_data.h"
#include "bank/order_file.h"
#include "dos/file_exists.h"

namespace zq {

namespace {

// Fills positions 1 to question_count from ZEMBAQIX.QUE; false when the
// file is too short or does not hold a permutation of 1 to the count. A
// missing or unreadable file shows the missing-data message.
bool LoadQuestionOrder(Machine& m, QuestionBank& bank) {
  if (!FileExists(kOrderFileName))
    MissingDataMessage(m, AbsentFileFailure(kOrderFileName));
  FileFailure failure;
  const auto bytes = ReadWholeFile(kOrderFileName, &failure);
  if (!bytes) MissingDataMessage(m, failure);
  const std::span<float> used(bank.question_order.data() + 1,
                              static_cast<size_t>(bank.question_count));
  return DecodeQuestionOrder(*bytes, used) && IsQuestionOrder(used);
}

}  // namespace

SaveResult PrepareQuestionOrder(Machine& m, QuestionBank& bank,
                                SoundMode sound_mode) {
  bank.random_generator.seed(SecondsSinceMidnight(m));
  FileFailure failure;
  const auto count = ReadQuestionCount(&failure);
  if (!count) MissingDataMessage(m, failure);
  bank.question_count = *count;
  const bool order_usable = LoadQuestionOrder(m, bank);
  bank.order_on_disk = true;
  const int16_t saved = bank.saved_pointer;
  if (order_usable && saved >= 1 &&
      saved < bank.question_count - kReshuffleMargin) {
    bank.question_pointer = saved;
    return {};
  }
  return ReshuffleQuestionOrder(m, bank, sound_mode);
}

NextQuestion NextQuestionRecordNumber(Machine& m, QuestionBank& bank,
                                      SoundMode sound_mode) {
  NextQuestion next;
  // Not prepared yet (no count): prepare first.
  if (!IsValidQuestionCount(bank.question_count))
    next.saved = PrepareQuestionOrder(m, bank, sound_mode);
  if (bank.question_pointer < 1 || bank.question_pointer > bank.question_count)
    next.saved = ReshuffleQuestionOrder(m, bank, sound_mode);
  next.record_number =
      bank.question_order[static_cast<size_t>(bank.question_pointer)];
  return next;
}

}  // namespace zq
