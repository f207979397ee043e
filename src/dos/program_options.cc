#include "dos/program_options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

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
  return FlushStandardOutput(program);
}

namespace {

// Flushes standard output (with the C++ stream that writes through it)
// and, when `close_it`, closes it; 0 when all its writing succeeded, else
// the reason of the failure (-1 when none is known).
int EndStandardOutput(bool close_it) {
  // A write that failed earlier left its reason in errno, and the stream
  // has written nothing since: that is the reason to give.
  const int earlier = errno;
  int error = std::ferror(stdout) || !std::cout ? earlier : 0;
  errno = 0;
  bool failed =
      !std::cout.flush() || std::fflush(stdout) != 0 || std::ferror(stdout);
  if (error == 0) error = errno;
  if (close_it && std::fclose(stdout) != 0) {
    if (error == 0) error = errno;
    failed = true;
  }
  if (!failed) return 0;
  return error != 0 ? error : -1;
}

// `status`, or 1 with the message of a failed output.
int OutputStatus(const char* program, int status, int error) {
  if (error == 0) return status;
  std::fprintf(stderr, "%s: cannot write the standard output: %s\n", program,
               error > 0 ? std::strerror(error) : "write error");
  return 1;
}

}  // namespace

int FlushStandardOutput(const char* program, int status) {
  return OutputStatus(program, status, EndStandardOutput(false));
}

int FinishStandardOutput(const char* program, int status) {
  return OutputStatus(program, status, EndStandardOutput(true));
}

}  // namespace zq
