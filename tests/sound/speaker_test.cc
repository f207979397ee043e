/*
 * Tests PlayTune and Tone on a headless platform by reading back the speaker log as notes, and the
 * clock. Tunes must start on the next tick boundary and run note after note with no silence
 * between. Tone must start at once and end on a boundary, and silent inputs are checked for how
 * long they still take.
 */
#include "sound/speaker.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/headless.h"
#include "tests/sound/speaker_notes.h"

namespace zq {
namespace {

// Tests start a little into tick 0, as the game rarely calls on a boundary.
constexpr int64_t kMidTickMicros = 20000;

// A tune number and the divisors it should play; every note lasts note_ticks ticks, five for the
// single-note tunes and one otherwise.
struct TuneCase {
  int16_t tune;
  std::vector<uint16_t> divisors;  // one tick each unless `note_ticks`
  uint32_t note_ticks;
};

TEST(PlayTuneTest, PlaysTheTableFromTheNextTickBoundaryWithoutGaps) {
  const TuneCase cases[] = {
      {1, {11900}, 5},
      {2, {5950}, 5},
      {5, {743}, 5},
      {6, {1805, 2275, 1805, 2275}, 1},
      {7, {3966, 3400, 2975, 2644, 2380, 2163, 1983, 1830, 1700, 1586}, 1},
      {8, {1190, 1081, 991, 915, 850, 793, 743, 700}, 1},
      {9, {5950, 2975, 1487, 743, 371, 185}, 1},
      {10, {5409, 3606, 2704, 1803, 1352, 902, 676}, 1},
  };
  for (const TuneCase& c : cases) {
    SCOPED_TRACE(c.tune);
    HeadlessPlatform pc;
    Machine m(pc);
    pc.Advance(kMidTickMicros);
    PlayTune(m, c.tune);
    const std::vector<SpeakerNote> notes = SpeakerNotes(pc);
    ASSERT_EQ(notes.size(), c.divisors.size());
    // The log has one event per note plus the final off: no silence
    // between notes.
    EXPECT_EQ(pc.SpeakerLog().size(), notes.size() + 1);
    // The mid-tick start makes the first note wait for boundary 1: tune 1 sounds from
    // TickStartMicros(1) to TickStartMicros(6), and the clock ends there.
    uint32_t tick = 1;
    for (size_t i = 0; i < notes.size(); ++i) {
      EXPECT_EQ(notes[i].divisor, c.divisors[i]) << i;
      EXPECT_EQ(notes[i].start_micros, TickStartMicros(tick)) << notes[i];
      tick += c.note_ticks;
      EXPECT_EQ(notes[i].end_micros, TickStartMicros(tick)) << notes[i];
    }
    EXPECT_EQ(pc.NowMicros(), TickStartMicros(tick));
  }
}

TEST(PlayTuneTest, NumbersOutsideTheTableAreSilentButWaitForTheNextTick) {
  // Zero, just past the table, negatives and both int16 extremes: no sound, but the call still
  // waits out the current tick.
  for (int16_t tune : {0, 11, -1, -10, 32767, -32768}) {
    HeadlessPlatform pc;
    Machine m(pc);
    pc.Advance(kMidTickMicros);
    PlayTune(m, tune);
    EXPECT_TRUE(pc.SpeakerLog().empty()) << tune;
    EXPECT_EQ(pc.NowMicros(), TickStartMicros(1)) << tune;
  }
}

struct ToneCase {
  uint16_t frequency_hz;
  uint16_t divisor;
};

TEST(ToneTest, DividesTheToneClockByTheFrequency) {
  // Each divisor is 1190000 divided by the frequency and rounded down: 440 Hz gives 2704.5, kept
  // as 2704, and 65535 Hz gives 18.
  const ToneCase cases[] = {
      {37, 32162}, {100, 11900}, {200, 5950}, {400, 2975},
      {440, 2704}, {6400, 185},  {65535, 18},
  };
  for (const ToneCase& c : cases) {
    HeadlessPlatform pc;
    Machine m(pc);
    Tone(m, c.frequency_hz, 1);
    const std::vector<SpeakerNote> notes = SpeakerNotes(pc);
    ASSERT_EQ(notes.size(), 1u) << c.frequency_hz;
    EXPECT_EQ(notes[0].divisor, c.divisor) << c.frequency_hz;
  }
}

TEST(ToneTest, StartsAtOnceAndEndsOnTheLastTickBoundary) {
  HeadlessPlatform pc;
  Machine m(pc);
  pc.Advance(kMidTickMicros);
  // Two ticks from mid tick 0 end at boundary 2, so the first tick counts only its remainder.
  Tone(m, 400, 2);
  const std::vector<SpeakerNote> notes = SpeakerNotes(pc);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].start_micros, kMidTickMicros);
  EXPECT_EQ(notes[0].end_micros, TickStartMicros(2));
  EXPECT_EQ(pc.NowMicros(), TickStartMicros(2));
}

TEST(ToneTest, BelowThirtySevenHertzIsSilentAndReturnsAtOnce) {
  // Below the lowest frequency in the divisor cases: silent, and no time passes even with five
  // ticks asked.
  for (uint16_t frequency_hz : {0, 1, 36}) {
    HeadlessPlatform pc;
    Machine m(pc);
    pc.Advance(kMidTickMicros);
    Tone(m, frequency_hz, 5);
    EXPECT_TRUE(pc.SpeakerLog().empty()) << frequency_hz;
    EXPECT_EQ(pc.NowMicros(), kMidTickMicros) << frequency_hz;
  }
}

TEST(ToneTest, NoDurationSwitchesOnAndStraightOff) {
  // A zero or negative duration still logs on and then off, both at the current time, and the
  // clock does not move.
  for (int16_t duration_ticks : {0, -1, -32768}) {
    HeadlessPlatform pc;
    Machine m(pc);
    pc.Advance(kMidTickMicros);
    Tone(m, 400, duration_ticks);
    const auto& log = pc.SpeakerLog();
    ASSERT_EQ(log.size(), 2u) << duration_ticks;
    EXPECT_TRUE(log[0].on);
    EXPECT_EQ(log[0].divisor, 2975);
    EXPECT_FALSE(log[1].on);
    EXPECT_EQ(log[1].micros, kMidTickMicros);
    EXPECT_EQ(pc.NowMicros(), kMidTickMicros);
  }
}

}  // namespace
}  // namespace zq
