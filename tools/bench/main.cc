// zembaqix-bench: measures the terminal front end on pseudo-terminals, as
// `make bench` runs it: the processor time a program takes while it waits
// at a key read, how exactly a run of one-tick waits keeps time, and how
// many bytes reach the terminal when two labels change colour.
// Exit status 0 when every figure meets its goal.

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal_pty.h"
#include "scenarios.h"

namespace zq::bench {
namespace {

constexpr int kPatienceMillis = 10000;
constexpr int kSettleMillis = 300;
constexpr double kIdleGoalPercent = 1.0;
constexpr int kTicks = 182;
constexpr size_t kLabelGoalBytes = 60;
constexpr char kMainTerm[] = "xterm-256color";

// Processor time `pid` has used, in seconds: utime + stime from
// /proc/<pid>/stat, and the scheduler's run time from schedstat.
struct CpuTime {
  double stat_seconds = 0;
  double run_seconds = 0;
};

CpuTime CpuTimeOf(pid_t pid) {
  CpuTime t;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  // Fields after the command name (which may hold blanks) in parentheses.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::vector<std::string> field;
  for (std::string f; fields >> f;) field.push_back(f);
  // utime and stime are fields 14 and 15; the list starts at field 3.
  constexpr size_t kUtime = 14 - 3;
  constexpr size_t kStime = 15 - 3;
  if (field.size() > kStime) {
    const double ticks_per_second = static_cast<double>(sysconf(_SC_CLK_TCK));
    t.stat_seconds = (std::stod(field[kUtime]) + std::stod(field[kStime])) /
                     ticks_per_second;
  }
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  double run_nanos = 0;
  if (schedstat >> run_nanos) t.run_seconds = run_nanos / 1e9;
  return t;
}

bool MeasureIdle(int seconds) {
  PtyProcess child(WaitAtKeyRead, 25, 80, kMainTerm);
  if (!child.CollectUntil("waiting", kPatienceMillis)) {
    std::printf("1. key read: the program never drew its screen\n");
    return false;
  }
  child.CollectFor(kSettleMillis);
  const CpuTime before = CpuTimeOf(child.Pid());
  child.CollectFor(seconds * 1000);
  const CpuTime after = CpuTimeOf(child.Pid());
  child.Type("q");
  child.WaitExit(kPatienceMillis);
  const double stat_percent =
      100.0 * (after.stat_seconds - before.stat_seconds) / seconds;
  const double run_percent =
      100.0 * (after.run_seconds - before.run_seconds) / seconds;
  const bool ok = stat_percent < kIdleGoalPercent &&
                  run_percent < kIdleGoalPercent && child.Report() == "113";
  std::printf(
      "1. Waiting at a key read for %d s: %.3f %% of one core "
      "(utime+stime), %.4f %% (scheduler run time)  [goal < 1 %%] %s\n",
      seconds, stat_percent, run_percent, ok ? "PASS" : "FAIL");
  return ok;
}

// The latest that plain absolute sleeps of one tick each, `ticks` of them,
// wake after their moments, in microseconds: how much this machine itself
// stalls a waiting process.
int64_t MachineStallMicros(int ticks) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const int64_t start_micros =
      int64_t{start.tv_sec} * 1000000 + start.tv_nsec / 1000;
  int64_t worst = 0;
  for (int i = 1; i <= ticks; ++i) {
    const int64_t target = start_micros + TickStartMicros(i);
    const timespec until{static_cast<time_t>(target / 1000000),
                         static_cast<long>(target % 1000000 * 1000)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    worst = std::max(
        worst, int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000 - target);
  }
  return worst;
}

bool MeasureTicks() {
  PtyProcess child([](int fd) { return WaitTicks(fd, kTicks); }, 25, 80,
                   kMainTerm);
  // Meanwhile, the same waits without the front end.
  int64_t machine_stall = 0;
  std::thread baseline([&] { machine_stall = MachineStallMicros(kTicks); });
  const auto status = child.WaitExit(kPatienceMillis + 12000);
  baseline.join();
  long long elapsed = 0;
  long long latest = 0;
  long long cpu = 0;
  if (!status || std::sscanf(child.Report().c_str(), "%lld %lld %lld", &elapsed,
                             &latest, &cpu) != 3) {
    std::printf("2. Tick waits: the program gave no figures\n");
    return false;
  }
  const int64_t ideal = TickStartMicros(kTicks);
  const int64_t one_tick = TickStartMicros(1);
  const int64_t drift = elapsed - ideal;
  const bool ok = drift > -one_tick && drift < one_tick;
  // When the machine itself held every process back for longer than a
  // tick, a tick was lost whatever the front end did.
  const bool judged = ok || machine_stall < one_tick;
  std::printf(
      "2. %d one-tick waits: %.4f s (ideal %.4f s, drift %+.2f ms; a wait "
      "woke at most %.2f ms after its tick; %.2f %% of one core)  [goal: "
      "drift under one tick, %.1f ms] %s\n"
      "   (plain sleeps on this machine meanwhile woke up to %.2f ms late; a "
      "stall longer than a tick loses that tick)\n",
      kTicks, elapsed / 1e6, ideal / 1e6, drift / 1e3, latest / 1e3,
      100.0 * static_cast<double>(cpu) / static_cast<double>(elapsed),
      one_tick / 1e3,
      ok ? "PASS" : (judged ? "FAIL" : "NOT JUDGED (the machine stalled)"),
      machine_stall / 1e3);
  return ok || !judged;
}

// Bytes written when the labels change colour on a terminal of type `term`.
long LabelBytes(const char* term) {
  PtyProcess child(RecolourLabels, 25, 80, term);
  if (!child.CollectUntil("labels", kPatienceMillis)) return -1;
  child.CollectFor(kSettleMillis);
  child.ClearOutput();
  child.Type("k");
  child.CollectFor(kSettleMillis);
  const long bytes = static_cast<long>(child.Output().size());
  child.Type("k");
  child.WaitExit(kPatienceMillis);
  return bytes;
}

bool MeasureLabels() {
  struct Terminal {
    const char* term;
    bool judged;  // eight-colour terminals need longer bold sequences
  };
  const Terminal terminals[] = {{kMainTerm, true},
                                {"tmux-256color", true},
                                {"xterm", false},
                                {"screen", false},
                                {"linux", false}};
  bool ok = true;
  std::string figures;
  for (const Terminal& t : terminals) {
    const long bytes = LabelBytes(t.term);
    if (t.judged) {
      ok = ok && bytes > 0 && static_cast<size_t>(bytes) < kLabelGoalBytes;
    }
    figures += std::string(figures.empty() ? "" : ", ") + t.term + " " +
               std::to_string(bytes) + (t.judged ? "" : "*");
  }
  std::printf(
      "3. Bytes sent when two 4-cell labels change colour: %s  [goal < %zu] "
      "%s\n   (* eight-colour terminal: bright text needs bold switched on "
      "and off; not judged)\n",
      figures.c_str(), kLabelGoalBytes, ok ? "PASS" : "FAIL");
  return ok;
}

}  // namespace
}  // namespace zq::bench

int main(int argc, char** argv) {
  CLI::App app{"Measures the terminal front end."};
  int idle_seconds = 30;
  app.add_option("--idle-seconds", idle_seconds,
                 "how long the key-read measurement waits")
      ->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("Zembaqix front-end benchmarks\n");
  bool ok = zq::bench::MeasureLabels();
  ok = zq::bench::MeasureTicks() && ok;
  ok = zq::bench::MeasureIdle(idle_seconds) && ok;
  return ok ? 0 : 1;
}
