#ifndef ZEMBAQIX_BANK_HIGH_SCORES_H_
#define ZEMBAQIX_BANK_HIGH_SCORES_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "bank/data_file.h"

namespace zq {

// The high-score text file: ten CR LF lines, a name and a score for each
// of the five best scores ever reached, best first.
inline constexpr const char* kHighScoreFileName = "ZEMBAQIX.WIN";
inline constexpr size_t kHighScoreEntries = 5;
inline constexpr size_t kHighScorePlayers = 4;
// The longest name a player can have; a longer one in the file is damage.
inline constexpr size_t kMaxHighScoreNameLength = 8;

// The largest high-score file: five names of 8 characters and five scores
// of six characters with their blanks, every line ended by CR LF.
inline constexpr uint64_t kMaxHighScoreFileBytes =
    kHighScoreEntries * ((kMaxHighScoreNameLength + 2) + (8 + 2));

// The high-score file as a kind of data file: at most its largest size,
// and one to five places of a name line and a score line.
const FileKind& HighScoreFileKind();

// One place of the table; an empty place is the empty name with score 0.
struct HighScoreEntry {
  std::string name;
  int16_t score = 0;
  bool operator==(const HighScoreEntry&) const = default;
};
using HighScoreTable = std::array<HighScoreEntry, kHighScoreEntries>;

// The table held in the text of a high-score file. Each line is read
// whole, so a name keeps its commas, quotes and leading blanks. A place
// whose lines are missing, whose name is longer than 8 characters or
// whose score is not a whole number from 0 to 32767 counts as empty.
HighScoreTable ParseHighScoreFile(std::string_view text);

// The text of the high-score file for `table`: name line, then the score
// with a sign position (blank or "-") and a trailing blank, CR LF each.
std::string FormatHighScoreFile(const HighScoreTable& table);

// The table after a game: a player qualifies with a score above at least
// one score of the table; the five table places and the four player slots
// are sorted by score, best first, equal scores never exchanged, and the
// first five are the new table.
HighScoreTable MergeHighScores(
    const HighScoreTable& table,
    const std::array<std::string, kHighScorePlayers>& names,
    const std::array<int16_t, kHighScorePlayers>& scores);

// What an update of the high-score file gives: the table to show, and
// what became of the file.
struct HighScoreUpdate {
  HighScoreTable table;
  SaveResult saved;
};

// Merges the game's scores into ZEMBAQIX.WIN (a missing file is an empty
// table) and writes the file back whole, all under the file's lock so that
// two games ending at once both keep their scores. When the file could not
// be written the old file is as it was and `saved` names the failure; a
// file that could not be read gives the game's scores alone as the table.
HighScoreUpdate SaveHighScores(
    const std::array<std::string, kHighScorePlayers>& names,
    const std::array<int16_t, kHighScorePlayers>& scores,
    const LockWait& wait = {});

}  // namespace zq

#endif  // ZEMBAQIX_BANK_HIGH_SCORES_H_
