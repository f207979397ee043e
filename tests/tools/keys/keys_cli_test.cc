// Runs the zembaqix-keys program without a terminal: what it answers to
// its options, and that it refuses to start the key test.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct KeysRun {
  int status;
  std::string output;  // standard output and standard error
};

KeysRun RunKeys(const std::string& args) {
  const std::string command =
      std::string(ZQ_KEYS_TOOL) + " " + args + " </dev/null 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(KeysToolTest, AnswersItsOptionsAndNeedsATerminalForTheKeyTest) {
  struct Case {
    std::string args;
    int status;
    std::string output_starts;
  };
  const Case cases[] = {
      {"--help", 0, "Usage: zembaqix-keys [--help | --version]\n"},
      {"--version", 0, std::string("zembaqix-keys ") + ZQ_VERSION + "\n"},
      {"--frobnicate", 1,
       "zembaqix-keys: unknown argument '--frobnicate'; it takes none"},
      {"\"$(printf '\\033[2J')\"", 1,
       "zembaqix-keys: unknown argument 'U+001B[2J'"},
      {"", 1,
       "zembaqix-keys: standard input and output must be a terminal: the keys "
       "are read from it and listed on it\n"},
  };
  for (const Case& c : cases) {
    const KeysRun run = RunKeys(c.args);
    EXPECT_EQ(run.status, c.status) << c.args;
    EXPECT_TRUE(run.output.starts_with(c.output_starts))
        << c.args << ": " << run.output;
  }
}

}  // namespace
