#ifndef ZEMBAQIX_BANK_CONFIG_FILE_H_
#define ZEMBAQIX_BANK_CONFIG_FILE_H_

#include <cstdint>

#include "bank/data_file.h"
#include "bank/question_bank.h"
#include "machine/machine.h"

namespace zq {

// The configuration file: its first 16-bit word is the saved position in
// the question order; the bytes after it are kept as they are.
inline constexpr const char* kConfigFileName = "ZEMBAQIX.CFG";
// The position a freshly created configuration file holds.
inline constexpr int16_t kFirstRunPointer = 74;

// The first run's notice ("Initializing Zembaqix....." for about two
// seconds), then ZEMBAQIX.CFG with 74 as its first word. The result says
// why when the file could not be written.
SaveResult CreateConfigFile(Machine& m);

// Reads the saved position from ZEMBAQIX.CFG into saved_pointer; a file
// too short to hold it gives 0 (which leads to a reshuffle). A missing or
// unreadable file shows the missing-data message, which ends the program.
void ReadConfigFile(Machine& m, QuestionBank& bank);

// Writes question_pointer as the first word of ZEMBAQIX.CFG, in place
// under the file's lock, keeping every other byte. When the order in
// memory is not yet in ZEMBAQIX.QUE it is written first, and the position
// only once it is there: a position is only ever saved with its order.
// The result names the file that could not be written, and why.
SaveResult SaveQuestionPointer(QuestionBank& bank);

}  // namespace zq

#endif  // ZEMBAQIX_BANK_CONFIG_FILE_H_
