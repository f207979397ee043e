/*
 * Checks each game cue under each sound mode, and the sound status line, against a headless
 * platform whose speaker log and clock the tests read back. Each case starts a fresh machine part
 * way into tick 0 and runs one cue. It then turns the log into notes and compares their divisors
 * and boundaries, then where the clock stands when the cue returns. The status tests mark the
 * bottom-right cells first, so that both the cells written and those left alone show.
 */
#include "sound/cues.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testing/headless.h"
#include "tests/sound/speaker_notes.h"

namespace zq {
namespace {

// Inside tick 0, so a note that starts at once begins at 20000 while one that waits begins on a
// boundary.
constexpr int64_t kMidTickMicros = 20000;

constexpr uint16_t k100Hz = 11900;
constexpr uint16_t k200Hz = 5950;
constexpr uint16_t k400Hz = 2975;

// A note expected in the log: divisor, and the ticks at which it starts
// and ends (0 as the start means "at once", inside tick 0).
struct CueNote {
  uint16_t divisor;
  uint32_t start_tick;
  uint32_t end_tick;
};

struct CueCase {
  std::string name;
  std::function<void(Machine&, SoundMode)> cue;
  SoundMode mode;
  std::vector<CueNote> notes;
  // The tick boundary at which the cue returns, or -1 when it returns at
  // once.
  int end_tick;
};

// Six one-tick notes from boundary 1 to 7, the same divisors PlayTune(9) plays in speaker_test.cc.
const std::vector<CueNote> kTuneNine = {
    {5950, 1, 2}, {2975, 2, 3}, {1487, 3, 4},
    {743, 4, 5},  {371, 5, 6},  {185, 6, 7},
};

TEST(CueTest, EachCueMakesItsSoundOrWaitUnderEachMode) {
  const auto kFull = SoundMode::kFull;
  const auto kReduced = SoundMode::kReduced;
  const auto kOff = SoundMode::kOff;
  // The last number is where the clock ends. The right-answer cue keeps the caller waiting even
  // when reduced or off (boundaries 20 and 18). The tick cue waits to boundary 1 even when silent,
  // and the wrong-answer note only starts at boundary 1.
  const CueCase cases[] = {
      {"prompt", PromptCue, kFull, {{k400Hz, 0, 2}}, 2},
      {"prompt", PromptCue, kReduced, {{k400Hz, 0, 2}}, 2},
      {"prompt", PromptCue, kOff, {}, -1},
      {"tick", TickCue, kFull, {{k200Hz, 0, 1}}, 1},
      {"tick", TickCue, kReduced, {{k200Hz, 0, 1}}, 1},
      {"tick", TickCue, kOff, {}, 1},
      {"right", RightCue, kFull, kTuneNine, 7},
      {"right", RightCue, kReduced, {{k400Hz, 0, 2}}, 20},
      {"right", RightCue, kOff, {}, 18},
      {"wrong", WrongCue, kFull, {{k100Hz, 1, 6}}, 6},
      {"wrong", WrongCue, kReduced, {}, -1},
      {"wrong", WrongCue, kOff, {}, -1},
      {"shuffle", ShuffleClick, kFull, {{k100Hz, 0, 1}}, 1},
      {"shuffle", ShuffleClick, kReduced, {{k100Hz, 0, 1}}, 1},
      {"shuffle", ShuffleClick, kOff, {}, -1},
  };
  for (const CueCase& c : cases) {
    // Names repeat across the three modes, so the mode's number tells failures apart.
    SCOPED_TRACE(c.name + " mode " + std::to_string(static_cast<int>(c.mode)));
    HeadlessPlatform pc;
    Machine m(pc);
    pc.Advance(kMidTickMicros);
    c.cue(m, c.mode);
    const std::vector<SpeakerNote> notes = SpeakerNotes(pc);
    ASSERT_EQ(notes.size(), c.notes.size());
    for (size_t i = 0; i < notes.size(); ++i) {
      EXPECT_EQ(notes[i].divisor, c.notes[i].divisor) << notes[i];
      // Start tick 0 stands for the mid-tick start itself, so {k400Hz, 0, 2} expects 20000 up to
      // TickStartMicros(2).
      const int64_t start = c.notes[i].start_tick == 0
                                ? kMidTickMicros
                                : TickStartMicros(c.notes[i].start_tick);
      EXPECT_EQ(notes[i].start_micros, start) << notes[i];
      EXPECT_EQ(notes[i].end_micros, TickStartMicros(c.notes[i].end_tick))
          << notes[i];
    }
    const int64_t end =
        c.end_tick < 0 ? kMidTickMicros : TickStartMicros(c.end_tick);
    EXPECT_EQ(pc.NowMicros(), end);
  }
}

// Fills the status cells with a marker so that a write shows.
void MarkStatusCells(HeadlessPlatform& pc) {
  // SetCell takes row 24 and column minus one for the cells ScreenText and AttributeAt read as row
  // 25, columns 69 to 80.
  for (int column = 69; column <= 80; ++column) {
    pc.SetCell(24, column - 1, {'#', 0x47});
  }
}

TEST(SoundStatusTest, WritesNineCellsInBrightWhiteAtTheBottomRight) {
  for (bool on : {true, false}) {
    HeadlessPlatform pc;
    Machine m(pc);
    MarkStatusCells(pc);
    ShowSoundStatus(m, on);
    // Only columns 71 to 79 change, with ON padded to nine by a blank; the marks on each side
    // stay.
    EXPECT_EQ(pc.ScreenText(25, 69, 12), on ? "##Sound ON #" : "##Sound OFF#");
    for (int column = 71; column <= 79; ++column) {
      EXPECT_EQ(pc.AttributeAt(25, column), 15) << column;
    }
    EXPECT_EQ(pc.AttributeAt(25, 70), 0x47);
    EXPECT_EQ(pc.AttributeAt(25, 80), 0x47);
  }
}

TEST(ToggleSoundTest, SwitchesFullAndOffBackAndForthWithTheStatus) {
  HeadlessPlatform pc;
  Machine m(pc);
  SoundMode mode = SoundMode::kFull;
  ToggleSound(m, mode);
  EXPECT_EQ(mode, SoundMode::kOff);
  EXPECT_EQ(pc.ScreenText(25, 71, 9), "Sound OFF");
  ToggleSound(m, mode);
  EXPECT_EQ(mode, SoundMode::kFull);
  EXPECT_EQ(pc.ScreenText(25, 71, 9), "Sound ON ");
  EXPECT_EQ(pc.AttributeAt(25, 71), 15);
  EXPECT_TRUE(pc.SpeakerLog().empty());
  // Toggling only writes the status: no speaker event, and no time passes.
  EXPECT_EQ(pc.NowMicros(), 0);
}

TEST(ToggleSoundTest, SoundSwitchedOnFromOffPlaysTunesAgain) {
  HeadlessPlatform pc;
  Machine m(pc);
  SoundMode mode = SoundMode::kOff;
  ToggleSound(m, mode);
  RightCue(m, mode);
  EXPECT_EQ(pc.ScreenText(25, 71, 9), "Sound ON ");
  EXPECT_EQ(SpeakerNotes(pc).size(), kTuneNine.size());
}

TEST(ToggleSoundTest, ReducedSoundNeverChangesAndWritesNothing) {
  HeadlessPlatform pc;
  Machine m(pc);
  MarkStatusCells(pc);
  SoundMode mode = SoundMode::kReduced;
  // Reduced mode is outside the switch: it stays reduced, and the marked cells keep their text and
  // attribute.
  ToggleSound(m, mode);
  ToggleSound(m, mode);
  EXPECT_EQ(mode, SoundMode::kReduced);
  EXPECT_EQ(pc.ScreenText(25, 69, 12), "############");
  EXPECT_EQ(pc.AttributeAt(25, 71), 0x47);
}

}  // namespace
}  // namespace zq
