#ifndef ZEMBAQIX_BANK_QUESTION_BANK_H_
#define ZEMBAQIX_BANK_QUESTION_BANK_H_

#include <array>
#include <cstdint>
#include <random>

#include "bank/answer_file.h"
#include "bank/question_record.h"

namespace zq {

// The question bank as the run keeps it: how many questions the answer
// file holds, the shuffled order of their record numbers (positions 1 to
// question_count used, 0 never), where in that order the next question
// stands, the position that decides a reshuffle, the current question and
// the generator the shuffle draws from.
struct QuestionBank {
  int16_t question_count = 0;
  std::array<float, kMaxQuestionCount + 1> question_order{};
  // False while ZEMBAQIX.QUE holds another order than question_order (a
  // reshuffle that could not be saved): a saved position would then point
  // into the wrong order.
  bool order_on_disk = true;
  int16_t question_pointer = 0;
  int16_t saved_pointer = 0;
  QuestionRecord record;
  std::mt19937 random_generator;
};

}  // namespace zq

#endif  // ZEMBAQIX_BANK_QUESTION_BANK_H_
