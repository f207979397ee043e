#ifndef ZEMBAQIX_BANK_SCREENS_MISSING_DATA_H_
#define ZEMBAQIX_BANK_SCREENS_MISSING_DATA_H_

#include "bank/data_file.h"
#include "machine/machine.h"

namespace zq {

// The screen shown when a data file is missing or cannot be used: a box
// saying the game has not been installed properly and where to get help.
// Ends the program (throws EndProgram{0}) with `why` ("ZEMBAQIX.QUE: No
// such file or directory") as the line to print once the terminal is back;
// nothing is saved.
[[noreturn]] void MissingDataMessage(Machine& m, const FileFailure& why);

}  // namespace zq

#endif  // ZEMBAQIX_BANK_SCREENS_MISSING_DATA_H_
