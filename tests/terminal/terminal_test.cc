// The terminal front end on a real pseudo-terminal: a child process plays
// the program, the test plays the player's terminal.

#include "terminal/terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "testing/pty_process.h"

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

// A signal for a child, and the key that sends it, or nothing: kill sends
// it.
struct SignalCase {
  int signal;
  const char* typed;
};

// Sends `signal` to `child`: by typing `typed` on its terminal when given,
// else with kill.
void Deliver(PtyProcess& child, int signal, const char* typed) {
  if (typed != nullptr) {
    child.Type(typed);
  } else {
    kill(child.Pid(), signal);
  }
}

// Takes every key typed, until a signal ends the program.
[[noreturn]] void TakeKeysForever(Platform& pc) {
  for (;;) {
    pc.WaitForKey();
    pc.TakeKey();
  }
}

// SIGQUIT's default action would leave a core file.
void NoCoreFiles() {
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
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
        for (int i = 0; i < 5; ++i) {
          pc->WaitForKey();
          const KeyStroke k = *pc->TakeKey();
          keys += std::to_string(k.character) + ":" +
                  std::to_string(k.scan_code) + " ";
        }
        pc->Shutdown("");
        termios after{};
        tcgetattr(STDIN_FILENO, &after);
        Report(report, keys + (SameModes(before, after) ? "same" : "changed"));
        return 0;
      },
      25, 80, kTerm, PlainCLocale);
  ASSERT_TRUE(child.CollectUntil("\xe2\x95\x94", kPatienceMillis))
      << child.Output();
  // F1, e-acute, Ctrl+Left, Alt+N, lone ESC.
  child.Type("\x1bOP");
  child.Type("\xc3\xa9");
  child.Type("\x1b[1;5D");
  child.Type("\x1bn");
  child.Type("\x1b");
  const auto status = child.WaitExit(kPatienceMillis);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status)) << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_EQ(child.Report(), "0:59 130:0 0:115 0:49 27:1 same");
}

TEST(TerminalTest, TerminationSignalsRestoreTheTerminalAndLeaveThePage) {
  const SignalCase cases[] = {
      // Ctrl+C and Ctrl+Backslash as well as the signals sent with kill.
      {SIGTERM, nullptr}, {SIGINT, nullptr}, {SIGHUP, nullptr},
      {SIGINT, "\x03"},   {SIGQUIT, "\x1c"},
  };
  for (const auto& [signal, typed] : cases) {
    SCOPED_TRACE(std::string(strsignal(signal)) + (typed ? " typed" : ""));
    const termios before = FreshModes();
    PtyProcess child(
        [](int) {
          auto pc = TerminalPlatform::Start(nullptr);
          Put(*pc, 0, 0, "Last words");
          pc->SetCursor(1, 0);
          pc->SetCursorVisible(false);
          TakeKeysForever(*pc);
          return 0;
        },
        25, 80, kTerm, NoCoreFiles);
    ASSERT_TRUE(child.CollectUntil("Last words", kPatienceMillis));
    child.CollectFor(20);  // the cursor goes out of sight too
    EXPECT_FALSE(SameModes(before, child.Modes())) << "not in raw mode";
    child.ClearOutput();
    Deliver(child, signal, typed);
    ExpectEndedBySignal(child, signal, before);
    const std::string& out = child.Output();
    const size_t left = out.find(kLeaveAlternate);
    ASSERT_NE(left, std::string::npos) << out;
    EXPECT_NE(out.find(kShowCursor), std::string::npos) << out;
    EXPECT_NE(out.find("Last words", left), std::string::npos) << out;
  }
}

// TERM=vt100 asks for padding after clearing the screen, moving the cursor
// and changing attributes ("$<50>"); curses pads its own output, and what
// the front end writes itself carries none: Ctrl+C in a game, or the end
// of it, leaves no "$<" on the terminal.
TEST(TerminalTest, ATerminalThatWantsPaddingIsSentNoPaddingRequests) {
  for (const bool interrupted : {true, false}) {
    SCOPED_TRACE(interrupted ? "Ctrl+C" : "the end");
    PtyProcess child(
        [](int) {
          auto pc = TerminalPlatform::Start(nullptr);
          Put(*pc, 0, 0, "Last words", 0x1E);
          pc->SetCursor(2, 4);
          pc->WaitForKey();
          pc->Shutdown("goodbye");
          return 0;
        },
        25, 80, "vt100", NoCoreFiles);
    ASSERT_TRUE(child.CollectUntil("Last words", kPatienceMillis))
        << child.Output();
    child.Type(interrupted ? "\x03" : "k");
    const auto status = child.WaitExit(kPatienceMillis);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(WIFSIGNALED(*status), interrupted) << *status;
    const std::string& out = child.Output();
    EXPECT_EQ(out.find("$<"), std::string::npos) << out;
    // The last page is left on the cleared screen.
    const size_t cleared = out.rfind("\x1b[H\x1b[J");
    ASSERT_NE(cleared, std::string::npos) << out;
    EXPECT_NE(out.find("Last words", cleared), std::string::npos) << out;
    if (!interrupted) {
      EXPECT_NE(out.find("goodbye"), std::string::npos) << out;
    }
  }
}

TEST(TerminalTest, ATerminalThatCannotPlaceTheCursorIsRefusedUntouched) {
  struct Case {
    const char* term;
    std::string message;
  };
  const Case cases[] = {
      {"dumb",
       "cannot drive a terminal of type \"dumb\": it cannot move the cursor"},
      {"no-such-terminal",
       "cannot drive a terminal of type \"no-such-terminal\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    PtyProcess child(
        [](int report) {
          termios before{};
          tcgetattr(STDIN_FILENO, &before);
          std::string message = "started";
          try {
            TerminalPlatform::Start(nullptr);
          } catch (const std::runtime_error& error) {
            message = error.what();
          }
          termios after{};
          tcgetattr(STDIN_FILENO, &after);
          Report(report, message + (SameModes(before, after) ? "|same" : ""));
          return 0;
        },
        25, 80, c.term);
    const auto status = child.WaitExit(kPatienceMillis);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(child.Report(), c.message + "|same");
    EXPECT_EQ(child.Output(), "");  // not a byte reached the terminal
  }
}

// The game's side of a job: in a process group of its own, in the
// terminal's foreground, it shows "Suspend me" (lends the terminal to a
// program first when `lend` is set) and waits for a key; it reports the key
// and how much real time its clock did not count.
int PlayUntilAKey(int report, bool lend) {
  setpgid(0, 0);
  tcsetpgrp(STDIN_FILENO, getpgrp());
  auto pc = TerminalPlatform::Start(nullptr);
  Put(*pc, 0, 0, "Suspend me");
  pc->SetCursorVisible(false);  // as the game hides it
  const int64_t clock_start = pc->NowMicros();
  const int64_t real_start = RealMicros();
  if (lend) {
    pc->KeyWaiting();  // brings the screen up to date
    pc->RunProgram("sh", {"-c", "echo lent; exec sleep 1"});
  }
  pc->WaitForKey();
  const KeyStroke key = *pc->TakeKey();
  const int64_t clock_spent = pc->NowMicros() - clock_start;
  const int64_t real_spent = RealMicros() - real_start;
  pc->Shutdown("");
  Report(report, std::string(1, static_cast<char>(key.character)) + " " +
                     std::to_string(real_spent - clock_spent));
  return 0;
}

TEST(TerminalTest, CtrlZGivesTheTerminalBackAndFgRedrawsThePage) {
  constexpr int kStoppedMillis = 300;
  for (const bool lend : {false, true}) {
    SCOPED_TRACE(lend ? "while a program is lent the terminal" : "playing");
    // The child plays a job-control shell, the game its foreground job.
    PtyProcess shell(
        [lend](int report) {
          signal(SIGTTOU, SIG_IGN);
          termios before{};
          tcgetattr(STDIN_FILENO, &before);
          const pid_t game = fork();
          if (game == 0) _exit(PlayUntilAKey(report, lend));
          setpgid(game, game);
          tcsetpgrp(STDIN_FILENO, game);
          int status = 0;
          waitpid(game, &status, WUNTRACED);
          tcsetpgrp(STDIN_FILENO, getpgrp());
          termios stopped{};
          tcgetattr(STDIN_FILENO, &stopped);
          Report(report, std::string(WIFSTOPPED(status) ? "stopped" : "ended") +
                             (SameModes(before, stopped) ? " same " : " "));
          Report(STDOUT_FILENO, "$ fg\r\n");
          usleep(kStoppedMillis * 1000);
          tcsetpgrp(STDIN_FILENO, game);
          kill(-game, SIGCONT);
          waitpid(game, &status, 0);
          return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
        },
        25, 80, kTerm);
    ASSERT_TRUE(
        shell.CollectUntil(lend ? "lent" : "Suspend me", kPatienceMillis))
        << shell.Output();
    shell.ClearOutput();
    shell.Type("\x1a");  // Ctrl+Z
    ASSERT_TRUE(shell.CollectUntil("$ fg", kPatienceMillis)) << shell.Output();
    const size_t prompt = shell.Output().find("$ fg");
    if (!lend) {
      // The game left its screen before the shell spoke.
      const std::string given_back = shell.Output().substr(0, prompt);
      EXPECT_NE(given_back.find(kLeaveAlternate), std::string::npos);
      EXPECT_NE(given_back.find(kShowCursor), std::string::npos);
    }
    // Continued, the game paints its whole page again.
    ASSERT_TRUE(shell.CollectUntil("Suspend me", 2 * kPatienceMillis))
        << shell.Output();
    EXPECT_GT(shell.Output().find("Suspend me"), prompt);
    shell.Type("k");
    const auto status = shell.WaitExit(kPatienceMillis);
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    char key = 0;
    int64_t unseen_micros = 0;
    char same[8] = {};
    ASSERT_EQ(std::sscanf(shell.Report().c_str(), "stopped %7s %c %ld", same,
                          &key, &unseen_micros),
              3)
        << shell.Report();
    EXPECT_STREQ(same, "same");  // the shell's modes while it was stopped
    EXPECT_EQ(key, 'k');
    if (!lend) {
      // The clock stood still while the game was stopped.
      EXPECT_GE(unseen_micros, kStoppedMillis * 1000);
    }
  }
}

// While a started program (the manual) has the terminal, a termination
// signal sent to this program, and Ctrl+C or Ctrl+\ typed to that one, end
// both, this one by the same signal, with the terminal as it was.
TEST(TerminalTest, ATerminationSignalOrCtrlCEndsTheStartedProgramAndThisOne) {
  const SignalCase cases[] = {
      {SIGTERM, nullptr}, {SIGINT, "\x03"}, {SIGQUIT, "\x1c"}};
  for (const auto& [signal, typed] : cases) {
    SCOPED_TRACE(std::string(strsignal(signal)) + (typed ? " typed" : ""));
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
        25, 80, kTerm, NoCoreFiles);
    ASSERT_TRUE(child.CollectUntil("started", kPatienceMillis));
    Deliver(child, signal, typed);
    // Both end long before the started program's 30 seconds are up.
    ExpectEndedBySignal(child, signal, before);
  }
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
  constexpr int kVisibleMillis = 300;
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
        pc->Shutdown("");
        Report(report, std::to_string(clock_spent) + " " +
                           std::to_string(real_spent) + " " +
                           std::string(1, static_cast<char>(key.character)));
        return 0;
      },
      25, 80, kTerm);
  ASSERT_TRUE(child.CollectUntil("clock runs", kPatienceMillis));
  child.CollectFor(kVisibleMillis);  // the page shows: the clock runs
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
  // The clock counted the time the page showed ...
  EXPECT_GE(clock_spent, kVisibleMillis * 1000);
  // ... but not the 0.6 s with the message up (less the moment it took the
  // program to notice each resize).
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
        pc->Shutdown("");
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
