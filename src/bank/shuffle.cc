// The draw of a new question order.
#include <cmath>
#include <span>

#include "bank/array_search.h"
#include "bank/question_order.h"

namespace zq {

namespace {

// A uniform pseudo-random real in [0, 1) with 24 random bits, exactly as
// many as a single-precision real holds, so 1 can never come out.
float DrawUniform(std::mt19937& generator) {
  constexpr float kScale = 1.0f / 16777216.0f;  // 2^-24
  return static_cast<float>(generator() >> 8) * kScale;
}

}  // namespace

void ShuffleQuestionOrder(QuestionBank& bank,
                          const std::function<void()>& placed) {
  const int16_t count = bank.question_count;
  if (!IsValidQuestionCount(count)) return;
  const std::span<float> used(bank.question_order.data() + 1,
                              static_cast<size_t>(count));
  for (float& entry : used) entry = -1;
  bank.order_on_disk = false;
  const auto count_real = static_cast<float>(count);
  for (float& entry : used) {
    float x = 0;
    // Draw until a number not yet placed comes up; unfilled places hold -1
    // and never match. The +0.5 gives the count half the chance of the
    // others and 0 (redrawn) the other half.
    do {
      x = std::floor(DrawUniform(bank.random_generator) * count_real + 0.5f);
    } while (x == 0 || x > count_real ||
             ArraySearch<float>(used, count, x, kSearchUp, kSearchEqual) != -1);
    entry = x;
    placed();
  }
}

}  // namespace zq
