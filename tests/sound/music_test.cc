#include "sound/music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "testing/headless.h"
#include "tests/sound/speaker_notes.h"

namespace zq {
namespace {

// A note as the music string should play it: its pitch, how long the
// speaker sounds and how long it then stays quiet.
struct MusicNote {
  double frequency_hz;
  int64_t on_micros;
  int64_t off_micros;
};

struct MusicCase {
  std::string music;
  std::vector<MusicNote> notes;
};

// The divisor that sounds `frequency_hz`, give or take one count.
void ExpectPitch(uint16_t divisor, double frequency_hz) {
  EXPECT_NEAR(divisor, kPitHz / frequency_hz, 1.0) << frequency_hz << " Hz";
}

constexpr double kMiddleCHz = 261.63;
constexpr double kEHz = 329.63;
constexpr double kAHz = 440.0;

TEST(PlayMusicTest, PlaysNotesWithTheirLengthsAndArticulation) {
  const MusicCase cases[] = {
      // The field's error sound: two sixteenths at tempo 120, 7/8 on.
      {"L16O3EC", {{kEHz, 109375, 15625}, {kMiddleCHz, 109375, 15625}}},
      {"l16o3ec", {{kEHz, 109375, 15625}, {kMiddleCHz, 109375, 15625}}},
      // Default length is a quarter; the length can follow the note.
      {"O3A", {{kAHz, 437500, 62500}}},
      {"O3A8", {{kAHz, 218750, 31250}}},
      {"O3A4.", {{kAHz, 656250, 93750}}},
      {"T240O3A", {{kAHz, 218750, 31250}}},
      // Sharps, flats, octave steps and note numbers.
      {"O3C#", {{277.18, 437500, 62500}}},
      {"O3D-", {{277.18, 437500, 62500}}},
      {"O2B+", {{kMiddleCHz, 437500, 62500}}},
      {"O2>C<C", {{kMiddleCHz, 437500, 62500}, {130.81, 437500, 62500}}},
      {"N37", {{kMiddleCHz, 437500, 62500}}},
      // Legato sounds the whole length, staccato three quarters.
      {"MLO3A", {{kAHz, 500000, 0}}},
      {"MSO3A", {{kAHz, 375000, 125000}}},
      // Blanks and unknown characters change nothing.
      {"O3 ;A", {{kAHz, 437500, 62500}}},
  };
  for (const MusicCase& c : cases) {
    SCOPED_TRACE(c.music);
    HeadlessPlatform pc;
    Machine m(pc);
    pc.Advance(1234);
    PlayMusic(m, c.music);
    const std::vector<SpeakerNote> notes = SpeakerNotes(pc);
    ASSERT_EQ(notes.size(), c.notes.size());
    int64_t at = 1234;
    for (size_t i = 0; i < notes.size(); ++i) {
      ExpectPitch(notes[i].divisor, c.notes[i].frequency_hz);
      EXPECT_EQ(notes[i].start_micros, at) << notes[i];
      at += c.notes[i].on_micros;
      EXPECT_EQ(notes[i].end_micros, at) << notes[i];
      at += c.notes[i].off_micros;
    }
    EXPECT_EQ(pc.NowMicros(), at);
  }
}

TEST(PlayMusicTest, PausesAreSilentAndTheSpeakerEndsOff) {
  HeadlessPlatform pc;
  Machine m(pc);
  PlayMusic(m, "MLO3AP4O3A");
  const auto& log = pc.SpeakerLog();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_TRUE(log[0].on);
  EXPECT_FALSE(log[1].on);
  EXPECT_EQ(log[1].micros, 500000);
  EXPECT_TRUE(log[2].on);
  EXPECT_EQ(log[2].micros, 1000000);
  EXPECT_FALSE(log[3].on);
  EXPECT_EQ(log[3].micros, 1500000);
}

TEST(PlayMusicTest, OutOfRangeValuesAreIgnored) {
  HeadlessPlatform pc;
  Machine m(pc);
  // Tempo 10, length 99 and octave 9 do not exist: quarter A of octave 3 at
  // tempo 120 remains.
  PlayMusic(m, "O3T10L99O9A");
  const std::vector<SpeakerNote> notes = SpeakerNotes(pc);
  ASSERT_EQ(notes.size(), 1u);
  ExpectPitch(notes[0].divisor, kAHz);
  EXPECT_EQ(notes[0].end_micros, 437500);
  EXPECT_EQ(pc.NowMicros(), 500000);
}

TEST(PlayMusicTest, AStringWithoutNotesMakesNoSound) {
  HeadlessPlatform pc;
  Machine m(pc);
  PlayMusic(m, "");
  PlayMusic(m, "T200L8O5MN<>");
  EXPECT_TRUE(pc.SpeakerLog().empty());
  EXPECT_EQ(pc.NowMicros(), 0);
}

}  // namespace
}  // namespace zq
