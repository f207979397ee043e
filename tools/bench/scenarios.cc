/*
 * Runs the benchmark scenarios on a terminal platform. Each public function starts a
 * TerminalPlatform, builds a Machine on it (PlayTurnParts builds a Context), draws the shaded
 * backdrop with a caption and does its measured part. It then shuts the terminal down, and only
 * after that writes its one-line result to report_fd and returns 0. LowerBoundBytes compares two
 * snapshots of the video page, and PlayTurnParts drives the game's own PlayTurn by pushing keys
 * from a wait observer.
 */
#include "tools/bench/scenarios.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "audio/sdl/sdl_speaker.h"
#include "game/board_draw.h"
#include "game/context.h"
#include "game/play_game.h"
#include "game/spinner_wheel.h"
#include "machine/machine.h"
#include "machine/ticks.h"
#include "pc/cp437.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/primitives.h"
#include "sound/music.h"
#include "sound/speaker.h"
#include "terminal/painter.h"
#include "terminal/terminal.h"
#include "tools/render-turn/turn_scene.h"

namespace zq::bench {

namespace {

constexpr uint8_t kShadeColour = Attr(PcColour::kLightBlue, PcColour::kBlue);
constexpr uint8_t kBlackOnBlack = Attr(PcColour::kBlack, PcColour::kBlack);
constexpr uint8_t kBlackOnGrey = Attr(PcColour::kBlack, PcColour::kLightGrey);
constexpr uint8_t kWhiteOnBlue = Attr(PcColour::kWhite, PcColour::kBlue);

void Report(int fd, const std::string& text) {
  // The report goes out in one write call, and the count it returns is not checked.
  [[maybe_unused]] const ssize_t n = write(fd, text.data(), text.size());
}

int64_t RealMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Whole microseconds of the monotonic clock: 3 s and 250000000 ns give 3250000.
  return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

// Processor time this process has used.
int64_t CpuMicros() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // User and system time are added, with seconds and microseconds summed separately: 1 s 600000 us
  // of user time plus 0 s 500000 us of system time give 2100000.
  return (int64_t{usage.ru_utime.tv_sec} + usage.ru_stime.tv_sec) * 1000000 +
         usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

// A screen like the game's: a shaded backdrop, a box of text, a prompt.
void DrawBackdrop(Machine& m, const std::string& caption) {
  constexpr uint8_t kShade = 176;
  for (int i = 0; i < kScreenCells; ++i) WriteCell(m, i, kShade, kShadeColour);
  SetColour(m, PcColour::kYellow, PcColour::kBlue);
  // Rows 5 to 15 inclusive, eleven rows of 60 spaces from column 10, make the yellow-on-blue box;
  // the caption then goes inside it at row 7, column 14.
  for (int row = 5; row <= 15; ++row) {
    SetCursor(m, row, 10);
    PrintText(m, std::string(60, ' '), false);
  }
  SetCursor(m, 7, 14);
  PrintText(m, caption, false);
  HideCursor(m);
}

// The fewest bytes that show the cells whose look differs between two
// pages: their glyphs.
long LowerBoundBytes(const VideoPage& before, const VideoPage& after) {
  // Cells are compared by their look at sixteen colours, and each changed cell adds the UTF-8
  // length of its glyph. Colour codes and cursor moves are left out, so the sum is a floor: two
  // changed cells with glyphs of one and three bytes give 4.
  long bytes = 0;
  for (int i = 0; i < kScreenCells; ++i) {
    const CellLook look = LookOf(after[i], ColourDepth::kSixteen);
    if (LooksSame(LookOf(before[i], ColourDepth::kSixteen), look)) continue;
    std::string glyph;
    AppendUtf8(look.glyph, glyph);
    bytes += static_cast<long>(glyph.size());
  }
  return bytes;
}

// One step of the spinner, as the game draws it: the highlight moves on to
// `slot`.
void SpinnerStep(Machine& m, int slot) {
  // The one-tick wait after the draw keeps the steps a tick apart, and the caller compares the
  // page after it.
  DrawSpinStep(m, slot);
  WaitTicks(m, 1);
}

// One step of the countdown, as the game draws it: bar cell `step` passes.
void CountdownStep(Machine& m, int16_t step) {
  DrawBarCell(m, step, kBarPassedAttribute);
  WaitTicks(m, 1);
}

// The question of the measured turn: its right answer is B.
QuestionRecord TurnQuestion() {
  QuestionRecord question;
  question.question_lines = {"a line of the question", "a line of the question",
                             "a line of the question"};
  question.answers = {"an answer", "an answer", "an answer", "an answer"};
  question.correct_letter = 'B';
  return question;
}

}  // namespace

int WaitAtPrompt(int report_fd, bool polling) {
  // The speaker is opened first and handed to the terminal. With polling, the loop sleeps until a
  // key or a tick and reports the key's character, so an extended key (character 0) reports 0;
  // otherwise ReadKey's KeyCode is reported.
  std::unique_ptr<SdlSpeaker> speaker = OpenSdlSpeaker();
  auto pc = TerminalPlatform::Start(speaker.get());
  Machine m(*pc);
  DrawBackdrop(m, "prompt");
  Tone(m, 400, 2);
  KeyCode key = 0;
  if (polling) {
    while (!pc->KeyWaiting()) pc->WaitForKeyOrTick();
    key = static_cast<KeyCode>(pc->TakeKey()->character);
  } else {
    key = ReadKey(m);
  }
  pc->Shutdown("");
  Report(report_fd, std::to_string(key));
  return 0;
}

int PlayNotes(int report_fd) {
  std::unique_ptr<SdlSpeaker> speaker = OpenSdlSpeaker();
  auto pc = TerminalPlatform::Start(speaker.get());
  Machine m(*pc);
  DrawBackdrop(m, "notes");
  for (int i = 0; i < 8; ++i) {
    WaitTicks(m, 1);
    // Tones alternate between 440 for even i and 880 for odd i, each after a one-tick wait.
    Tone(m, i % 2 == 0 ? 440 : 880, 1);
  }
  WaitTicks(m, 2);
  PlayTune(m, 9);
  WaitTicks(m, 2);
  PlayMusic(m, "L16O3EC");
  WaitTicks(m, 2);
  pc->Shutdown("");
  // The speaker is released after Shutdown and before the report, so "done" is written only once
  // it has closed.
  speaker.reset();
  Report(report_fd, "done");
  return 0;
}

int PlayTurnParts(int report_fd) {
  auto pc = TerminalPlatform::Start(nullptr);
  Context ctx(*pc);
  Machine& m = ctx.machine;
  ctx.state.sound_mode = SoundMode::kOff;
  DrawBackdrop(m, "turn");
  FillRect(m, 2, 19, 23, 58, kBlackOnBlack);
  FillRect(m, 3, 10, 22, 10, kBlackOnBlack);
  for (int slot = 1; slot <= kWheelSlotCount; ++slot) {
    DrawWheelSlot(m, slot, kWheelPlainAttribute);
  }
  ReadKey(m);

  long spinner_bound = 0;
  for (int step = 1; step <= kSpinnerSteps; ++step) {
    // The page is copied before each step, so each bound covers only that step's changes.
    const VideoPage before = pc->Page();
    SpinnerStep(m, step);
    spinner_bound += LowerBoundBytes(before, pc->Page());
  }
  ReadKey(m);

  long countdown_bound = 0;
  for (int step = 1; step <= kBarSteps; ++step) {
    const VideoPage before = pc->Page();
    CountdownStep(m, step);
    countdown_bound += LowerBoundBytes(before, pc->Page());
  }
  FillRect(m, 3, 10, 22, 10, kBlackOnBlack);
  ReadKey(m);

  // The wheel as a turn finds it: no slot lit.
  for (int slot = 1; slot <= kWheelSlotCount; ++slot) {
    DrawWheelSlot(m, slot, kWheelPlainAttribute);
  }
  // The game's own turn for ANN, the only player, on this screen: she
  // starts it at its prompt, stops the wheel with slot 18 lit (it lands on
  // 1000) and answers B, right, once five countdown steps have gone.
  constexpr int kStopWhenLit = 18;
  constexpr int kAnswerAfterSteps = 5;
  constexpr int kRecord = 1;
  const ScratchAnswerFile answers(TurnQuestion(), kRecord);
  AskFromScratchFile(ctx.bank, kRecord);
  ctx.state.player_names[0] = "ANN";
  ctx.state.player_count = 1;
  ctx.state.current_player = 1;
  ctx.state.round = 1;
  SaveRect(m, 1, 1, kScreenRows, kScreenColumns, ctx.turn_screen);
  // This snapshot follows the plain wheel redraw and the screen save. The turn's bound compares
  // only it with the final page, so a cell that changes and changes back adds nothing.
  const VideoPage turn_start = pc->Page();
  bool started = false, stopped = false, answered = false;
  // Called at each wait, the if-else chain pushes at most one key per call. Each flag lets its key
  // go once: Space at the first key wait, Space when slot 18 shows, and B when five countdown
  // steps show.
  pc->SetWaitObserver([&](Platform::WaitKind kind) {
    if (kind == Platform::WaitKind::kKey && !started) {
      started = true;
      pc->PushKey(stroke::kSpace);
    } else if (!stopped && SpinnerShows(*pc, kStopWhenLit)) {
      stopped = true;
      pc->PushKey(stroke::kSpace);
    } else if (!answered && CountdownShows(*pc, kAnswerAfterSteps)) {
      answered = true;
      pc->PushKey({'B', 0});
    }
  });
  bool spinner_off = false;
  PlayTurn(ctx, spinner_off);
  pc->SetWaitObserver(nullptr);
  const long turn_bound = LowerBoundBytes(turn_start, pc->Page());
  ReadKey(m);
  pc->Shutdown("");
  // The sums are averaged per step by integer division, so 1003 bytes over 10 steps report 100.
  Report(report_fd, std::to_string(spinner_bound / kSpinnerSteps) + " " +
                        std::to_string(countdown_bound / kBarSteps) + " " +
                        std::to_string(turn_bound));
  return 0;
}

int WaitAtKeyRead(int report_fd) {
  auto pc = TerminalPlatform::Start(nullptr);
  Machine m(*pc);
  DrawBackdrop(m, "waiting at a key read");
  const KeyCode key = ReadKey(m);
  pc->Shutdown("");
  Report(report_fd, std::to_string(key));
  return 0;
}

// This overloads the Machine-taking WaitTicks that the helpers call, and the argument types keep
// them apart. The first wait lines up with a tick boundary, so each measured wait is a whole tick.
int WaitTicks(int report_fd, int ticks) {
  auto pc = TerminalPlatform::Start(nullptr);
  Machine m(*pc);
  DrawBackdrop(m, "counting ticks");
  pc->WaitForNextTick();
  const int64_t start = RealMicros();
  const int64_t cpu_start = CpuMicros();
  int64_t latest_micros = 0;
  for (int i = 0; i < ticks; ++i) {
    // The next tick's boundary is taken before waiting, and the largest wake-minus-boundary is
    // kept: a boundary at 50000 and a wake at 50300 count 300.
    const int64_t boundary = TickStartMicros(int64_t{pc->Ticks()} + 1);
    pc->WaitForNextTick();
    latest_micros = std::max(latest_micros, pc->NowMicros() - boundary);
  }
  const int64_t elapsed = RealMicros() - start;
  const int64_t cpu = CpuMicros() - cpu_start;
  pc->Shutdown("");
  Report(report_fd, std::to_string(elapsed) + " " +
                        std::to_string(latest_micros) + " " +
                        std::to_string(cpu));
  return 0;
}

int RecolourLabels(int report_fd) {
  auto pc = TerminalPlatform::Start(nullptr);
  Machine m(*pc);
  DrawBackdrop(m, "labels");
  PrintAt(m, " YES", 12, 20, kBlackOnGrey);
  PrintAt(m, " NO ", 12, 50, kWhiteOnBlue);
  pc->WaitForKey();
  // The first key is taken so that the second WaitForKey waits for a new one; the second key is
  // left unread at shutdown.
  pc->TakeKey();
  PrintAt(m, " YES", 12, 20, kWhiteOnBlue);
  PrintAt(m, " NO ", 12, 50, kBlackOnGrey);
  pc->WaitForKey();
  pc->Shutdown("");
  Report(report_fd, "done");
  return 0;
}

}  // namespace zq::bench
