// The question-source reader under any bytes, in whichever format it takes
// them for: every question it takes fits the answer file, every error names
// the file, and each question written back as source reads into the same
// record.
#include <cstdint>
#include <string>

#include "bank/answer_file.h"
#include "quizsource/source_parser.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/bank/source_writer.h"

using zq::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the file's ending, and with it how the format is
  // told: by the text, or as CSV or GIFT.
  static const char* const kNames[] = {"fuzz.txt", "fuzz.csv", "fuzz.gift"};
  const std::string name = size == 0 ? kNames[0] : kNames[data[0] % 3];
  const std::string text(reinterpret_cast<const char*>(data), size);
  zq::ParsedBank bank;
  zq::ReadQuizSource(text, name, {}, bank);
  for (const zq::SourceError& error : bank.errors) {
    Require(error.where.file == name, "an error names another file");
    Require(!error.message.empty(), "an error without a message");
  }
  for (const zq::SourceQuestion& question : bank.questions) {
    std::string stored;
    try {
      stored = zq::EncodeQuestionRecord(question.record);
    } catch (const std::invalid_argument&) {
      Require(false, "a parsed question does not fit the answer file");
    }
    Require(zq::DecodeQuestionRecord(stored) == question.record,
            "a parsed question does not survive the answer file");
    std::string error;
    const auto source = zq::RecordSource(question.record, error);
    Require(source.has_value(), "a parsed question cannot be written back");
    zq::ParsedBank again;
    zq::ReadQuizSource(*source, "again.txt", {}, again);
    Require(again.errors.empty() && again.questions.size() == 1 &&
                again.questions[0].record == question.record,
            "a question written back parses differently");
  }
  zq::CheckWholeBank(bank);
  return 0;
}
