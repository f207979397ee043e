// ZEMBAQIX.ANS under any bytes: the whole-file decoder, the game's record
// reader and the bank tool's dump. Whatever the file holds, the reader
// either gives a record inside the file or shows the missing-data message;
// a file that decodes builds back to the same bytes, and every record that
// can be written as source parses back into the same record.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "bank/answer_file.h"
#include "bank/little_endian.h"
#include "bank_screens/question_supply.h"
#include "dos/program_end.h"
#include "machine/machine.h"
#include "quizsource/source_parser.h"
#include "testing/headless.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/bank/source_writer.h"

namespace {

using zq::fuzz::Require;

// Reads record `number` through the game's reader; true when it was read,
// false when the missing-data message ended the program.
bool ReadRecord(float number, zq::QuestionRecord& record) {
  zq::HeadlessPlatform pc;
  zq::Machine m(pc);
  try {
    zq::ReadQuestionRecord(m, number, record);
    return true;
  } catch (const zq::EndProgram&) {
    return false;
  }
}

void CheckSourceRoundTrip(const zq::QuestionRecord& record) {
  std::string error;
  const auto source = zq::RecordSource(record, error);
  if (!source) return;
  zq::ParsedBank parsed;
  zq::ParseSource(*source, "dump.txt", parsed);
  Require(parsed.errors.empty(), "dumped source does not parse");
  Require(parsed.questions.size() == 1, "dumped source is not one question");
  Require(zq::EncodeQuestionRecord(parsed.questions[0].record) ==
              zq::EncodeQuestionRecord(record),
          "dumped source builds a different record");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zq::fuzz::EnterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const auto records = zq::DecodeAnswerFile(bytes);
  if (records) {
    Require(zq::EncodeAnswerFile(*records) == bytes,
            "a decoded answer file builds back to other bytes");
    for (const zq::QuestionRecord& record : *records) {
      CheckSourceRoundTrip(record);
    }
  }

  zq::fixture::PutFile(zq::kAnswerFileName, bytes);
  const auto count = zq::ReadQuestionCount();
  if (records) {
    Require(count && static_cast<size_t>(*count) == records->size(),
            "the count reader misses a bank the decoder reads");
  }
  if (count) {
    Require(zq::IsValidQuestionCount(*count) &&
                zq::RecordOffset(*count + 1) <= size,
            "a count that the file cannot hold");
  }
  const int16_t stated = size >= 2 ? zq::Int16At(bytes, 0) : 0;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (float number :
       {1.0f, 0.0f, 0.4f, 0.6f, static_cast<float>(stated), stated + 0.5f,
        stated + 1.0f, -1.0f, 1e9f, -1e9f, nan, inf, -inf}) {
    zq::QuestionRecord record;
    const bool read = ReadRecord(number, record);
    if (!read) continue;
    // A record was read: its number lies inside the count, and the file
    // holds the whole record.
    const float whole = std::nearbyint(number);
    Require(whole >= 1 && whole <= stated && zq::IsValidQuestionCount(stated),
            "a record read outside the count");
    Require(
        zq::RecordOffset(static_cast<int>(whole)) + zq::kRecordBytes <= size,
        "a record read beyond the end of the file");
    if (records) {
      Require(record == (*records)[static_cast<size_t>(whole) - 1],
              "the reader and the decoder give different records");
    }
  }
  return 0;
}
