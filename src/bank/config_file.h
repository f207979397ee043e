#ifndef ZEMBAQIX_BANK_CONFIG_FILE_H_
#define ZEMBAQIX_BANK_CONFIG_FILE_H_

#include <cstdint>
#include <optional>

#include "bank/data_file.h"
#include "bank/question_bank.h"

namespace zq {

// The configuration file: its first 16-bit word is the saved position in
// the question order; the bytes after it are kept as they are.
inline constexpr const char* kConfigFileName = "ZEMBAQIX.CFG";
// The most a configuration file is taken to hold: the position word and
// whatever a set-up left after it.
inline constexpr uint64_t kMaxConfigFileBytes = 512;
// The position a freshly created configuration file holds.
inline constexpr int16_t kFirstRunPointer = 74;

// The configuration file as a kind of data file: a position word, 0 to one
// past the largest bank, and at most kMaxConfigFileBytes in all.
const FileKind& ConfigFileKind();

// Writes 74 as the first word of ZEMBAQIX.CFG, making the file when it is
// missing and keeping its other bytes. The result says why when the file
// could not be written.
SaveResult WriteFirstRunConfigFile(const LockWait& wait = {});

// The saved position: the first word of ZEMBAQIX.CFG, or 0 when the file
// is too short to hold it (which leads to a reshuffle). Nothing when the
// file is missing or cannot be read, and then `failure` says why.
std::optional<int16_t> ReadSavedPointer(FileFailure& failure);

// Writes question_pointer as the first word of ZEMBAQIX.CFG, in place
// under the file's lock, keeping every other byte. When the order in
// memory is not yet in ZEMBAQIX.QUE it is written first, and the position
// only once it is there: a position is only ever saved with its order.
// The result names the file that could not be written, and why.
SaveResult SaveQuestionPointer(QuestionBank& bank, const LockWait& wait = {});

}  // namespace zq

#endif  // ZEMBAQIX_BANK_CONFIG_FILE_H_
