#ifndef ZEMBAQIX_SOUND_CUES_H_
#define ZEMBAQIX_SOUND_CUES_H_

#include "machine/machine.h"

namespace zq {

// The sound setting: full (tunes, beeps, clicks), reduced (beeps and
// clicks, never a tune) or off.
enum class SoundMode { kFull, kReduced, kOff };

// The beep before a prompt waits for a key.
void PromptCue(Machine& m, SoundMode mode);
// The click of each countdown, preview and spinner step.
void TickCue(Machine& m, SoundMode mode);
// A right answer.
void RightCue(Machine& m, SoundMode mode);
// A wrong answer.
void WrongCue(Machine& m, SoundMode mode);
// The click of each question the shuffle places: 100 Hz for a tick under
// full and reduced sound, nothing when sound is off.
void ShuffleClick(Machine& m, SoundMode mode);
// F2: full sound off, or sound off back to full; reduced sound stays. The
// status text at row 25, column 71 follows.
void ToggleSound(Machine& m, SoundMode& mode);
// Where the sound status text stands: row 25, columns 71-79.
inline constexpr int kSoundStatusRow = 25;
inline constexpr int kSoundStatusColumn = 71;
inline constexpr int kSoundStatusLength = 9;

// Writes "Sound ON " or "Sound OFF" at row 25, column 71.
void ShowSoundStatus(Machine& m, bool on);

}  // namespace zq

#endif  // ZEMBAQIX_SOUND_CUES_H_
