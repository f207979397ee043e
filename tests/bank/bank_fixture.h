#ifndef ZEMBAQIX_TESTS_BANK_BANK_FIXTURE_H_
#define ZEMBAQIX_TESTS_BANK_BANK_FIXTURE_H_

#include <string>
#include <vector>

#include "bank/answer_file.h"
#include "bank/little_endian.h"
#include "bank/order_file.h"
#include "bank/question_record.h"

namespace zq::fixture {

// `text` padded with blanks to `width`.
inline std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// A record whose every field names the record number, so a read of the
// wrong record or field shows.
inline QuestionRecord NumberedRecord(int number) {
  const std::string n = std::to_string(number);
  QuestionRecord record;
  for (size_t i = 0; i < kQuestionLineCount; ++i)
    record.question_lines[i] = Padded(
        "Question " + n + " line " + std::to_string(i + 1), kQuestionLineWidth);
  for (size_t i = 0; i < kAnswerCount; ++i)
    record.answers[i] =
        Padded("Answer " + std::string(1, static_cast<char>('A' + i)) + n,
               kAnswerWidth);
  record.correct_letter = "ABCD"[number % 4];
  return record;
}

// The bytes of an answer file of `count` numbered records.
inline std::string NumberedAnswerFile(int count) {
  std::vector<QuestionRecord> records;
  for (int r = 1; r <= count; ++r) records.push_back(NumberedRecord(r));
  return EncodeAnswerFile(records);
}

// The bytes of an order file holding `entries`.
inline std::string OrderFileBytes(const std::vector<float>& entries) {
  return EncodeQuestionOrder(entries);
}

// The order 1, 2, ..., count.
inline std::vector<float> IdentityOrder(int count) {
  std::vector<float> order;
  for (int i = 1; i <= count; ++i) order.push_back(static_cast<float>(i));
  return order;
}

// A configuration file whose first word is `pointer`, then `rest`.
inline std::string ConfigBytes(int16_t pointer, const std::string& rest = "") {
  std::string bytes;
  AppendInt16(bytes, pointer);
  return bytes + rest;
}

}  // namespace zq::fixture

#endif  // ZEMBAQIX_TESTS_BANK_BANK_FIXTURE_H_
