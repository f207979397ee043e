// The terminal front end on a real pseudo-terminal: a child process plays
// the program, the test plays the player's terminal.

#include "platform/terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/terminal_pty.h"

namespace zq {
namespace {

constexpr int kPatienceMillis = 5000;
constexpr char kTerm[] = "xterm-256color";
// What xterm-256color sends to leave the alternate screen and show the
// cursor.
constexpr char kLeaveAlternate[] = "\x1b[?1049l";
constexpr char kShowCursor[] = "\x1b[?25h";

void Report(int fd, const std::string& text) {
  [[maybe_unused]] const ssize_t n = write(fd, text.data(), text.size());
}

void Put(Platform& pc, int row, int column, const std::string& text,
         uint8_t attribute = 0x07) {
  for (size_t i = 0; i < text.size(); ++i) {
    pc.SetCell(row, column + static_cast<int>(i),
               {static_cast<uint8_t>(text[i]), attribute});
  }
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The modes a new terminal starts with, as the children's terminals did.
termios FreshModes() {
  PtyProcess idle([](int) { return 0; }, 25, 80, kTerm);
  idle.WaitExit(kPatienceMillis);
  return idle.Modes();
}

// The child ends through `signal` and leaves the terminal in the modes
// `before`.
void ExpectEndedBySignal(PtyProcess& child, int signal, const termios& before) {
  const auto status = child.WaitExit(kPatienceMillis);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFSIGNALED(*status)) << *status;
  EXPECT_EQ(WTERMSIG(*status), signal);
  EXPECT_TRUE(SameModes(before, child.Modes()));
}

int64_t RealMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

// A shell locale that is not UTF-8 must not turn glyphs into "?".
void PlainCLocale() {
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  setenv("LANG", "C", 1);
}

TEST(TerminalTest, TypedKeysReachTheBufferAndGlyphsAreUtf8) {
  PtyProcess child(
      [](int report) {
        termios before{};
        tcgetattr(STDIN_FILENO, &before);
        auto pc = TerminalPlatform::Start(nullptr);
        pc->SetCell(0, 0, {201, 0x1E});  // a box corner
        std::string keys;
        for (int i = 0; i < 6; ++i) {
          pc->WaitForKey();
          const KeyStroke k = *pc->TakeKey();
          keys += std::to_string(k.character) + ":" +
                  std::to_string(k.scan_code) + " ";
        }
        pc->Shutdown();
        termios after{};
        tcgetattr(STDIN_FILENO, &after);
        Report(report, keys + (SameModes(before, after) ? "same" : "changed"));
        return 0;
      },
      25, 80, kTerm, PlainCLocale);
  ASSERT_TRUE(child.CollectUntil("\xe2\x95\x94", kPatienceMillis))
      << child.Output();
  // F1, e-acute, Ctrl+Left, Alt+N, Ctrl+C (a key, not a signal), lone ESC.
  child.Type("\x1bOP");
  child.Type("\xc3\xa9");
  child.Type("\x1b[1;5D");
  child.Type("\x1bn");
  child.Type("\x03");
  child.Type("\x1b");
  const auto status = child.WaitExit(kPatienceMillis);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status)) << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_EQ(child.Report(), "0:59 130:0 0:115 0:49 3:0 27:1 same");
}

TEST(TerminalTest, TerminationSignalsRestoreTheTerminalAndLeaveThePage) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const termios before = FreshModes();
    PtyProcess child(
        [](int) {
          auto pc = TerminalPlatform::Start(nullptr);
          Put(*pc, 0, 0, "Last words");
          pc->SetCursor(1, 0);
          pc->SetCursorVisible(false);
          for (;;) {
            pc->WaitForKey();
            pc->TakeKey();
          }
          return 0;
        },
        25, 80, kTerm);
    ASSERT_TRUE(child.CollectUntil("Last words", kPatienceMillis));
    child.CollectFor(20);  // the cursor goes out of sight too
    EXPECT_FALSE(SameModes(before, child.Modes())) << "not in raw mode";
    child.ClearOutput();
    kill(child.Pid(), signal);
    ExpectEndedBySignal(child, signal, before);
    const std::string& out = child.Output();
    const size_t left = out.find(kLeaveAlternate);
    ASSERT_NE(left, std::string::npos) << out;
    EXPECT_NE(out.find(kShowCursor), std::string::npos) << out;
    EXPECT_NE(out.find("Last words", left), std::string::npos) << out;
  }
}

TEST(TerminalTest, ATerminationSignalReachesTheProgramThatWasStarted) {
  const termios before = FreshModes();
  PtyProcess child(
      [](int) {
        auto pc = TerminalPlatform::Start(nullptr);
        Put(*pc, 0, 0, "Lending");
        pc->KeyWaiting();
        pc->RunProgram("sh", {"-c", "echo started; exec sleep 30"});
        pc->WaitForKey();
        return 0;
      },
      25, 80, kTerm);
  ASSERT_TRUE(child.CollectUntil("started", kPatienceMillis));
  kill(child.Pid(), SIGTERM);
  // Both end long before the started program's 30 seconds are up.
  ExpectEndedBySignal(child, SIGTERM, before);
}

TEST(TerminalTest, ACrashRestoresTheTerminalModes) {
  const termios before = FreshModes();
  PtyProcess child(
      [](int) -> int {
        auto pc = TerminalPlatform::Start(nullptr);
        Put(*pc, 0, 0, "About to fail");
        pc->SetCursorVisible(false);
        pc->WaitForKey();
        abort();
      },
      25, 80, kTerm);
  ASSERT_TRUE(child.CollectUntil("About to fail", kPatienceMillis));
  child.Type("x");
  ExpectEndedBySignal(child, SIGABRT, before);
  EXPECT_NE(child.Output().find(kShowCursor), std::string::npos);
}

TEST(TerminalTest, ATooSmallTerminalStopsTheClockAndDropsKeys) {
  PtyProcess child(
      [](int report) {
        auto pc = TerminalPlatform::Start(nullptr);
        Put(*pc, 0, 0, "clock runs");
        const int64_t clock_start = pc->NowMicros();
        const int64_t real_start = RealMicros();
        // A polling loop, as the game's countdown runs one.
        while (!pc->KeyWaiting()) pc->WaitForKeyOrTick();
        const int64_t clock_spent = pc->NowMicros() - clock_start;
        const int64_t real_spent = RealMicros() - real_start;
        const KeyStroke key = *pc->TakeKey();
        pc->Shutdown();
        Report(report, std::to_string(clock_spent) + " " +
                           std::to_string(real_spent) + " " +
                           std::string(1, static_cast<char>(key.character)));
        return 0;
      },
      25, 80, kTerm);
  ASSERT_TRUE(child.CollectUntil("clock runs", kPatienceMillis));
  child.Resize(20, 70);
  EXPECT_TRUE(child.CollectUntil("70 x 20", kPatienceMillis)) << child.Output();
  EXPECT_NE(child.Output().find("80 x 25"), std::string::npos);
  child.Type("x");  // typed blind: not an answer
  child.CollectFor(600);
  child.ClearOutput();
  child.Resize(25, 80);
  EXPECT_TRUE(child.CollectUntil("clock runs", kPatienceMillis));
  child.Type("y");
  const auto status = child.WaitExit(kPatienceMillis);
  ASSERT_TRUE(status.has_value());
  int64_t clock_spent = 0;
  int64_t real_spent = 0;
  char key = 0;
  ASSERT_EQ(std::sscanf(child.Report().c_str(), "%ld %ld %c", &clock_spent,
                        &real_spent, &key),
            3)
      << child.Report();
  EXPECT_GE(clock_spent, 0);
  // The 0.6 s with the message up did not count (less the moment it took
  // the program to notice each resize).
  EXPECT_GE(real_spent - clock_spent, 450000);
  EXPECT_EQ(key, 'y');
}

TEST(TerminalTest, RunProgramLendsTheTerminalAndTakesItBack) {
  PtyProcess child(
      [](int report) {
        auto pc = TerminalPlatform::Start(nullptr);
        Put(*pc, 0, 0, "Before");
        pc->KeyWaiting();  // brings the screen up to date
        const int exited = pc->RunProgram("sh", {"-c", "exit 3"});
        const int missing = pc->RunProgram("/no/such/program", {});
        const int killed = pc->RunProgram("sh", {"-c", "kill -TERM $$"});
        // The program gets the shell's modes and the real standard error.
        const int modes = pc->RunProgram(
            "sh", {"-c", "echo lent-stderr >&2; stty -a | grep -q -- -icanon"});
        termios now{};
        tcgetattr(STDIN_FILENO, &now);
        const bool raw = (now.c_lflag & (ICANON | ECHO)) == 0;
        Put(*pc, 1, 0, "After");
        pc->KeyWaiting();  // brings the screen up to date
        pc->Shutdown();
        Report(report, std::to_string(exited) + " " + std::to_string(missing) +
                           " " + std::to_string(killed) + " " +
                           std::to_string(modes) + (raw ? " raw" : " cooked"));
        return 0;
      },
      25, 80, kTerm);
  const auto status = child.WaitExit(kPatienceMillis);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(child.Report(), "3 -1 143 1 raw");
  const std::string& out = child.Output();
  const size_t lent = out.find("lent-stderr");
  ASSERT_NE(lent, std::string::npos) << out;
  // The page is painted again afterwards.
  EXPECT_NE(out.find("After", lent), std::string::npos);
}

}  // namespace
}  // namespace zq
