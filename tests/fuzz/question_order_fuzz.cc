// ZEMBAQIX.QUE and ZEMBAQIX.CFG under any bytes, beside an answer file of
// any count: the game reads the saved position and the order, reshuffles
// when it must, and then every question it asks, through more than two
// passes of the order, is a whole record number inside the bank that the
// reader can read. The order left on disk is a permutation of the bank.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bank/answer_file.h"
#include "bank/config_file.h"
#include "bank/data_file.h"
#include "bank/little_endian.h"
#include "bank/order_file.h"
#include "bank/question_bank.h"
#include "bank_screens/config_setup.h"
#include "bank_screens/question_supply.h"
#include "dos/program_end.h"
#include "machine/machine.h"
#include "sound/cues.h"
#include "testing/headless.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using zq::fuzz::Require;

// An answer file whose head states `stated` questions and which holds
// `held` blank records.
std::string AnswerFile(int16_t stated, int held) {
  std::string bytes(2, '\0');
  bytes[0] = static_cast<char>(stated & 0xFF);
  bytes[1] = static_cast<char>((stated >> 8) & 0xFF);
  bytes.append(static_cast<size_t>(held) * zq::kRecordBytes, ' ');
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zq::fuzz::EnterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const auto stated = input.ConsumeIntegralInRange<int16_t>(-1, 601);
  const int held =
      std::max(0, stated - input.ConsumeIntegralInRange<int>(0, 1));
  const std::string config = input.ConsumeRandomLengthString(4);
  const std::string order = input.ConsumeRemainingBytesAsString();

  zq::fixture::PutFile(zq::kAnswerFileName, AnswerFile(stated, held));
  zq::fixture::PutFile(zq::kConfigFileName, config);
  zq::fixture::PutFile(zq::kOrderFileName, order);

  zq::HeadlessPlatform pc;
  zq::Machine m(pc);
  zq::QuestionBank bank;
  try {
    zq::ReadConfigFile(m, bank);
    zq::PrepareQuestionOrder(m, bank, zq::SoundMode::kOff);
  } catch (const zq::EndProgram&) {
    // The missing-data message: only for a bank that cannot be used.
    Require(!zq::IsValidQuestionCount(stated) || held < stated,
            "a usable bank refused");
    return 0;
  }
  Require(zq::IsValidQuestionCount(stated) && held == stated,
          "an unusable bank accepted");
  Require(bank.question_count == stated, "the count read wrongly");

  const auto stored = zq::ReadWholeFile(zq::kOrderFileName);
  std::vector<float> entries(static_cast<size_t>(stated));
  Require(stored && zq::DecodeQuestionOrder(*stored, entries) &&
              zq::IsQuestionOrder(entries),
          "the order on disk is not a permutation of the bank");

  const int turns = 2 * stated + 3;
  for (int turn = 0; turn < turns; ++turn) {
    const float number =
        zq::NextQuestionRecordNumber(m, bank, zq::SoundMode::kOff)
            .record_number;
    Require(std::isfinite(number) && number == std::nearbyint(number) &&
                number >= 1 && number <= stated,
            "a question asked outside the bank");
    zq::QuestionRecord record;
    try {
      zq::ReadQuestionRecord(m, number, record);
    } catch (const zq::EndProgram&) {
      Require(false, "a question of the bank could not be read");
    }
    ++bank.question_pointer;
  }
  return 0;
}
