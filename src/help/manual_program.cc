/*
 * Looks for the manual program beside the running executable and falls back to its bare name.
 * ManualProgramIn accepts a candidate only when its status can be read, it is a regular file and
 * at least one execute bit is set. FindManualProgram passes it the directory of the executable.
 */
#include "help/manual_program.h"

#include <system_error>

namespace zq {

namespace fs = std::filesystem;

namespace {
// Where the system shows the running program's own file.
constexpr const char* kOwnProgramLink = "/proc/self/exe";
}  // namespace

std::string ManualProgramIn(const fs::path& directory) {
  const fs::path candidate = directory / kManualProgramName;
  std::error_code error;
  const fs::file_status status = fs::status(candidate, error);
  if (error || !fs::is_regular_file(status)) return "";
  const fs::perms exec =
      fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  if ((status.permissions() & exec) == fs::perms::none) return "";
  return candidate.string();
}

std::string FindManualProgram() {
  std::error_code error;
  // If this link cannot be read, the directory check is skipped and the bare name is used.
  const fs::path self = fs::read_symlink(kOwnProgramLink, error);
  if (!error) {
    std::string beside = ManualProgramIn(self.parent_path());
    if (!beside.empty()) return beside;
  }
  return kManualProgramName;
}

}  // namespace zq
