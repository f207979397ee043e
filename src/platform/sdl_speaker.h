#ifndef ZEMBAQIX_PLATFORM_SDL_SPEAKER_H_
#define ZEMBAQIX_PLATFORM_SDL_SPEAKER_H_

#include <cstdint>
#include <memory>

#include "platform/speaker_device.h"

namespace zq {

// Turns the speaker's state into samples: a band-limited square wave at the
// exact pitch of the divisor (1193182 / divisor Hz), made of the odd
// harmonics below 45% of the sample rate, so that high notes do not alias
// into a whine. Switching on or off fades over about a millisecond instead
// of clicking; changing the divisor while on keeps the phase. Allocates
// nothing, so it can run inside an audio callback.
class SpeakerSynth {
 public:
  // Amplitude of the square wave; its band-limited peaks overshoot this by
  // about a tenth.
  static constexpr double kLevel = 0.22;
  static constexpr double kFadeSeconds = 0.001;

  explicit SpeakerSynth(int sample_rate_hz);

  // Writes `count` samples of the speaker in state (on, divisor); a divisor
  // of 0 counts as 65536, as on the timer.
  void Render(bool on, uint16_t divisor, float* samples, int count);

 private:
  // One sample of the band-limited square at the current phase.
  double SquareSample(double frequency_hz) const;

  double sample_rate_hz_;
  double fade_step_;      // gain change per sample while fading
  double gain_ = 0.0;     // 0 silent .. 1 full
  double phase_ = 0.0;    // radians, in [0, 2 pi)
  uint16_t divisor_ = 0;  // pitch that sounds (kept while fading out)
};

// Opens the default sound output through SDL's audio subsystem (no video)
// and returns a speaker that sounds on it, or nullptr when there is no
// sound device or server or SDL fails. Prints nothing, also when SDL's
// drivers would.
std::unique_ptr<SpeakerDevice> OpenSdlSpeaker();

}  // namespace zq

#endif  // ZEMBAQIX_PLATFORM_SDL_SPEAKER_H_
