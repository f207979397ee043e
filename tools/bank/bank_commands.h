#ifndef ZEMBAQIX_TOOLS_BANK_BANK_COMMANDS_H_
#define ZEMBAQIX_TOOLS_BANK_BANK_COMMANDS_H_

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "quizsource/source_parser.h"

namespace zq {

// The commands of zembaqix-bank. Each returns the exit status (0 or 1),
// writes its result to `out` and every error to `err`; on an error nothing
// is written to any file and nothing to `out`.

// Builds ZEMBAQIX.ANS and ZEMBAQIX.QUE in `dir` (made when missing) from
// the sources, in order. The order file is shuffled from `seed` (0: the
// order of the sources), or from a random seed when none is given. With
// `skip_invalid` the questions without errors are built and each one left
// out is named with its reason; else a source with errors builds nothing.
int BuildCommand(const std::vector<std::string>& sources,
                 const std::string& dir, std::optional<uint32_t> seed,
                 bool skip_invalid, const SourceOptions& options,
                 std::ostream& out, std::ostream& err);

// Reports every error and warning of the sources as FILE:LINE: message,
// then how many questions there are, how the right answers fall on A to D
// and what an editor would look at.
int CheckCommand(const std::vector<std::string>& sources,
                 const SourceOptions& options, std::ostream& out,
                 std::ostream& err);

// How a bank is written back.
enum class DumpFormat { kText, kCsv };

// Writes the bank in `dir` back as source, in the plain text format or as
// CSV for a spreadsheet; building either gives the same ZEMBAQIX.ANS, byte
// for byte.
int DumpCommand(const std::string& dir, DumpFormat format, std::ostream& out,
                std::ostream& err);

// Turns a trivia JSON file into source, placing each right answer at a
// letter drawn from `seed` (random when none is given); each entry that
// cannot be used is named on `err` with its reason. A question source in
// another format (CSV, GIFT) is written out as plain text source.
int ImportCommand(const std::string& file, std::optional<uint32_t> seed,
                  const SourceOptions& options, std::ostream& out,
                  std::ostream& err);

}  // namespace zq

#endif  // ZEMBAQIX_TOOLS_BANK_BANK_COMMANDS_H_
