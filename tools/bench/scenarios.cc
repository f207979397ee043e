#include "scenarios.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/terminal.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/ticks.h"
#include "screen/machine.h"

namespace zq::bench {

namespace {

void Report(int fd, const std::string& text) {
  [[maybe_unused]] const ssize_t n = write(fd, text.data(), text.size());
}

int64_t RealMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

// Processor time this process has used.
int64_t CpuMicros() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (int64_t{usage.ru_utime.tv_sec} + usage.ru_stime.tv_sec) * 1000000 +
         usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

// A screen like the game's: a shaded backdrop, a box of text, a prompt.
void DrawBackdrop(Machine& m, const std::string& caption) {
  constexpr uint8_t kShade = 176;
  for (int i = 0; i < kScreenCells; ++i) m.pc.SetCellAt(i, {kShade, 0x19});
  SetColour(m, 14, 1);
  for (int row = 5; row <= 15; ++row) {
    SetCursor(m, row, 10);
    PrintText(m, std::string(60, ' '), false);
  }
  SetCursor(m, 7, 14);
  PrintText(m, caption, false);
  HideCursor(m);
}

// Writes a label of `text` at (row, column), 1-based, in `attribute`.
void Label(Machine& m, int row, int column, const std::string& text,
           uint8_t attribute) {
  for (size_t i = 0; i < text.size(); ++i) {
    m.pc.SetCell(row - 1, column - 1 + static_cast<int>(i),
                 {static_cast<uint8_t>(text[i]), attribute});
  }
}

}  // namespace

int WaitAtKeyRead(int report_fd) {
  auto pc = TerminalPlatform::Start(nullptr);
  Machine m(*pc);
  DrawBackdrop(m, "waiting at a key read");
  const KeyCode key = ReadKey(m);
  pc->Shutdown();
  Report(report_fd, std::to_string(key));
  return 0;
}

int WaitTicks(int report_fd, int ticks) {
  auto pc = TerminalPlatform::Start(nullptr);
  Machine m(*pc);
  DrawBackdrop(m, "counting ticks");
  pc->WaitForNextTick();
  const int64_t start = RealMicros();
  const int64_t cpu_start = CpuMicros();
  int64_t latest_micros = 0;
  for (int i = 0; i < ticks; ++i) {
    const int64_t boundary = TickStartMicros(int64_t{pc->Ticks()} + 1);
    pc->WaitForNextTick();
    latest_micros = std::max(latest_micros, pc->NowMicros() - boundary);
  }
  const int64_t elapsed = RealMicros() - start;
  const int64_t cpu = CpuMicros() - cpu_start;
  pc->Shutdown();
  Report(report_fd, std::to_string(elapsed) + " " +
                        std::to_string(latest_micros) + " " +
                        std::to_string(cpu));
  return 0;
}

int RecolourLabels(int report_fd) {
  auto pc = TerminalPlatform::Start(nullptr);
  Machine m(*pc);
  DrawBackdrop(m, "labels");
  Label(m, 12, 20, " YES", 0x70);
  Label(m, 12, 50, " NO ", 0x1F);
  pc->WaitForKey();
  pc->TakeKey();
  Label(m, 12, 20, " YES", 0x1F);
  Label(m, 12, 50, " NO ", 0x70);
  pc->WaitForKey();
  pc->Shutdown();
  Report(report_fd, "done");
  return 0;
}

}  // namespace zq::bench
