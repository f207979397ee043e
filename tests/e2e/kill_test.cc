// The real game killed with SIGKILL at random moments of a short scripted
// run that writes every file it can: the order and the position at
// start-up (the saved position is near the end, so the order is
// reshuffled), then the position and the high scores on leaving. Each
// data file is afterwards the old one or the new one, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bank/high_scores.h"
#include "bank/order_file.h"
#include "testing/pty_process.h"
#include "tests/e2e/play_files.h"
#include "tests/e2e/tmux_terminal.h"

namespace zq::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// In the child on the pseudo-terminal: runs `argv` in `dir`, with a home of
// its own there so that no run reaches the player's data directory.
int RunIn(const fs::path& dir, const std::vector<std::string>& argv) {
  if (chdir(dir.c_str()) != 0) return 126;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("HOME", dir.c_str(), 1);
  setenv("XDG_DATA_HOME", (dir / "data-home").c_str(), 1);
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  return 127;
}

// The milliseconds from now to `when`, rounded up; none when it has passed.
int MillisUntil(Clock::time_point when) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now());
  return static_cast<int>(std::max<int64_t>(0, left.count()));
}

// The exit status of a wait status, 128 + n after signal n.
int ExitStatus(int wait_status) {
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status)
                                : 128 + WTERMSIG(wait_status);
}

// The saved position 590 of 600 (a reshuffle at start-up), and bytes after
// it that every write must keep.
const std::string kOldConfig = std::string("\x4e\x02", 2) + "KEEP";
const std::string kNewConfig = std::string("\x01\x00", 2) + "KEEP";

HighScoreTable OldTable() {
  HighScoreTable table;
  table[0] = {"ZED", 500};
  return table;
}

// The keys of the run, each typed once its prompt has been written.
struct Step {
  const char* prompt;
  const char* keys;
};
const Step kSteps[] = {
    {"Press any key to begin", " "},
    {"hit any key to start spinner.", "\x1b"},  // nobody has scored
    {"Exit to DOS (Y/N)?", "y"},
    {"Hit any key to say goodbye!", " "},
};

class KillTest : public ::testing::Test {
 protected:
  // Lays out the play directory as it is before every run.
  void LayOut() {
    for (const auto& entry : fs::directory_iterator(dir.path()))
      fs::remove_all(entry.path());
    CopyBuiltFiles(dir.path());
    PutFile(dir / "ZEMBAQIX.CFG", kOldConfig);
    PutFile(dir / "ZEMBAQIX.WIN", FormatHighScoreFile(OldTable()));
  }

  // Runs the script, killing the game `kill_after` after the first key
  // (never, when not given); the exit status, and in `elapsed` how long
  // the run went on after the first key.
  std::optional<int> Run(std::optional<Clock::duration> kill_after,
                         Clock::duration& elapsed) {
    const std::vector<std::string> argv = {GamePath(), "NOSOUND", "P:ANN"};
    PtyProcess game([&](int) { return RunIn(dir.path(), argv); }, 25, 80,
                    "xterm-256color");
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    size_t from = 0;
    std::optional<Clock::time_point> kill_at;
    Clock::time_point started{};
    // A key typed while the game is still busy may be missed: typed again
    // when the next prompt has not come within a second.
    const Step* last = nullptr;
    for (const Step& step : kSteps) {
      std::optional<size_t> at;
      for (;;) {
        const auto limit = std::min(
            {deadline, kill_at.value_or(deadline),
             last ? Clock::now() + std::chrono::seconds(1) : deadline});
        at = game.CollectUntil(step.prompt, from, MillisUntil(limit));
        if (at || Clock::now() >= deadline ||
            (kill_at && Clock::now() >= *kill_at)) {
          break;
        }
        if (last) game.Type(last->keys);
      }
      if (!at) break;
      from = *at;
      game.Type(step.keys);
      last = &step;
      if (!kill_at) {
        started = Clock::now();
        if (kill_after) kill_at = started + *kill_after;
      }
    }
    if (kill_at) {
      game.CollectFor(MillisUntil(*kill_at));
      kill(game.Pid(), SIGKILL);
    }
    // Without a kill, the goodbye key too may be missed while the game is
    // busy: typed again each second until the game ends.
    std::optional<int> status;
    for (;;) {
      const auto limit =
          kill_at || !last
              ? deadline
              : std::min(deadline, Clock::now() + std::chrono::seconds(1));
      if (const auto ended = game.WaitExit(MillisUntil(limit)))
        status = ExitStatus(*ended);
      if (status || Clock::now() >= deadline) break;
      game.Type(last->keys);
    }
    elapsed = Clock::now() - started;
    if (!status) last_output = game.Output();
    return status;
  }

  // Every data file is the old one or the new one, whole.
  void ExpectOldOrNew(const std::string& when, int& new_orders) {
    SCOPED_TRACE(when);
    for (const char* name : {"ZEMBAQIX.ANS", "ZEMBAQIX.SCR", "ZEMBAQIX.OPN"}) {
      EXPECT_EQ(ReadFile(dir / name), ReadFile(DataDir() / name)) << name;
    }
    const auto config = ReadFile(dir / "ZEMBAQIX.CFG");
    ASSERT_TRUE(config.has_value()) << "the position is gone";
    EXPECT_TRUE(*config == kOldConfig || *config == kNewConfig)
        << "the position is neither the old nor the new one";

    const auto order = ReadFile(dir / "ZEMBAQIX.QUE");
    ASSERT_TRUE(order.has_value()) << "the order is gone";
    const auto old_order = ReadFile(DataDir() / "ZEMBAQIX.QUE");
    ASSERT_EQ(order->size(), old_order->size()) << "the order is cut short";
    std::vector<float> entries(order->size() / 4);
    ASSERT_TRUE(DecodeQuestionOrder(*order, entries));
    EXPECT_TRUE(IsQuestionOrder(entries)) << "the order is a mix";
    if (*order != *old_order) ++new_orders;

    // Nobody scored: the table written back is the table as it was.
    EXPECT_EQ(ReadFile(dir / "ZEMBAQIX.WIN"), FormatHighScoreFile(OldTable()));
  }

  TempDir dir;
  std::string last_output;  // of a run that did not end, for its message
};

TEST_F(KillTest, EveryFileIsTheOldOrTheNewOneWhole) {
  // A whole run first: how long it takes, and the new files it leaves.
  LayOut();
  Clock::duration whole{};
  ASSERT_EQ(Run(std::nullopt, whole), 0) << last_output;
  int new_orders = 0;
  ExpectOldOrNew("after a whole run", new_orders);
  ASSERT_EQ(new_orders, 1) << "a whole run reshuffles the order";
  EXPECT_EQ(ReadFile(dir / "ZEMBAQIX.CFG"), kNewConfig);

  // Then runs killed at moments spread over the same time.
  constexpr int kTrials = 40;
  const uint32_t seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int64_t> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
  new_orders = 0;
  int killed = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    LayOut();
    const auto kill_after = std::chrono::microseconds(moment(random));
    Clock::duration elapsed{};
    const auto status = Run(kill_after, elapsed);
    ASSERT_TRUE(status.has_value()) << "the game did not end";
    if (*status == 128 + SIGKILL) ++killed;
    ExpectOldOrNew("trial " + std::to_string(trial) + " of seed " +
                       std::to_string(seed) + ", killed after " +
                       std::to_string(kill_after.count()) + " us",
                   new_orders);
    if (HasFatalFailure()) return;
  }
  std::cout << killed << " of " << kTrials << " runs killed, " << new_orders
            << " of them after the new order was in place\n";
  EXPECT_GT(killed, kTrials / 2);
}

}  // namespace
}  // namespace zq::e2e
