#ifndef ZEMBAQIX_DOS_PROGRAM_OPTIONS_H_
#define ZEMBAQIX_DOS_PROGRAM_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

namespace zq {

// Answers a program's command line when it is only "--help" (writes
// `usage`) or only "--version" (writes "PROGRAM VERSION"), on standard
// output: the exit status then (1 when it could not be written, said on
// standard error), nothing for any other line.
std::optional<int> AnswerHelpOrVersion(const std::vector<std::string>& args,
                                       const char* program, const char* usage);

// Ends a program's writing to standard output: flushes and closes it and,
// when any of its writing failed (a full disk, a closed output), says so on
// standard error ("PROGRAM: cannot write the standard output: No space
// left on device") and gives 1; otherwise gives `status`.
int FinishStandardOutput(const char* program, int status = 0);

// FinishStandardOutput without the close, for a program that goes on (and
// for AnswerHelpOrVersion, which its tests call within one process).
int FlushStandardOutput(const char* program, int status = 0);

}  // namespace zq

#endif  // ZEMBAQIX_DOS_PROGRAM_OPTIONS_H_
