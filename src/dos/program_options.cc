#include "dos/program_options.h"

#include <cstdio>

namespace zq {

std::optional<int> AnswerHelpOrVersion(const std::vector<std::string>& args,
                                       const char* program, const char* usage) {
  if (args.size() != 1) return std::nullopt;
  if (args[0] == "--help") {
    std::fputs(usage, stdout);
  } else if (args[0] == "--version") {
    std::printf("%s %s\n", program, ZQ_VERSION);
  } else {
    return std::nullopt;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace zq
