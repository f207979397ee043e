// Runs the zembaqix-bank program itself: exit statuses and where its
// output goes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bank/scratch_dir.h"

namespace zq {
namespace {

using testing::FileBytes;
using testing::PutFile;

// Result of one run of the tool: its exit status, or -1 when it did not exit normally or
// ZQ_BANK_TOOL is unset, and all it wrote to standard output.
struct ToolRun {
  int status;
  std::string out;
};

// Runs the tool with `args` (shell words), standard error to err.txt.
ToolRun RunTool(const std::string& args) {
  const char* tool = std::getenv("ZQ_BANK_TOOL");
  if (tool == nullptr) return {-1, ""};
  const std::string command = std::string(tool) + " " + args + " 2>err.txt";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = pclose(pipe);
  // A run ended by a signal is reported as -1, so it can never match an expected status of 0 or 1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(BankToolCliTest, CommandsAnswerWithTheirExitStatus) {
  if (std::getenv("ZQ_BANK_TOOL") == nullptr) GTEST_SKIP() << "run by ctest";
  testing::ScratchDir scratch;
  const std::string sample =
      std::string(std::getenv("ZQ_SOURCE_DIR")) + "/tests/bank/sample_bank.txt";

  ToolRun run = RunTool("build " + sample + " -o bank --seed 4");
  EXPECT_EQ(run.status, 0) << FileBytes("err.txt");
  // The five-question sample gives 2 bytes plus 205 for each question: 1027 bytes in all.
  EXPECT_EQ(FileBytes("bank/ZEMBAQIX.ANS").size(), 2u + 5 * 205);

  run = RunTool("dump bank");
  EXPECT_EQ(run.status, 0);
  PutFile("dumped.txt", run.out);
  // The dump is built again with the same seed, and both files must come out byte for byte the
  // same, so dump and build undo each other.
  run = RunTool("build dumped.txt -o again --seed 4");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(FileBytes("again/ZEMBAQIX.ANS"), FileBytes("bank/ZEMBAQIX.ANS"));
  EXPECT_EQ(FileBytes("again/ZEMBAQIX.QUE"), FileBytes("bank/ZEMBAQIX.QUE"));

  run = RunTool("check " + sample);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.substr(0, 11), "5 questions");

  PutFile("bad.txt", "Q?\nA. a\n");
  run = RunTool("check bad.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(FileBytes("err.txt"),
            "bad.txt:1: the question ends before its "
            "ANSWER: line\n");
  run = RunTool("build bad.txt -o none");
  EXPECT_EQ(run.status, 1);
  // A build that fails must not leave its output folder behind.
  EXPECT_FALSE(std::filesystem::exists("none"));

  PutFile("t.json", R"({"results": [{"type": "multiple", "question": "Q?",
      "correct_answer": "a", "incorrect_answers": ["b", "c", "d"]}]})");
  run = RunTool("import t.json --seed 2");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Q?\nA. "), std::string::npos);
  // Import writes the source text to standard output and its tally to standard error.
  EXPECT_EQ(FileBytes("err.txt"), "1 questions imported, 0 skipped\n");
  PutFile("broken.json", "{");
  EXPECT_EQ(RunTool("import broken.json").status, 1);
  EXPECT_EQ(RunTool("frobnicate").status, 1);
  EXPECT_EQ(RunTool("build").status, 1);
}

}  // namespace
}  // namespace zq
