// The reshuffle of the question order and its notice on row 25.
#include <cmath>
#include <span>
#include <string>

#include "bank/array_search.h"
#include "bank/config_file.h"
#include "bank/question_order.h"
#include "screen/console.h"
#include "screen/image.h"
#include "screen/primitives.h"
#include "sound/cues.h"

namespace zq {

namespace {

constexpr int kNoticeRow = 25;
constexpr uint8_t kBlankRowAttribute =
    Attr(PcColour::kYellow, PcColour::kBlack);

// A uniform pseudo-random real in [0, 1) with 24 random bits, exactly as
// many as a single-precision real holds, so 1 can never come out.
float DrawUniform(std::mt19937& generator) {
  constexpr float kScale = 1.0f / 16777216.0f;  // 2^-24
  return static_cast<float>(generator() >> 8) * kScale;
}

}  // namespace

void ShuffleQuestionOrder(Machine& m, QuestionBank& bank,
                          SoundMode sound_mode) {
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
    ShuffleClick(m, sound_mode);
  }
}

SaveResult ReshuffleQuestionOrder(Machine& m, QuestionBank& bank,
                                  SoundMode sound_mode) {
  // No bank to shuffle: nothing is written, so nothing can fail to be.
  if (!IsValidQuestionCount(bank.question_count)) return {};
  ScreenImage saved_row;
  SetColour(m, PcColour::kWhite, PcColour::kBlack, /*blink=*/true);
  SaveRect(m, kNoticeRow, 1, kNoticeRow, 80, saved_row);
  PrintAt(m, std::string(80, ' '), kNoticeRow, 1, kBlankRowAttribute);
  SetCursor(m, kNoticeRow, 1);
  PrintText(m, "Shuffling questions", false);
  SetColour(m, PcColour::kWhite, PcColour::kBlack);
  ShuffleQuestionOrder(m, bank, sound_mode);
  RestoreRect(m, kNoticeRow, 1, kNoticeRow, 80, saved_row);

  // The order and then the position, the position only if the order was
  // written.
  bank.question_pointer = 1;
  return SaveQuestionPointer(bank);
}

}  // namespace zq
