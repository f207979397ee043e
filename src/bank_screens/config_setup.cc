/*
 * Creates ZEMBAQIX.CFG on the first run after a short notice, and reads its saved position into
 * the bank.
 */
#include "bank_screens/config_setup.h"

#include "bank/config_file.h"
#include "bank_screens/missing_data.h"
#include "bank_screens/save_wait.h"
#include "machine/ticks.h"
#include "screen/console.h"

namespace zq {

namespace {

constexpr int16_t kFirstRunNoticeTicks = 36;

}  // namespace

SaveResult CreateConfigFile(Machine& m) {
  ClearScreen(m);
  SetColour(m, PcColour::kYellow, PcColour::kBlack);
  SetCursor(m, 14, 1);
  PrintText(m, "Initializing Zembaqix.....", false);
  WaitTicks(m, kFirstRunNoticeTicks);
  // Its Wait() becomes the lock wait for the write.
  SaveWait waiting(m);
  return WriteFirstRunConfigFile(waiting.Wait());
}

void ReadConfigFile(Machine& m, QuestionBank& bank) {
  FileFailure failure;
  const auto saved = ReadSavedPointer(failure);
  // MissingDataMessage throws, so the dereference below is reached only with a value.
  if (!saved) MissingDataMessage(m, failure);
  bank.saved_pointer = *saved;
}

}  // namespace zq
