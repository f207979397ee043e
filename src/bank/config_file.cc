#include "bank/config_file.h"

#include <span>
#include <string>

#include "bank/data_file.h"
#include "bank/little_endian.h"
#include "bank/missing_data.h"
#include "bank/order_file.h"
#include "dos/file_exists.h"
#include "machine/ticks.h"
#include "screen/console.h"

namespace zq {

namespace {

constexpr int16_t kFirstRunNoticeTicks = 36;

// The bytes of a 16-bit position word.
std::string PointerWord(int16_t pointer) {
  std::string word;
  AppendInt16(word, pointer);
  return word;
}

}  // namespace

SaveResult CreateConfigFile(Machine& m) {
  ClearScreen(m);
  SetColour(m, PcColour::kYellow, PcColour::kBlack);
  SetCursor(m, 14, 1);
  PrintText(m, "Initializing Zembaqix.....", false);
  WaitTicks(m, kFirstRunNoticeTicks);
  return WriteFileBytesAt(kConfigFileName, 0, PointerWord(kFirstRunPointer));
}

void ReadConfigFile(Machine& m, QuestionBank& bank) {
  if (!FileExists(kConfigFileName))
    MissingDataMessage(m, AbsentFileFailure(kConfigFileName));
  FileFailure failure;
  const auto word = ReadFileRange(kConfigFileName, 0, 2, &failure);
  if (!word) MissingDataMessage(m, failure);
  bank.saved_pointer = word->size() == 2 ? Int16At(*word, 0) : 0;
}

SaveResult SaveQuestionPointer(QuestionBank& bank) {
  if (!bank.order_on_disk) {
    SaveResult order_saved = WriteQuestionOrder(
        std::span<const float>(bank.question_order.data() + 1,
                               static_cast<size_t>(bank.question_count)));
    if (!order_saved) return order_saved;
    bank.order_on_disk = true;
  }
  return WriteFileBytesAt(kConfigFileName, 0,
                          PointerWord(bank.question_pointer));
}

}  // namespace zq
