#ifndef ZEMBAQIX_BANK_ANSWER_FILE_H_
#define ZEMBAQIX_BANK_ANSWER_FILE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bank/data_file.h"
#include "bank/question_record.h"

namespace zq {

// The answer file: a 16-bit count, then one 205-byte record per question,
// each text field scrambled on its own.
inline constexpr const char* kAnswerFileName = "ZEMBAQIX.ANS";
inline constexpr size_t kCountBytes = 2;
inline constexpr size_t kRecordBytes = 205;
// The most questions a bank holds (the question order has room for 600).
inline constexpr int16_t kMaxQuestionCount = 600;

// The byte offset of record `record_number` (1-based) in the answer file.
constexpr uint64_t RecordOffset(int record_number) {
  return kCountBytes + kRecordBytes * static_cast<uint64_t>(record_number - 1);
}

// Whether `count` is a number of questions a bank may hold: 1 to 600.
constexpr bool IsValidQuestionCount(int count) {
  return count >= 1 && count <= kMaxQuestionCount;
}

// Fills `record` with the plain text of record `record_number` (a whole
// number held as a real; it is rounded) of ZEMBAQIX.ANS and returns true.
// A missing file, a count outside 1 to 600, a record number outside 1 to
// the count or a file too short to hold the record leave `record` blank
// and give false, with `failure` saying why: no byte beyond the bank is
// ever read.
bool LoadQuestionRecord(float record_number, QuestionRecord& record,
                        FileFailure& failure);

// The count at the head of ZEMBAQIX.ANS when the file is there, names 1 to
// 600 questions and is long enough to hold them all; nothing otherwise,
// and then `failure`, when given, says why ("count 0 is outside 1-600").
std::optional<int16_t> ReadQuestionCount(FileFailure* failure = nullptr);

// The 205 stored bytes of `record`: each field padded with blanks to its
// width and scrambled. Throws std::invalid_argument when a field is longer
// than its width.
std::string EncodeQuestionRecord(const QuestionRecord& record);

// The plain record held in 205 stored bytes.
QuestionRecord DecodeQuestionRecord(std::string_view stored);

// The bytes of a whole answer file holding `records` in order. Throws
// std::invalid_argument for a bank of no questions or more than 600.
std::string EncodeAnswerFile(const std::vector<QuestionRecord>& records);

// The records of the answer file `bytes`, or nothing when its count is
// outside 1 to 600 or its length is not exactly that many records.
std::optional<std::vector<QuestionRecord>> DecodeAnswerFile(
    std::string_view bytes);

}  // namespace zq

#endif  // ZEMBAQIX_BANK_ANSWER_FILE_H_
