#ifndef ZEMBAQIX_AUDIO_SPEAKER_SYNTH_H_
#define ZEMBAQIX_AUDIO_SPEAKER_SYNTH_H_

#include <array>
#include <cstddef>
#include <cstdint>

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
  // Faded out completely: the output is silence until the speaker is on.
  bool Silent() const { return gain_ == 0.0; }

 private:
  // One sample of the band-limited square at the current phase.
  double SquareSample(double frequency_hz) const;

  double sample_rate_hz_;
  double fade_step_;      // gain change per sample while fading
  double gain_ = 0.0;     // 0 silent .. 1 full
  double phase_ = 0.0;    // radians, in [0, 2 pi)
  uint16_t divisor_ = 0;  // pitch that sounds (kept while fading out)
};

// One speaker change and its time (steady microseconds).
struct SpeakerChange {
  bool on = false;
  uint16_t divisor = 0;
  int64_t micros = 0;
};

// Places timed speaker changes on the samples of a stream that a sound
// device asks for buffer by buffer: each change starts on the sample that
// stands for its time, a fixed latency after it, so notes last exactly as
// long as the program held them. While the stream is silent its samples
// follow the clock; once a sound starts they run on by the sample count,
// and a change that comes too late for its sample (the device has just
// opened, or the program ran late) starts on the first sample still to
// come, the changes after it keeping their distances. Allocates nothing.
class SpeakerTimeline {
 public:
  static constexpr size_t kCapacity = 256;

  // `latency_micros`: how long after its time a change sounds, at least
  // the time between two buffers so a change can reach its buffer.
  SpeakerTimeline(int sample_rate_hz, int64_t latency_micros);

  // Queues a change (times never decrease). When the queue is full, the
  // change replaces the last one queued: the state it leaves is what
  // matters.
  void Add(const SpeakerChange& change);
  // Writes the next `count` samples, asked for at `now_micros`.
  void Fill(int64_t now_micros, float* samples, int count);
  // Nothing queued, the speaker off and faded out.
  bool Quiet() const { return size_ == 0 && !on_ && synth_.Silent(); }

 private:
  // The sample on which a change at `micros` starts.
  int64_t SampleOf(int64_t micros) const;

  SpeakerSynth synth_;
  double sample_rate_hz_;
  int64_t latency_micros_;
  std::array<SpeakerChange, kCapacity> queue_{};
  size_t head_ = 0;
  size_t size_ = 0;
  bool on_ = false;
  uint16_t divisor_ = 0;
  int64_t next_sample_ = 0;  // the next sample to write
  // Sample `anchor_sample_` stands for time `anchor_micros_`.
  int64_t anchor_sample_ = 0;
  int64_t anchor_micros_ = 0;
  bool anchored_ = false;
  int64_t last_change_sample_ = 0;  // where the last change started
};

}  // namespace zq

#endif  // ZEMBAQIX_AUDIO_SPEAKER_SYNTH_H_
