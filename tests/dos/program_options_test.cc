/*
 * Tests that AnswerHelpOrVersion answers only a lone exact "--help" or "--version", with status 0
 * and its text on standard output, answers nothing otherwise, and gives status 1 when the text
 * cannot be written.
 */
#include "dos/program_options.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace zq {
namespace {

constexpr const char* kUsage = "Usage: prog [options]\n";

TEST(AnswerHelpOrVersion, AnswersOnlyALoneHelpOrVersion) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> status;
    std::string output;
  };
  // An empty status with no output covers no arguments, extra arguments beside an option, and a
  // capitalised "--HELP".
  const Case cases[] = {
      {{"--help"}, 0, kUsage},
      {{"--version"}, 0, std::string("prog ") + ZQ_VERSION + "\n"},
      {{}, std::nullopt, ""},
      {{"NOSOUND"}, std::nullopt, ""},
      {{"--help", "NOSOUND"}, std::nullopt, ""},
      {{"NOSOUND", "--version"}, std::nullopt, ""},
      {{"--HELP"}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    testing::internal::CaptureStdout();
    const std::optional<int> status =
        AnswerHelpOrVersion(c.args, "prog", kUsage);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
    EXPECT_EQ(status, c.status);
  }
}

// Help that could not be written is a failure, not a success.
TEST(AnswerHelpOrVersion, FullOutputIsAFailure) {
  // Flush first, so output buffered earlier is not written into /dev/full and taken as this call's
  // failure.
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  // Standard output now goes to /dev/full, where every write fails.
  ASSERT_GE(dup2(full, STDOUT_FILENO), 0);
  close(full);
  const std::optional<int> status =
      AnswerHelpOrVersion({"--help"}, "prog", kUsage);
  // The failed write leaves stdout's error flag set; clearing it keeps later output from looking
  // failed.
  std::clearerr(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  EXPECT_EQ(status, std::optional<int>(1));
}

}  // namespace
}  // namespace zq
