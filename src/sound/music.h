#ifndef ZEMBAQIX_SOUND_MUSIC_H_
#define ZEMBAQIX_SOUND_MUSIC_H_

#include <string_view>

#include "machine/machine.h"

namespace zq {

// Plays a music string such as "L16O3EC" (note length, octave, notes) at
// tempo 120, whatever the sound setting.
void PlayMusic(Machine& m, std::string_view music);

}  // namespace zq

#endif  // ZEMBAQIX_SOUND_MUSIC_H_
