#ifndef ZEMBAQIX_TESTS_AUDIO_SOUND_MEASURE_H_
#define ZEMBAQIX_TESTS_AUDIO_SOUND_MEASURE_H_

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zq {

// The times (in samples) at which `samples` crosses zero going up, in
// [begin, end), interpolated between samples.
inline std::vector<double> RisingZeroCrossings(
    const std::vector<float>& samples, size_t begin, size_t end) {
  std::vector<double> crossings;
  for (size_t i = begin + 1; i < end; ++i) {
    const double a = samples[i - 1];
    const double b = samples[i];
    if (a < 0 && b >= 0) crossings.push_back(i - 1 + a / (a - b));
  }
  return crossings;
}

// The mean frequency over the whole periods between the first and the
// last rising zero crossing in [begin, end); 0 without two crossings.
inline double MeasureFrequency(const std::vector<float>& samples, size_t begin,
                               size_t end, int rate_hz) {
  const std::vector<double> crossings =
      RisingZeroCrossings(samples, begin, end);
  if (crossings.size() < 2) return 0.0;
  return (crossings.size() - 1) * rate_hz /
         (crossings.back() - crossings.front());
}

// The amplitude of the component at `frequency_hz` (Hann window, Goertzel).
inline double AmplitudeAt(const std::vector<float>& samples,
                          double frequency_hz, int rate_hz) {
  const size_t n = samples.size();
  const double w = 2 * std::numbers::pi * frequency_hz / rate_hz;
  const double coefficient = 2 * std::cos(w);
  double s1 = 0, s2 = 0, window_sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const double window =
        0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1));
    window_sum += window;
    const double s0 = samples[i] * window + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
  return 2 * std::sqrt(std::max(0.0, power)) / window_sum;
}

// A stretch of sound between silences, in samples [begin, end).
struct SoundSegment {
  size_t begin;
  size_t end;
  double Seconds(int rate_hz) const {
    return static_cast<double>(end - begin) / rate_hz;
  }
};

// The stretches of sound, split wherever at least `min_gap` samples are
// silent.
inline std::vector<SoundSegment> SoundSegments(
    const std::vector<float>& samples, size_t min_gap) {
  constexpr float kSilence = 1e-4f;
  std::vector<SoundSegment> segments;
  size_t quiet = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::fabs(samples[i]) < kSilence) {
      ++quiet;
      continue;
    }
    if (segments.empty() || quiet >= min_gap) {
      segments.push_back({i, i + 1});
    } else {
      segments.back().end = i + 1;
    }
    quiet = 0;
  }
  return segments;
}

// A run of periods of one pitch.
struct PitchRun {
  double frequency_hz;
  double seconds;
};

// Splits `segment` into runs of steady pitch and returns those that last
// at least `min_seconds`. A run goes on while each period stays within
// `tolerance` of the run's mean period (interpolated crossings of high
// notes jitter by a few percent, so notes must differ by more than that).
inline std::vector<PitchRun> PitchRuns(const std::vector<float>& samples,
                                       SoundSegment segment, int rate_hz,
                                       double min_seconds,
                                       double tolerance = 0.15) {
  const std::vector<double> c =
      RisingZeroCrossings(samples, segment.begin, segment.end);
  std::vector<PitchRun> runs;
  if (c.size() < 2) return runs;
  const size_t period_count = c.size() - 1;
  size_t first = 0;
  for (size_t j = 1; j <= period_count; ++j) {
    const double mean_period = (c[j] - c[first]) / (j - first);
    if (j < period_count &&
        std::fabs(c[j + 1] - c[j] - mean_period) < tolerance * mean_period) {
      continue;
    }
    const double seconds = (c[j] - c[first]) / rate_hz;
    if (seconds >= min_seconds) {
      runs.push_back({(j - first) / seconds, seconds});
    }
    first = j;
  }
  return runs;
}

}  // namespace zq

#endif  // ZEMBAQIX_TESTS_AUDIO_SOUND_MEASURE_H_
