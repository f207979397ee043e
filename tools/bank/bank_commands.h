#ifndef ZEMBAQIX_TOOLS_BANK_BANK_COMMANDS_H_
#define ZEMBAQIX_TOOLS_BANK_BANK_COMMANDS_H_

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace zq {

// The commands of zembaqix-bank. Each returns the exit status (0 or 1),
// writes its result to `out` and every error to `err`; on an error nothing
// is written to any file and nothing to `out`.

// Builds ZEMBAQIX.ANS and ZEMBAQIX.QUE in `dir` (made when missing) from
// the sources, in order. The order file is shuffled from `seed` (0: the
// order of the sources), or from a random seed when none is given.
int BuildCommand(const std::vector<std::string>& sources,
                 const std::string& dir, std::optional<uint32_t> seed,
                 std::ostream& out, std::ostream& err);

// Reports every error of the sources as FILE:LINE: message, then how many
// questions there are and how the right answers fall on A to D.
int CheckCommand(const std::vector<std::string>& sources, std::ostream& out,
                 std::ostream& err);

// Writes the bank in `dir` back as source; building that source gives the
// same ZEMBAQIX.ANS, byte for byte.
int DumpCommand(const std::string& dir, std::ostream& out, std::ostream& err);

// Turns a trivia JSON file into source, placing each right answer at a
// letter drawn from `seed` (random when none is given); questions that
// cannot be used are skipped and counted on `err`.
int ImportCommand(const std::string& json_file, std::optional<uint32_t> seed,
                  std::ostream& out, std::ostream& err);

}  // namespace zq

#endif  // ZEMBAQIX_TOOLS_BANK_BANK_COMMANDS_H_
