#ifndef ZEMBAQIX_AUDIO_SDL_SDL_SPEAKER_H_
#define ZEMBAQIX_AUDIO_SDL_SDL_SPEAKER_H_

#include <cstdint>
#include <memory>

#include "pc/speaker_device.h"

namespace zq {

// The speaker on SDL's audio output (no video). Nothing is opened when it
// is made: the device opens, on a thread of its own, when the speaker is
// first switched on, so neither the start of the program nor a game without
// sound ever waits for the sound system. The device closes again (its audio
// thread ends, so an idle program does not wake for every buffer) once the
// speaker has been off for a while, and reopens for the next note without
// losing the note's start: the note and the ones after it sound late by the
// opening time instead. Without a sound device, server or driver the
// speaker stays silent; nothing is ever printed.
class SdlSpeaker : public SpeakerDevice {
 public:
  // How long the device stays open after a sound: longer than the gaps
  // between the clicks of a countdown.
  static constexpr int64_t kHoldMicros = 2000000;
  // Samples per device buffer, 10 ms at 48 kHz (a whole number of
  // milliseconds, which drivers that pace themselves in milliseconds keep
  // exactly); a change sounds two buffers after its time.
  static constexpr int kBufferSamples = 480;

  // The device is open and playing.
  virtual bool Active() const = 0;
  // No device could be opened: the speaker is silent for good.
  virtual bool Unavailable() const = 0;
};

// A speaker on SDL audio that closes its device after `hold_micros` of
// silence. Returns at once; never null.
std::unique_ptr<SdlSpeaker> OpenSdlSpeaker(
    int64_t hold_micros = SdlSpeaker::kHoldMicros);

}  // namespace zq

#endif  // ZEMBAQIX_AUDIO_SDL_SDL_SPEAKER_H_
