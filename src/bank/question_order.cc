#include "bank/question_order.h"

#include <span>

#include "bank/answer_file.h"
#include "bank/data_file.h"
#include "bank/missing_data.h"
#include "bank/order_file.h"
#include "dos/file_exists.h"

namespace zq {

namespace {

// Fills positions 1 to question_count from ZEMBAQIX.QUE; false when the
// file is too short or does not hold a permutation of 1 to the count. A
// missing or unreadable file shows the missing-data message.
bool LoadQuestionOrder(Machine& m, QuestionBank& bank) {
  if (!FileExists(kOrderFileName)) MissingDataMessage(m);
  const auto bytes = ReadWholeFile(kOrderFileName);
  if (!bytes) MissingDataMessage(m);
  const std::span<float> used(bank.question_order.data() + 1,
                              static_cast<size_t>(bank.question_count));
  return DecodeQuestionOrder(*bytes, used) && IsQuestionOrder(used);
}

}  // namespace

bool PrepareQuestionOrder(Machine& m, QuestionBank& bank,
                          SoundMode sound_mode) {
  bank.random_generator.seed(m.pc.SecondsSinceMidnight());
  const auto count = ReadQuestionCount();
  if (!count) MissingDataMessage(m);
  bank.question_count = *count;
  const bool order_usable = LoadQuestionOrder(m, bank);
  const int16_t saved = bank.saved_pointer;
  if (order_usable && saved >= 1 &&
      saved < bank.question_count - kReshuffleMargin) {
    bank.question_pointer = saved;
    return true;
  }
  return ReshuffleQuestionOrder(m, bank, sound_mode);
}

float NextQuestionRecordNumber(Machine& m, QuestionBank& bank,
                               SoundMode sound_mode) {
  // Not prepared yet (no count): prepare first.
  if (!IsValidQuestionCount(bank.question_count))
    PrepareQuestionOrder(m, bank, sound_mode);
  if (bank.question_pointer < 1 || bank.question_pointer > bank.question_count)
    ReshuffleQuestionOrder(m, bank, sound_mode);
  return bank.question_order[static_cast<size_t>(bank.question_pointer)];
}

}  // namespace zq
