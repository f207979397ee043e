#include "audio/speaker_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pc/platform.h"

namespace zq {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Harmonics stay below this share of the sample rate, well clear of the
// Nyquist frequency.
constexpr double kHarmonicLimitShare = 0.45;
// At most this many odd harmonics, which bounds the work per sample for
// very low notes; the game's lowest note (100 Hz) needs about 100.
constexpr int kMaxHarmonics = 256;
// The timer counts 65536 for a divisor of 0.
constexpr double kDivisorZeroCounts = 65536.0;
constexpr int64_t kMicrosPerSecond = 1000000;
// The stream follows the clock again once the speaker has been off this
// long, less than a tick: the short rests of a music string keep their
// lengths, and a device whose pace differs a little from the clock cannot
// drift far from it (a sound in between lasts a tune at most).
constexpr int64_t kSettleMicros = 40000;

}  // namespace

SpeakerSynth::SpeakerSynth(int sample_rate_hz)
    : sample_rate_hz_(sample_rate_hz),
      fade_step_(1.0 / std::max(1.0, kFadeSeconds * sample_rate_hz)) {}

double SpeakerSynth::SquareSample(double frequency_hz) const {
  // The odd harmonics sin(k x) / k, stepped with the recurrence
  // sin((k + 2) x) = 2 cos(2 x) sin(k x) - sin((k - 2) x).
  const double limit_hz = kHarmonicLimitShare * sample_rate_hz_;
  const int harmonics = std::min(
      kMaxHarmonics, static_cast<int>((limit_hz / frequency_hz + 1) / 2));
  if (harmonics <= 0) return 0.0;
  const double first = std::sin(phase_);
  const double step = 2 * std::cos(2 * phase_);
  double previous = -first;
  double current = first;
  double sum = first;
  for (int i = 1; i < harmonics; ++i) {
    const double next = step * current - previous;
    previous = current;
    current = next;
    sum += next / (2 * i + 1);
  }
  return sum * 4 / std::numbers::pi;
}

void SpeakerSynth::Render(bool on, uint16_t divisor, float* samples,
                          int count) {
  if (on) divisor_ = divisor;
  const double counts = divisor_ == 0 ? kDivisorZeroCounts : divisor_;
  const double frequency_hz = static_cast<double>(kPitHz) / counts;
  const double phase_step = kTwoPi * frequency_hz / sample_rate_hz_;
  for (int i = 0; i < count; ++i) {
    gain_ = on ? std::min(1.0, gain_ + fade_step_)
               : std::max(0.0, gain_ - fade_step_);
    if (gain_ == 0.0) {
      // Silent: the next note starts from phase 0, which is a zero.
      phase_ = 0.0;
      samples[i] = 0.0f;
      continue;
    }
    samples[i] =
        static_cast<float>(kLevel * gain_ * SquareSample(frequency_hz));
    phase_ += phase_step;
    if (phase_ >= kTwoPi) phase_ -= kTwoPi;
  }
}

SpeakerTimeline::SpeakerTimeline(int sample_rate_hz, int64_t latency_micros)
    : synth_(sample_rate_hz),
      sample_rate_hz_(sample_rate_hz),
      latency_micros_(latency_micros) {}

void SpeakerTimeline::Add(const SpeakerChange& change) {
  if (size_ == kCapacity) {
    queue_[(head_ + size_ - 1) % kCapacity] = change;
    return;
  }
  queue_[(head_ + size_) % kCapacity] = change;
  ++size_;
}

int64_t SpeakerTimeline::SampleOf(int64_t micros) const {
  return anchor_sample_ +
         std::llround(static_cast<double>(micros - anchor_micros_) *
                      sample_rate_hz_ / kMicrosPerSecond);
}

void SpeakerTimeline::Fill(int64_t now_micros, float* samples, int count) {
  const int64_t first = next_sample_;
  next_sample_ += count;
  // Silent for long enough in the stream itself (however late its
  // buffers are asked for).
  const bool settled =
      !on_ && synth_.Silent() &&
      (!anchored_ || (first - last_change_sample_) * kMicrosPerSecond >=
                         kSettleMicros * static_cast<int64_t>(sample_rate_hz_));
  if (settled) {
    // The first sample of this buffer stands for the time the latency
    // ago.
    anchor_sample_ = first;
    anchor_micros_ = now_micros - latency_micros_;
    anchored_ = true;
  }
  if (size_ > 0 && SampleOf(queue_[head_].micros) < first) {
    // Too late for its sample: it starts now, and the later changes keep
    // their distances from it.
    anchor_sample_ = first;
    anchor_micros_ = queue_[head_].micros;
  }
  int i = 0;
  while (i < count) {
    while (size_ > 0 && SampleOf(queue_[head_].micros) <= first + i) {
      const SpeakerChange& change = queue_[head_];
      on_ = change.on;
      if (change.on) divisor_ = change.divisor;
      last_change_sample_ = first + i;
      head_ = (head_ + 1) % kCapacity;
      --size_;
    }
    int end = count;
    if (size_ > 0) {
      end = static_cast<int>(
          std::min<int64_t>(count, SampleOf(queue_[head_].micros) - first));
    }
    synth_.Render(on_, divisor_, samples + i, end - i);
    i = end;
  }
}

}  // namespace zq
