#ifndef ZEMBAQIX_HELP_MANUAL_PROGRAM_H_
#define ZEMBAQIX_HELP_MANUAL_PROGRAM_H_

#include <filesystem>
#include <string>

namespace zq {

// The name of the manual program.
inline constexpr const char* kManualProgramName = "zembadoc";

// The manual program that help starts: the one installed beside the
// running program, else its bare name for a search of PATH.
std::string FindManualProgram();

// The path of an executable manual program in `directory`, or "" when the
// directory has none.
std::string ManualProgramIn(const std::filesystem::path& directory);

}  // namespace zq

#endif  // ZEMBAQIX_HELP_MANUAL_PROGRAM_H_
