#ifndef ZEMBAQIX_SOUND_SPEAKER_H_
#define ZEMBAQIX_SOUND_SPEAKER_H_

#include <cstdint>

#include "machine/machine.h"

namespace zq {

// Plays tune 1-10 of the built-in tune table, starting on a tick boundary;
// other numbers are silent but still wait one tick.
void PlayTune(Machine& m, int16_t tune);
// Sounds `frequency_hz` for `duration_ticks` tick boundaries; below 37 Hz
// it is silent and returns at once.
void Tone(Machine& m, uint16_t frequency_hz, int16_t duration_ticks);

}  // namespace zq

#endif  // ZEMBAQIX_SOUND_SPEAKER_H_
