#include "bank/answer_file.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "bank/data_file.h"
#include "bank/little_endian.h"
#include "bank/missing_data.h"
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
  return {&record.question_lines[0], &record.question_lines[1],
          &record.question_lines[2], &record.answers[0],
          &record.answers[1],        &record.answers[2],
          &record.answers[3],        &letter};
}

}  // namespace

std::optional<int16_t> ReadQuestionCount() {
  if (!FileExists(kAnswerFileName)) return std::nullopt;
  const auto head = ReadFileRange(kAnswerFileName, 0, kCountBytes);
  if (!head || head->size() != kCountBytes) return std::nullopt;
  const int16_t count = Int16At(*head, 0);
  const auto size = FileSize(kAnswerFileName);
  if (!IsValidQuestionCount(count) || !size || *size < RecordOffset(count + 1))
    return std::nullopt;
  return count;
}

void ReadQuestionRecord(Machine& m, float record_number,
                        QuestionRecord& record) {
  // Blank fields until the record has been read, as wide as they are.
  for (size_t i = 0; i < kQuestionLineCount; ++i)
    record.question_lines[i].assign(kQuestionLineWidth, ' ');
  for (size_t i = 0; i < kAnswerCount; ++i)
    record.answers[i].assign(kAnswerWidth, ' ');
  record.correct_letter = ' ';

  if (!FileExists(kAnswerFileName)) MissingDataMessage(m);
  const auto head = ReadFileRange(kAnswerFileName, 0, kCountBytes);
  if (!head || head->size() != kCountBytes) MissingDataMessage(m);
  const int16_t count = Int16At(*head, 0);
  if (!IsValidQuestionCount(count) || !std::isfinite(record_number))
    MissingDataMessage(m);
  const float whole = std::nearbyint(record_number);
  if (whole < 1 || whole > count) MissingDataMessage(m);
  const auto stored = ReadFileRange(
      kAnswerFileName, RecordOffset(static_cast<int>(whole)), kRecordBytes);
  if (!stored || stored->size() != kRecordBytes) MissingDataMessage(m);

  record = DecodeQuestionRecord(*stored);
}

QuestionRecord DecodeQuestionRecord(std::string_view stored) {
  QuestionRecord record;
  std::string letter;
  const auto fields = FieldsOf(record, letter);
  for (size_t i = 0; i < kFieldCount; ++i) {
    *fields[i] =
        std::string(stored.substr(kFields[i].offset, kFields[i].width));
    FieldScrambler(*fields[i], kScramblerKey);
  }
  record.correct_letter = letter.empty() ? ' ' : letter[0];
  return record;
}

std::string EncodeQuestionRecord(const QuestionRecord& record) {
  QuestionRecord copy = record;
  std::string letter(1, record.correct_letter);
  std::string stored;
  const auto fields = FieldsOf(copy, letter);
  for (size_t i = 0; i < kFieldCount; ++i) {
    std::string field = *fields[i];
    if (field.size() > kFields[i].width)
      throw std::invalid_argument("question record field too long: " + field);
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
  if (!IsValidQuestionCount(count) || bytes.size() != RecordOffset(count + 1))
    return std::nullopt;
  std::vector<QuestionRecord> records;
  for (int r = 1; r <= count; ++r)
    records.push_back(
        DecodeQuestionRecord(bytes.substr(RecordOffset(r), kRecordBytes)));
  return records;
}

}  // namespace zq
