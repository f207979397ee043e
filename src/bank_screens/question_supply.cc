/*
 * Supplies the game's questions from a shuffled order kept in the QuestionBank, whose count, order
 * and pointer all these functions share. PrepareQuestionOrder loads the saved order and falls back
 * to ReshuffleQuestionOrder. NextQuestionRecordNumber prepares or reshuffles as needed before
 * reading the entry at the pointer. Any unusable data file ends the program through
 * MissingDataMessage.
 */
#include "bank_screens/question_supply.h"

#include <string>

#include "bank/answer_file.h"
#include "bank/config_file.h"
#include "bank/question_order.h"
#include "bank_screens/missing_data.h"
#include "bank_screens/save_wait.h"
#include "screen/console.h"
#include "screen/image.h"
#include "screen/primitives.h"

namespace zq {

namespace {

constexpr int kNoticeRow = 25;
constexpr uint8_t kBlankRowAttribute =
    Attr(PcColour::kYellow, PcColour::kBlack);

}  // namespace

SaveResult PrepareQuestionOrder(Machine& m, QuestionBank& bank,
                                SoundMode sound_mode) {
  // Seeded before loading, because a reshuffle chosen from the load's verdict draws from this
  // generator.
  bank.random_generator.seed(SecondsSinceMidnight(m));
  FileFailure failure;
  const OrderStart start = LoadQuestionOrder(bank, failure);
  // MissingDataMessage never returns, so the lines below only run with a loaded bank.
  if (start == OrderStart::kMissingData) MissingDataMessage(m, failure);
  // An empty SaveResult: nothing was written, so nothing failed.
  if (start == OrderStart::kResume) return {};
  return ReshuffleQuestionOrder(m, bank, sound_mode);
}

SaveResult ReshuffleQuestionOrder(Machine& m, QuestionBank& bank,
                                  SoundMode sound_mode) {
  // No bank to shuffle: nothing is written, so nothing can fail to be.
  if (!IsValidQuestionCount(bank.question_count)) return {};
  // Row 25 is saved before the notice covers it, so that RestoreRect can put it back.
  ScreenImage saved_row;
  SetColour(m, PcColour::kWhite, PcColour::kBlack, /*blink=*/true);
  SaveRect(m, kNoticeRow, 1, kNoticeRow, 80, saved_row);
  PrintAt(m, std::string(80, ' '), kNoticeRow, 1, kBlankRowAttribute);
  SetCursor(m, kNoticeRow, 1);
  PrintText(m, "Shuffling questions", false);
  SetColour(m, PcColour::kWhite, PcColour::kBlack);
  // The callback runs once per placement, so the clicks pace the shuffle.
  ShuffleQuestionOrder(bank, [&] { ShuffleClick(m, sound_mode); });
  RestoreRect(m, kNoticeRow, 1, kNoticeRow, 80, saved_row);

  // The order and then the position, the position only if the order was
  // written.
  bank.question_pointer = 1;
  // SaveWait restores any waiting notice when it goes, after the save has returned.
  SaveWait waiting(m);
  return SaveQuestionPointer(bank, waiting.Wait());
}

NextQuestion NextQuestionRecordNumber(Machine& m, QuestionBank& bank,
                                      SoundMode sound_mode) {
  NextQuestion next;
  // Not prepared yet (no count): prepare first.
  if (!IsValidQuestionCount(bank.question_count))
    next.saved = PrepareQuestionOrder(m, bank, sound_mode);
  // A pointer of 0 or past the count, such as 601 with a count of 600, forces a reshuffle that
  // sets it back to 1.
  if (bank.question_pointer < 1 || bank.question_pointer > bank.question_count)
    next.saved = ReshuffleQuestionOrder(m, bank, sound_mode);
  // Positions count from 1, as the pointer does, so the index here lies between 1 and the count.
  next.record_number =
      bank.question_order[static_cast<size_t>(bank.question_pointer)];
  return next;
}

void ReadQuestionRecord(Machine& m, float record_number,
                        QuestionRecord& record) {
  FileFailure failure;
  if (!LoadQuestionRecord(record_number, record, failure))
    MissingDataMessage(m, failure);
}

}  // namespace zq
