#ifndef ZEMBAQIX_BANK_SCREENS_CONFIG_SETUP_H_
#define ZEMBAQIX_BANK_SCREENS_CONFIG_SETUP_H_

#include "bank/data_file.h"
#include "bank/question_bank.h"
#include "machine/machine.h"

namespace zq {

// The first run's notice ("Initializing Zembaqix....." for about two
// seconds), then ZEMBAQIX.CFG with 74 as its first word. The result says
// why when the file could not be written.
SaveResult CreateConfigFile(Machine& m);

// Reads the saved position from ZEMBAQIX.CFG into saved_pointer; a file
// too short to hold it gives 0 (which leads to a reshuffle). A missing or
// unreadable file shows the missing-data message, which ends the program.
void ReadConfigFile(Machine& m, QuestionBank& bank);

}  // namespace zq

#endif  // ZEMBAQIX_BANK_SCREENS_CONFIG_SETUP_H_
