#ifndef ZEMBAQIX_BANK_SCREENS_HIGH_SCORE_TABLE_H_
#define ZEMBAQIX_BANK_SCREENS_HIGH_SCORE_TABLE_H_

#include <array>
#include <cstdint>
#include <string>

#include "bank/data_file.h"
#include "bank/high_scores.h"
#include "machine/machine.h"

namespace zq {

// Merges the game's scores into ZEMBAQIX.WIN and writes the file back
// under its lock (SaveHighScores), then shows the table in its box at the
// top of the screen. When the file could not be written the old file is
// as it was, and a line under the box says so ("Scores not saved:
// ZEMBAQIX.WIN: Permission denied"); the result names the failure.
SaveResult UpdateHighScores(
    Machine& m, const std::array<std::string, kHighScorePlayers>& names,
    const std::array<int16_t, kHighScorePlayers>& scores);

}  // namespace zq

#endif  // ZEMBAQIX_BANK_SCREENS_HIGH_SCORE_TABLE_H_
