#include "bank/config_file.h"

#include <string>

#include "bank/data_file.h"
#include "bank/little_endian.h"
#include "bank/missing_data.h"
#include "dos/file_exists.h"
#include "screen/console.h"
#include "screen/keyboard.h"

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

bool CreateConfigFile(Machine& m) {
  ClearScreen(m);
  SetColour(m, 14, 0);
  SetCursor(m, 14, 1);
  PrintText(m, "Initializing Zembaqix.....", false);
  WaitTicks(m, kFirstRunNoticeTicks);
  return WriteFileBytesAt(kConfigFileName, 0, PointerWord(kFirstRunPointer));
}

void ReadConfigFile(Machine& m, QuestionBank& bank) {
  if (!FileExists(kConfigFileName)) MissingDataMessage(m);
  const auto word = ReadFileRange(kConfigFileName, 0, 2);
  if (!word) MissingDataMessage(m);
  bank.saved_pointer = word->size() == 2 ? Int16At(*word, 0) : 0;
}

bool SaveQuestionPointer(const QuestionBank& bank) {
  return WriteFileBytesAt(kConfigFileName, 0,
                          PointerWord(bank.question_pointer));
}

}  // namespace zq
