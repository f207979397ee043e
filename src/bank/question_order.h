#ifndef ZEMBAQIX_BANK_QUESTION_ORDER_H_
#define ZEMBAQIX_BANK_QUESTION_ORDER_H_

#include <cstdint>
#include <functional>

#include "bank/data_file.h"
#include "bank/question_bank.h"

namespace zq {

// How close to the end of the order a saved position may come before the
// order is reshuffled: the questions of ten rounds of four players.
inline constexpr int16_t kReshuffleMargin = 40;

// How a game's question order begins after LoadQuestionOrder.
enum class OrderStart {
  kResume,       // at the saved position, in the order on disk
  kReshuffle,    // the order must be shuffled again
  kMissingData,  // a file is missing or unusable; the failure says which
};

// Reads the count of ZEMBAQIX.ANS into question_count and the order in
// ZEMBAQIX.QUE into positions 1 to the count. The game resumes (saved_pointer
// becomes question_pointer) unless the saved position is within 40 of the
// end or below 1, or the order file is short or not a permutation of 1 to
// the count. A missing or unusable answer file, or a missing or unreadable
// order file, gives kMissingData with `failure` saying why.
OrderStart LoadQuestionOrder(QuestionBank& bank, FileFailure& failure);

// Draws a new random order of 1 to question_count into positions 1 to
// question_count, one placement at a time by rejection sampling, calling
// `placed` after each placement. The new order is not on disk yet.
void ShuffleQuestionOrder(QuestionBank& bank,
                          const std::function<void()>& placed);

}  // namespace zq

#endif  // ZEMBAQIX_BANK_QUESTION_ORDER_H_
