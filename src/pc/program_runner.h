#ifndef ZEMBAQIX_PC_PROGRAM_RUNNER_H_
#define ZEMBAQIX_PC_PROGRAM_RUNNER_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zq {

// Something that shows a program's work inside a front end's own display
// instead of starting it (the manual, in the window or the page): returns
// its exit status, or nothing when it does not take the program on.
using ProgramRunner = std::function<std::optional<int>(
    const std::string& program, const std::vector<std::string>& args)>;

// The exit status of `program` shown by `runner`, or nothing when there is
// no runner or it does not take the program on.
inline std::optional<int> RunInPlace(const ProgramRunner& runner,
                                     const std::string& program,
                                     const std::vector<std::string>& args) {
  if (!runner) return std::nullopt;
  return runner(program, args);
}

}  // namespace zq

#endif  // ZEMBAQIX_PC_PROGRAM_RUNNER_H_
