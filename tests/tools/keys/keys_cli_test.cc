// Runs the zembaqix-keys program without a terminal: what it answers to
// its options, and that it refuses to start the key test.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "testing/pty_process.h"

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

// Ctrl+C and Ctrl+\ end the key test as they end the game, by their
// signal, with the terminal given back; the help and the man page say so,
// and that Ctrl+Z suspends it.
TEST(KeysToolTest, CtrlCAndCtrlBackslashEndItAndItsDocumentsSaySo) {
  for (const auto& [key, signal] :
       {std::pair{"\x03", SIGINT}, std::pair{"\x1c", SIGQUIT}}) {
    zq::PtyProcess keys(
        [](int) {
          execl(ZQ_KEYS_TOOL, ZQ_KEYS_TOOL, static_cast<char*>(nullptr));
          return 127;
        },
        25, 80, "xterm");
    ASSERT_TRUE(keys.CollectUntil("ESC", 5000)) << keys.Output();
    keys.Type(key);
    const auto status = keys.WaitExit(5000);
    ASSERT_TRUE(status.has_value()) << keys.Output();
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal)
        << "wait status " << *status;
  }
  const std::string help = RunKeys("--help").output;
  std::ifstream page(std::string(std::getenv("ZQ_SOURCE_DIR")) +
                     "/man/zembaqix-keys.1");
  std::stringstream man;
  man << page.rdbuf();
  for (const char* words : {"Ctrl+C", "Ctrl+\\", "Ctrl+Z"}) {
    EXPECT_NE(help.find(words), std::string::npos) << words;
  }
  for (const char* words : {"Ctrl+C", "Ctrl+\\e", "Ctrl+Z"}) {
    EXPECT_NE(man.str().find(words), std::string::npos) << words;
  }
}

}  // namespace
