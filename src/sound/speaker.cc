#include "sound/speaker.h"

#include <array>

#include "machine/ticks.h"

namespace zq {

namespace {

// The clock the tunes and tones divide their frequencies into: a little
// below the timer's real 1193182 Hz, so every note sounds slightly sharp.
constexpr uint32_t kToneClockHz = 1190000;

// Below this a tone is silent (its divisor would not fit in 16 bits).
constexpr uint16_t kLowestToneHz = 37;

constexpr int16_t kTuneCount = 10;

// Ten tune records back to back: minus the tune number, the note count,
// then frequency (Hz) and duration (ticks) of each note.
constexpr std::array<int16_t, 100> kTuneTable = {
    -1,   1,  100,  5,                             //
    -2,   1,  200,  5,                             //
    -3,   1,  400,  5,                             //
    -4,   1,  800,  5,                             //
    -5,   1,  1600, 5,                             //
    -6,   4,  659,  1, 523,  1, 659,  1, 523,  1,  //
    -7,   10, 300,  1, 350,  1, 400,  1, 450,  1, 500,  1, 550,  1, 600,  1,
    650,  1,  700,  1, 750,  1,  //
    -8,   8,  1000, 1, 1100, 1, 1200, 1, 1300, 1, 1400, 1, 1500, 1, 1600, 1,
    1700, 1,                                                         //
    -9,   6,  200,  1, 400,  1, 800,  1, 1600, 1, 3200, 1, 6400, 1,  //
    -10,  7,  220,  1, 330,  1, 440,  1, 660,  1, 880,  1, 1319, 1, 1760, 1,
};

// The timer divisor of a note of `frequency_hz` (at least kLowestToneHz).
uint16_t ToneDivisor(uint16_t frequency_hz) {
  return static_cast<uint16_t>(kToneClockHz / frequency_hz);
}

}  // namespace

void PlayTune(Machine& m, int16_t tune) {
  // Start on a tick boundary so that every note lasts whole tick periods.
  WaitTicks(m, 1);
  const uint16_t number = static_cast<uint16_t>(tune);
  if (number == 0 || number > kTuneCount) return;
  size_t at = 0;
  while (at < kTuneTable.size() && kTuneTable[at] != -tune) ++at;
  if (at + 1 >= kTuneTable.size()) return;
  const int16_t note_count = kTuneTable[at + 1];
  size_t note = at + 2;
  for (int16_t i = 0; i < note_count && note + 1 < kTuneTable.size(); ++i) {
    const uint16_t frequency_hz = static_cast<uint16_t>(kTuneTable[note]);
    const int16_t duration_ticks = kTuneTable[note + 1];
    // The speaker stays on from note to note; only the pitch changes.
    m.pc.SetSpeaker(true, ToneDivisor(frequency_hz));
    WaitTicks(m, duration_ticks);
    note += 2;
  }
  m.pc.SetSpeaker(false, m.pc.SpeakerDivisor());
}

void Tone(Machine& m, uint16_t frequency_hz, int16_t duration_ticks) {
  if (frequency_hz < kLowestToneHz) return;
  m.pc.SetSpeaker(true, ToneDivisor(frequency_hz));
  WaitTicks(m, duration_ticks);
  m.pc.SetSpeaker(false, m.pc.SpeakerDivisor());
}

}  // namespace zq
