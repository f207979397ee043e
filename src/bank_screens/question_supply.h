#ifndef ZEMBAQIX_BANK_SCREENS_QUESTION_SUPPLY_H_
#define ZEMBAQIX_BANK_SCREENS_QUESTION_SUPPLY_H_

#include "bank/data_file.h"
#include "bank/question_bank.h"
#include "bank/question_record.h"
#include "machine/machine.h"
#include "sound/cues.h"

namespace zq {

// Makes the question order ready for a game: reseeds the generator from
// the time of day, reads the count of ZEMBAQIX.ANS and the order in
// ZEMBAQIX.QUE, then adopts saved_pointer as question_pointer, or
// reshuffles (with its notice on row 25) and starts again at position 1
// when the saved position is within 40 of the end, below 1, or the order
// file is short or not a permutation of 1 to the count (LoadQuestionOrder).
// A missing or unusable answer file, or a missing order file, shows the
// missing-data message, which ends the program. The result says which file
// could not be written, and why (the order in memory is still good).
SaveResult PrepareQuestionOrder(Machine& m, QuestionBank& bank,
                                SoundMode sound_mode);

// Shuffles with the notice on row 25 (row 25 shows as before afterwards),
// each placement clicking the speaker unless the sound is off; then sets
// question_pointer to 1 and saves the order and the position
// (SaveQuestionPointer): an order that could not be written leaves the
// saved position as it was, so the next run does not take the old order
// from its start again. The result says what could not be written.
SaveResult ReshuffleQuestionOrder(Machine& m, QuestionBank& bank,
                                  SoundMode sound_mode);

// The record number of the question to ask now: the entry of the order at
// question_pointer. A game longer than the margin of 40 can move the
// pointer past the used entries; the order is then reshuffled first (as
// at start-up, notice and all) and the pointer starts again at 1, so an
// entry beyond the order is never used. The round loop still adds 1 to
// question_pointer after each turn.
struct NextQuestion {
  float record_number = 0;
  SaveResult saved;  // what became of a reshuffle's files
};
NextQuestion NextQuestionRecordNumber(Machine& m, QuestionBank& bank,
                                      SoundMode sound_mode);

// Fills `record` with record `record_number` of ZEMBAQIX.ANS
// (LoadQuestionRecord). A missing file, a count outside 1 to 600, a record
// number outside 1 to the count or a file too short to hold the record
// all show the missing-data message, which ends the program, with
// `record` blank: no byte beyond the bank is ever read.
void ReadQuestionRecord(Machine& m, float record_number,
                        QuestionRecord& record);

}  // namespace zq

#endif  // ZEMBAQIX_BANK_SCREENS_QUESTION_SUPPLY_H_
