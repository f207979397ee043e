/*
 * Reads and writes the bank's answer file: a 16-bit count, then fixed 205-byte records whose eight
 * text fields are each scrambled on their own. kFields and FieldsOf pair each field's place in the
 * stored bytes with its string in a QuestionRecord, so encoding and decoding walk the same eight
 * slots in the same order. Reads from disk go through CountAtHead, which requires the file and a
 * count of 1 to 600. ReadQuestionCount also demands room for every record, while
 * LoadQuestionRecord checks only the one record it reads.
 */
#include "bank/answer_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "bank/data_file.h"
#include "bank/little_endian.h"
#include "bank/scrambler.h"
#include "dos/file_exists.h"

namespace zq {

namespace {

// Where each of the eight fields lies within a record, in reading order:
// question lines 1-3, answers A-D, the correct letter.
struct FieldPlace {
  size_t offset;
  size_t width;
};
constexpr size_t kFieldCount = kQuestionLineCount + kAnswerCount + 1;
// The places tile the record with no gaps: question lines at steps of 36, answers at steps of 24
// from 108, and the letter at 204 ends the 205-byte record.
constexpr std::array<FieldPlace, kFieldCount> kFields = {{
    {0, kQuestionLineWidth},
    {36, kQuestionLineWidth},
    {72, kQuestionLineWidth},
    {108, kAnswerWidth},
    {132, kAnswerWidth},
    {156, kAnswerWidth},
    {180, kAnswerWidth},
    {204, 1},
}};

// The record's eight text fields in reading order.
std::array<std::string*, kFieldCount> FieldsOf(QuestionRecord& record,
                                               std::string& letter) {
  // The pointers aim into `record` and `letter`, so both must outlive the array; callers keep
  // `letter` as a local beside the record for this reason.
  return {&record.question_lines[0], &record.question_lines[1],
          &record.question_lines[2], &record.answers[0],
          &record.answers[1],        &record.answers[2],
          &record.answers[3],        &letter};
}

// The count at the head of ZEMBAQIX.ANS when it is 1 to 600; otherwise
// nothing, with `why` filled.
std::optional<int16_t> CountAtHead(FileFailure& why) {
  if (!FileExists(kAnswerFileName)) {
    why = AbsentFileFailure(kAnswerFileName);
    return std::nullopt;
  }
  const auto head = ReadFileRange(kAnswerFileName, 0, kCountBytes, &why);
  if (!head) return std::nullopt;
  // A read at the end of the file can return fewer bytes than asked for, so the length is checked
  // before Int16At uses it.
  if (head->size() != kCountBytes) {
    why = {kAnswerFileName, "the file is too short to hold a count"};
    return std::nullopt;
  }
  const int16_t count = Int16At(*head, 0);
  if (!IsValidQuestionCount(count)) {
    why = {kAnswerFileName, "count " + std::to_string(count) +
                                " is outside 1-" +
                                std::to_string(kMaxQuestionCount)};
    return std::nullopt;
  }
  return count;
}

// CountAtHead, and the file must also be long enough to hold every record
// the count names.
std::optional<int16_t> CheckedQuestionCount(FileFailure& why) {
  const auto count = CountAtHead(why);
  if (!count) return std::nullopt;
  // Example: a count of 3 needs 2 + 3 * 205 = 617 bytes, the offset where a fourth record would
  // begin.
  const uint64_t needed = RecordOffset(*count + 1);
  const auto size = FileSize(kAnswerFileName);
  if (!size) {
    why = AbsentFileFailure(kAnswerFileName);
    return std::nullopt;
  }
  if (*size < needed) {
    why = {kAnswerFileName, "count " + std::to_string(*count) + " needs " +
                                std::to_string(needed) +
                                " bytes, the file has " +
                                std::to_string(*size)};
    return std::nullopt;
  }
  return count;
}

}  // namespace

std::optional<int16_t> ReadQuestionCount(FileFailure* failure) {
  FileFailure why;
  const auto count = CheckedQuestionCount(why);
  // `failure` is written only on a miss; on success the caller's value is left as it was.
  if (!count && failure != nullptr) *failure = why;
  return count;
}

bool LoadQuestionRecord(float record_number, QuestionRecord& record,
                        FileFailure& failure) {
  // Blank fields until the record has been read, as wide as they are.
  for (size_t i = 0; i < kQuestionLineCount; ++i)
    record.question_lines[i].assign(kQuestionLineWidth, ' ');
  for (size_t i = 0; i < kAnswerCount; ++i)
    record.answers[i].assign(kAnswerWidth, ' ');
  record.correct_letter = ' ';

  // Only the count is checked here, not the whole length. A file cut short past this record still
  // serves it, and the size check after the read catches a record that is itself cut off.
  const auto count = CountAtHead(failure);
  if (!count) return false;
  if (!std::isfinite(record_number)) {
    failure = {kAnswerFileName, "a record number is no number"};
    return false;
  }
  // nearbyint rounds in the current mode, by default to the nearest value with ties to even: 2.5
  // gives 2 and 3.5 gives 4, while 0.4 gives 0 and is refused.
  const float whole = std::nearbyint(record_number);
  if (whole < 1 || whole > *count) {
    // The clamp keeps the cast to long long in range for huge numbers: 1e20 is reported as
    // 1000000000.
    failure = {kAnswerFileName, "record " +
                                    std::to_string(static_cast<long long>(
                                        std::clamp(whole, -1e9f, 1e9f))) +
                                    " is outside 1-" + std::to_string(*count)};
    return false;
  }
  const int number = static_cast<int>(whole);
  const auto stored = ReadFileRange(kAnswerFileName, RecordOffset(number),
                                    kRecordBytes, &failure);
  if (!stored) return false;
  if (stored->size() != kRecordBytes) {
    failure = {kAnswerFileName,
               "the file ends within record " + std::to_string(number)};
    return false;
  }
  record = DecodeQuestionRecord(*stored);
  return true;
}

QuestionRecord DecodeQuestionRecord(std::string_view stored) {
  QuestionRecord record;
  std::string letter;
  // The same FieldScrambler call with the same key serves both directions, so running it over the
  // stored bytes yields the plain text the encoder was given.
  const auto fields = FieldsOf(record, letter);
  for (size_t i = 0; i < kFieldCount; ++i) {
    *fields[i] =
        std::string(stored.substr(kFields[i].offset, kFields[i].width));
    FieldScrambler(*fields[i], kScramblerKey);
  }
  // `letter` is empty only when `stored` ends at byte 204.
  record.correct_letter = letter.empty() ? ' ' : letter[0];
  return record;
}

std::string EncodeQuestionRecord(const QuestionRecord& record) {
  // The copy exists because FieldsOf hands out non-const pointers. Each field is copied again
  // before it is scrambled, so `copy` itself stays plain.
  QuestionRecord copy = record;
  std::string letter(1, record.correct_letter);
  std::string stored;
  const auto fields = FieldsOf(copy, letter);
  for (size_t i = 0; i < kFieldCount; ++i) {
    std::string field = *fields[i];
    if (field.size() > kFields[i].width)
      throw std::invalid_argument("question record field too long: " + field);
    // A shorter field is padded with blanks, so a three-letter answer still takes its 24 stored
    // bytes.
    field.resize(kFields[i].width, ' ');
    FieldScrambler(field, kScramblerKey);
    stored += field;
  }
  return stored;
}

std::string EncodeAnswerFile(const std::vector<QuestionRecord>& records) {
  if (!IsValidQuestionCount(static_cast<int>(records.size())))
    throw std::invalid_argument("a bank holds 1 to 600 questions");
  std::string bytes;
  AppendInt16(bytes, static_cast<int16_t>(records.size()));
  for (const QuestionRecord& record : records)
    bytes += EncodeQuestionRecord(record);
  return bytes;
}

std::optional<std::vector<QuestionRecord>> DecodeAnswerFile(
    std::string_view bytes) {
  if (bytes.size() < kCountBytes) return std::nullopt;
  const int16_t count = Int16At(bytes, 0);
  // The length must be exact: a bank of 2 questions is 412 bytes, and one trailing byte more is
  // refused.
  if (!IsValidQuestionCount(count) || bytes.size() != RecordOffset(count + 1))
    return std::nullopt;
  std::vector<QuestionRecord> records;
  for (int r = 1; r <= count; ++r)
    records.push_back(
        DecodeQuestionRecord(bytes.substr(RecordOffset(r), kRecordBytes)));
  return records;
}

}  // namespace zq
