#ifndef ZEMBAQIX_DOS_PROGRAM_OPTIONS_H_
#define ZEMBAQIX_DOS_PROGRAM_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

namespace zq {

// Answers a program's command line when it is only "--help" (writes
// `usage`) or only "--version" (writes "PROGRAM VERSION"), on standard
// output: the exit status then, nothing for any other line.
std::optional<int> AnswerHelpOrVersion(const std::vector<std::string>& args,
                                       const char* program, const char* usage);

}  // namespace zq

#endif  // ZEMBAQIX_DOS_PROGRAM_OPTIONS_H_
