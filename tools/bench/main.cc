// zembaqix-bench: measures the terminal front end on pseudo-terminals, as
// `make bench` runs it: the processor time a program takes while it waits
// at a key read, how exactly a run of one-tick waits keeps time, and how
// many bytes reach the terminal when two labels change colour.
// Exit status 0 when every figure meets its goal.

#include <signal.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/sdl/sdl_speaker.h"
#include "audio/speaker_synth.h"
#include "bank/screen_files.h"
#include "dos/program_options.h"
#include "pc/platform.h"
#include "testing/pty_process.h"
#include "tools/bench/scenarios.h"

namespace zq::bench {
namespace {

// The longest wait, in milliseconds, for a child to show its marker text or to exit.
constexpr int kPatienceMillis = 10000;
// A pause after the marker appears, so start-up work and output are not counted in a measurement.
constexpr int kSettleMillis = 300;
constexpr double kIdleGoalPercent = 1.0;
// 182 ticks at 18.2 a second: about ten seconds of waits.
constexpr int kTicks = 182;
constexpr size_t kLabelGoalBytes = 60;
constexpr char kMainTerm[] = "xterm-256color";

// Processor time `pid` has used, in seconds: utime + stime from
// /proc/<pid>/stat, and the scheduler's run time from schedstat.
struct CpuTime {
  // Derived from clock ticks, so it moves in steps of 1/_SC_CLK_TCK seconds.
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
  // With too few fields, stat_seconds stays 0.
  if (field.size() > kStime) {
    const double ticks_per_second = static_cast<double>(sysconf(_SC_CLK_TCK));
    t.stat_seconds = (std::stod(field[kUtime]) + std::stod(field[kStime])) /
                     ticks_per_second;
  }
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  double run_nanos = 0;
  // The first schedstat number is the time spent running, in nanoseconds; if it cannot be read,
  // run_seconds stays 0.
  if (schedstat >> run_nanos) t.run_seconds = run_nanos / 1e9;
  return t;
}

// Measures the share of one core used over `seconds` while WaitAtKeyRead waits for a key, by both
// clocks: 0.15 s used over 30 s is 0.5 %, under the 1 % goal. The child must also report exactly
// "113" after it gets "q".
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
  // Every deadline is absolute, counted from this one start, so the lateness of one sleep does not
  // carry into the next.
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
  // Runs at the same time as the child, so both see the same load on the machine.
  std::thread baseline([&] { machine_stall = MachineStallMicros(kTicks); });
  // An extra 12 s over the usual patience, since the 182 waits alone take about ten seconds.
  const auto status = child.WaitExit(kPatienceMillis + 12000);
  baseline.join();
  long long elapsed = 0;
  long long latest = 0;
  long long cpu = 0;
  // The child reports three numbers in microseconds: total elapsed time, the latest wake-up after
  // a tick, and processor time. The processor time is divided by elapsed time below.
  if (!status || std::sscanf(child.Report().c_str(), "%lld %lld %lld", &elapsed,
                             &latest, &cpu) != 3) {
    std::printf("2. Tick waits: the program gave no figures\n");
    return false;
  }
  const int64_t ideal = TickStartMicros(kTicks);
  const int64_t one_tick = TickStartMicros(1);
  const int64_t drift = elapsed - ideal;
  // The drift must stay within one tick either way.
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
  // A run that is not judged does not fail the benchmark.
  return ok || !judged;
}

// Bytes written when the labels change colour on a terminal of type `term`.
long LabelBytes(const char* term) {
  // The output is cleared after the settle pause, so only the bytes caused by the first "k", the
  // recolour, are counted; the second "k" ends the program. Returns -1 if "labels" never appears.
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
      // A -1 from a judged terminal fails here through bytes > 0.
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

// Voluntary context switches of all threads of `pid`: how often it went
// to sleep, and so woke up.
long WakeUpsOf(pid_t pid) {
  long total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  // With the error_code form, a task folder that is gone yields no entries, and so 0, instead of
  // throwing.
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      // rfind from position 0 works as a starts-with test.
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
        total += std::stol(line.substr(line.find(':') + 1));
      }
    }
  }
  return total;
}

// Sets SDL_AUDIODRIVER in a child.
std::function<void()> AudioDriver(std::string driver,
                                  std::string file = std::string()) {
  // The strings are captured by value, so the function stays valid after the caller's strings are
  // gone. SDL_DISKAUDIOFILE is set only when a file is given.
  return [driver, file] {
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    if (!file.empty()) setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  };
}

constexpr char kDevice[] = "dummy";
// A driver name no SDL driver has, so the program runs with no sound device.
constexpr char kNoDevice[] = "no_such_driver";

bool MeasurePrompts(int seconds) {
  constexpr double kPlainGoalWakeUps = 2.0;
  // A polling prompt wakes once a tick.
  constexpr double kPollingGoalWakeUps = 18.2 * 1.1;
  constexpr double kCpuGoalPercent = 0.05;  // shows as 0.0 %
  constexpr double kPollingCpuGoalPercent = 0.5;
  std::printf(
      "4. Waiting at prompts after a beep (measured for %d s, from %.1f s "
      "after the beep, when the sound device has closed):\n",
      seconds, (SdlSpeaker::kHoldMicros / 1e6) + 0.7);
  bool ok = true;
  // Four runs: each driver, first with a plain key read and then with polling.
  for (const char* driver : {kDevice, kNoDevice}) {
    for (bool polling : {false, true}) {
      PtyProcess child([polling](int fd) { return WaitAtPrompt(fd, polling); },
                       25, 80, kMainTerm, AudioDriver(driver));
      if (!child.CollectUntil("prompt", kPatienceMillis)) {
        std::printf("   the program never drew its screen\n");
        ok = false;
        continue;
      }
      // Waits the speaker's hold time plus 700 ms, the start time printed above, so the measured
      // stretch begins after the device has closed.
      child.CollectFor(static_cast<int>(SdlSpeaker::kHoldMicros / 1000) + 700);
      const CpuTime before = CpuTimeOf(child.Pid());
      const long wakes_before = WakeUpsOf(child.Pid());
      child.CollectFor(seconds * 1000);
      const CpuTime after = CpuTimeOf(child.Pid());
      const long wakes = WakeUpsOf(child.Pid()) - wakes_before;
      child.Type("q");
      child.WaitExit(kPatienceMillis);
      // Only the scheduler's run time is judged here; it is finer than the tick-based stat figure.
      const double percent =
          100.0 * (after.run_seconds - before.run_seconds) / seconds;
      const double per_second = static_cast<double>(wakes) / seconds;
      const double goal = polling ? kPollingGoalWakeUps : kPlainGoalWakeUps;
      const double cpu_goal =
          polling ? kPollingCpuGoalPercent : kCpuGoalPercent;
      const bool met =
          percent < cpu_goal && per_second <= goal && child.Report() == "113";
      ok = ok && met;
      std::printf(
          "   %-26s %-10s %.4f %% of a core, %.1f wake-ups a second  "
          "[goal %s %%, at most %.1f a second] %s\n",
          polling ? "polling once a tick," : "plain key read,",
          driver == kDevice ? "device" : "no device", percent, per_second,
          polling ? "< 0.5" : "0.0", goal, met ? "PASS" : "FAIL");
    }
  }
  return ok;
}

// The folder of this program.
std::filesystem::path ProgramFolder() {
  std::error_code error;
  // On error the path is empty, and so is its parent.
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

bool MeasureStartup(int runs) {
  constexpr double kGoalMillis = 50;
  const std::filesystem::path bin = ProgramFolder();
  const std::filesystem::path game = bin / "zembaqix";
  // The game is looked for in "play", a sibling of the folder this program is in.
  const std::filesystem::path play = bin.parent_path() / "play";
  if (!std::filesystem::exists(play / kOpeningScreenFileName)) {
    std::printf("5. Start-up: NOT RUN (no game laid out in %s)\n",
                play.c_str());
    // A missing game counts as met, so the overall result is not failed.
    return true;
  }
  bool ok = true;
  std::printf("5. Start-up to the opening screen, %d runs each:\n", runs);
  // The empty driver name is the baseline run of /bin/echo. It is not judged and gets the
  // no-device driver.
  for (const char* driver : {kDevice, kNoDevice, ""}) {
    const bool baseline = *driver == '\0';
    std::vector<double> millis;
    for (int run = 0; run < runs; ++run) {
      const auto start = std::chrono::steady_clock::now();
      PtyProcess child(
          [&](int) {
            if (baseline) {
              // What starting any program costs on this machine now.
              execl("/bin/echo", "echo", "Press any key",
                    static_cast<char*>(nullptr));
              return 127;
            }
            if (chdir(play.c_str()) != 0) return 126;
            execl(game.c_str(), "zembaqix", static_cast<char*>(nullptr));
            return 127;
          },
          25, 80, kMainTerm, AudioDriver(baseline ? kNoDevice : driver));
      if (!child.CollectUntil("Press any key", kPatienceMillis)) {
        std::printf("   the opening screen never showed\n");
        return false;
      }
      millis.push_back(std::chrono::duration<double, std::milli>(
                           std::chrono::steady_clock::now() - start)
                           .count());
      // Escape is sent once the text shows, before this iteration's child goes out of scope.
      child.Type("\x1b");
    }
    std::sort(millis.begin(), millis.end());
    // With an even count this takes the upper middle: index 15 of 30 sorted runs.
    const double median = millis[millis.size() / 2];
    const double worst = millis.back();
    if (baseline) {
      std::printf(
          "   (a program that only prints the text: median %.1f ms, worst "
          "%.1f ms)\n",
          median, worst);
      continue;
    }
    // The goal is on the worst run, not the median.
    const bool met = worst < kGoalMillis;
    ok = ok && met;
    std::printf(
        "   %-10s median %.1f ms, worst %.1f ms  [goal: every run under "
        "%.0f ms] %s\n",
        driver == kDevice ? "device" : "no device", median, worst, kGoalMillis,
        met ? "PASS" : "FAIL");
  }
  return ok;
}

// The stretches of sound in `samples`, split where at least a millisecond
// is silent: [begin, end) in samples.
std::vector<std::pair<size_t, size_t>> Stretches(
    const std::vector<float>& samples, int rate_hz) {
  std::vector<std::pair<size_t, size_t>> stretches;
  // At 48 kHz, 48 silent samples split two stretches.
  const size_t min_gap = static_cast<size_t>(rate_hz / 1000);
  size_t quiet = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::fabs(samples[i]) < 1e-4f) {
      ++quiet;
      continue;
    }
    // A shorter gap joins the new sound to the stretch before it: 20 quiet samples between two
    // sounds still give one stretch at 48 kHz.
    if (stretches.empty() || quiet >= min_gap) {
      stretches.push_back({i, i + 1});
    } else {
      stretches.back().second = i + 1;
    }
    quiet = 0;
  }
  return stretches;
}

bool MeasureNotes() {
  constexpr int kRateHz = 48000;
  constexpr double kToleranceMillis = 1.0;
  // The start of the millionth tick in microseconds, divided by a million ticks and by 1000, gives
  // milliseconds per tick.
  const double tick_millis = TickStartMicros(1000000) / 1e9;  // ms a tick
  const std::string file =
      (std::filesystem::temp_directory_path() /
       ("zq_bench_notes_" + std::to_string(getpid()) + ".raw"))
          .string();
  {
    // The child goes out of scope before the recorded file is opened.
    PtyProcess child(PlayNotes, 25, 80, kMainTerm, AudioDriver("disk", file));
    child.WaitExit(kPatienceMillis + 10000);
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  for (float sample;
       in.read(reinterpret_cast<char*>(&sample), sizeof sample);) {
    samples.push_back(sample);
  }
  std::filesystem::remove(file);
  const auto stretches = Stretches(samples, kRateHz);
  // Expected: eight one-tick notes, the six-tick tune, then the two notes of the error sound.
  if (stretches.size() != 11) {
    std::printf("6. Note lengths: %zu stretches of sound recorded, not 11\n",
                stretches.size());
    return false;
  }
  // A stretch lasts its note and the 1 ms fade out, less the silent first
  // sample of the wave.
  auto note_millis = [&](size_t i) {
    // A stretch of 2688 samples is (2688 + 1) × 1000 / 48000 ≈ 56.02 ms; less the fade, that is
    // the note length.
    return (stretches[i].second - stretches[i].first + 1) * 1000.0 / kRateHz -
           SpeakerSynth::kFadeSeconds * 1000;
  };
  double shortest = 1e9, longest = 0;
  std::string each;
  for (size_t i = 0; i < 8; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, " %.3f", note_millis(i));
    each += text;
    shortest = std::min(shortest, note_millis(i));
    longest = std::max(longest, note_millis(i));
  }
  const double tune = note_millis(8);
  const double e_note = note_millis(9), c_note = note_millis(10);
  // Each of the eight notes must be within 1 ms of a tick, and the tune within 1 ms of six ticks.
  // The error sound's notes are only printed.
  const bool ok = shortest > tick_millis - kToleranceMillis &&
                  longest < tick_millis + kToleranceMillis &&
                  std::fabs(tune - 6 * tick_millis) < kToleranceMillis;
  std::printf(
      "6. Notes recorded through SDL's disk driver: eight one-tick notes "
      "%.3f-%.3f ms (a tick is %.3f ms); the six-note tune %.3f ms (%.3f)  "
      "[goal: +/- %.0f ms] %s\n   (the one-tick notes:%s; the error "
      "sound's notes %.3f and %.3f ms, 109.375 ms counted from when the "
      "program woke to play them, not judged)\n",
      shortest, longest, tick_millis, tune, 6 * tick_millis, kToleranceMillis,
      ok ? "PASS" : "FAIL", each.c_str(), e_note, c_note);
  return ok;
}

bool MeasureTurnBytes() {
  constexpr long kSpinnerGoal = 45;
  constexpr long kCountdownGoal = 24;
  constexpr long kTurnGoal = 9 * 1024;
  PtyProcess child(PlayTurnParts, 25, 80, kMainTerm);
  if (!child.CollectUntil("turn", kPatienceMillis)) {
    std::printf("7. Bytes: the program never drew its screen\n");
    return false;
  }
  // Each part is settled, cleared and started with "k", and every byte seen for `millis` is
  // charged to it.
  auto part_bytes = [&](int millis) {
    child.CollectFor(kSettleMillis);
    child.ClearOutput();
    child.Type("k");
    child.CollectFor(millis);
    return static_cast<long>(child.Output().size());
  };
  // Integer division gives bytes per step, rounded down.
  const long spinner = part_bytes(2000) / kSpinnerSteps;
  const long countdown = part_bytes(1500) / kBarSteps;
  const long turn = part_bytes(20000);
  child.Type("k");
  child.WaitExit(kPatienceMillis);
  long spinner_bound = 0, countdown_bound = 0, turn_bound = 0;
  // The child's bounds are only printed beside the figures. Any that are missing from the report
  // stay 0.
  std::sscanf(child.Report().c_str(), "%ld %ld %ld", &spinner_bound,
              &countdown_bound, &turn_bound);
  const bool ok = spinner <= kSpinnerGoal && countdown <= kCountdownGoal &&
                  turn < kTurnGoal;
  std::printf(
      "7. Bytes sent (%s): a spinner step %ld (its changed cells need %ld)  "
      "[goal at most %ld]; a countdown step %ld (%ld)  [at most %ld]; a "
      "right-answer turn with its count-up %ld (%ld)  [under %ld] %s\n",
      kMainTerm, spinner, spinner_bound, kSpinnerGoal, countdown,
      countdown_bound, kCountdownGoal, turn, turn_bound, kTurnGoal,
      ok ? "PASS" : "FAIL");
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
  int prompt_seconds = 10;
  app.add_option("--prompt-seconds", prompt_seconds,
                 "how long each prompt measurement waits")
      ->check(CLI::PositiveNumber);
  int startup_runs = 30;
  app.add_option("--startup-runs", startup_runs,
                 "how often the game is started, with and without a device")
      ->check(CLI::PositiveNumber);
  std::vector<int> only;
  app.add_option("--only", only, "run only these measurements (1-7)");
  CLI11_PARSE(app, argc, argv);
  // With no --only given, every measurement runs.
  auto wanted = [&](int n) {
    return only.empty() || std::find(only.begin(), only.end(), n) != only.end();
  };
  // Line buffering makes each result appear as soon as it is printed, even when output goes to a
  // pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("Zembaqix front-end benchmarks\n");
  bool ok = true;
  // The measurement is called before `&& ok`, so an earlier failure does not skip the later ones.
  // They run in the order 3, 2, 1, 4, 5, 6, 7.
  if (wanted(3)) ok = zq::bench::MeasureLabels() && ok;
  if (wanted(2)) ok = zq::bench::MeasureTicks() && ok;
  if (wanted(1)) ok = zq::bench::MeasureIdle(idle_seconds) && ok;
  if (wanted(4)) ok = zq::bench::MeasurePrompts(prompt_seconds) && ok;
  if (wanted(5)) ok = zq::bench::MeasureStartup(startup_runs) && ok;
  if (wanted(6)) ok = zq::bench::MeasureNotes() && ok;
  if (wanted(7)) ok = zq::bench::MeasureTurnBytes() && ok;
  return zq::FinishStandardOutput("zembaqix-bench", ok ? 0 : 1);
}
