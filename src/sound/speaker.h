#ifndef ZEMBAQIX_SOUND_SPEAKER_H_
#define ZEMBAQIX_SOUND_SPEAKER_H_

#include <cstdint>
#include <string_view>

#include "screen/machine.h"

namespace zq {

// Plays tune 1-10 of the built-in tune table, starting on a tick boundary;
// other numbers are silent but still wait one tick.
void PlayTune(Machine& m, int16_t tune);
// Sounds `frequency_hz` for `duration_ticks` tick boundaries; below 37 Hz
// it is silent and returns at once.
void Tone(Machine& m, uint16_t frequency_hz, int16_t duration_ticks);
// Plays a music string such as "L16O3EC" (note length, octave, notes) at
// tempo 120, whatever the sound setting.
void PlayMusic(Machine& m, std::string_view music);

}  // namespace zq

#endif  // ZEMBAQIX_SOUND_SPEAKER_H_
