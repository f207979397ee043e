#include "audio/speaker_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "pc/platform.h"
#include "tests/audio/sound_measure.h"

namespace zq {
namespace {

constexpr int kRateHz = 48000;
// The band-limited square overshoots its level by about 9%.
constexpr double kPeakBound = SpeakerSynth::kLevel * 1.2;

std::vector<float> Render(SpeakerSynth& synth, bool on, uint16_t divisor,
                          int count) {
  std::vector<float> samples(count);
  synth.Render(on, divisor, samples.data(), count);
  return samples;
}

TEST(SpeakerSynthTest, SoundsTheExactPitchOfTheDivisor) {
  for (int rate_hz : {44100, 48000}) {
    for (uint16_t divisor : {11900, 5950, 2704, 371, 185}) {
      SpeakerSynth synth(rate_hz);
      const std::vector<float> samples =
          Render(synth, true, divisor, rate_hz / 2);
      const double expected_hz = static_cast<double>(kPitHz) / divisor;
      EXPECT_NEAR(MeasureFrequency(samples, 0, samples.size(), rate_hz),
                  expected_hz, expected_hz * 0.001)
          << divisor << " at " << rate_hz;
    }
  }
}

TEST(SpeakerSynthTest, HighNotesHaveNoAliasedHarmonics) {
  for (int rate_hz : {44100, 48000}) {
    for (uint16_t divisor : {371, 185}) {
      SpeakerSynth synth(rate_hz);
      const std::vector<float> samples = Render(synth, true, divisor, rate_hz);
      const double f = static_cast<double>(kPitHz) / divisor;
      const double fundamental = AmplitudeAt(samples, f, rate_hz);
      EXPECT_NEAR(fundamental, SpeakerSynth::kLevel * 4 / std::numbers::pi,
                  0.01);
      // A plain square wave folds its harmonics above half the sample rate
      // back into the audible band; each fold must be (nearly) absent.
      for (int k = 3; k <= 31; k += 2) {
        const double harmonic = k * f;
        if (harmonic < rate_hz / 2.0) continue;
        const double alias =
            std::fabs(harmonic - rate_hz * std::round(harmonic / rate_hz));
        if (std::fabs(std::remainder(alias, f)) < 50) continue;
        EXPECT_LT(AmplitudeAt(samples, alias, rate_hz), fundamental * 1e-3)
            << "harmonic " << k << " of " << f << " Hz folds to " << alias
            << " Hz at " << rate_hz;
      }
    }
  }
}

TEST(SpeakerSynthTest, FadesInAndOutOverAMillisecond) {
  SpeakerSynth synth(kRateHz);
  const int fade = static_cast<int>(SpeakerSynth::kFadeSeconds * kRateHz);
  const std::vector<float> on = Render(synth, true, 5950, kRateHz / 100);
  float peak = 0;
  for (int i = 0; i < static_cast<int>(on.size()); ++i) {
    const double gain = std::min(1.0, (i + 1.0) / fade);
    EXPECT_LE(std::fabs(on[i]), kPeakBound * gain) << "sample " << i;
    peak = std::max(peak, std::fabs(on[i]));
  }
  // Loud enough to hear, well below full scale.
  EXPECT_GT(peak, 0.2f);
  EXPECT_LT(peak, 0.3f);
  // Switching off keeps the pitch while it fades, then is silent.
  const std::vector<float> off = Render(synth, false, 0, kRateHz / 100);
  EXPECT_GT(std::fabs(off[fade / 4]), 0.0f);
  for (int i = 0; i < static_cast<int>(off.size()); ++i) {
    const double gain = std::max(0.0, 1.0 - (i + 1.0) / fade);
    EXPECT_LE(std::fabs(off[i]), kPeakBound * gain) << "sample " << i;
    if (i >= fade) {
      EXPECT_EQ(off[i], 0.0f) << "sample " << i;
    }
  }
}

// A tune as the program plays it: 55 ms of one note, 55 ms of another
// straight after, a 15 ms rest, a third note of 55 ms. Times are steady
// microseconds from `start`.
std::vector<SpeakerChange> TuneFrom(int64_t start) {
  return {{true, 2704, start},
          {true, 1352, start + 55000},
          {false, 1352, start + 110000},
          {true, 5408, start + 125000},
          {false, 5408, start + 180000}};
}

// What the synth makes of `changes` with each one on its exact sample,
// counted from the first change.
std::vector<float> ExactRendering(const std::vector<SpeakerChange>& changes,
                                  int count) {
  SpeakerSynth synth(kRateHz);
  std::vector<float> samples(count);
  int at = 0;
  bool on = false;
  uint16_t divisor = 0;
  for (const SpeakerChange& change : changes) {
    const int sample = static_cast<int>(
        std::llround((change.micros - changes[0].micros) * kRateHz / 1e6));
    synth.Render(on, divisor, samples.data() + at, sample - at);
    at = sample;
    on = change.on;
    divisor = change.divisor;
  }
  synth.Render(on, divisor, samples.data() + at, count - at);
  return samples;
}

TEST(SpeakerTimelineTest, EveryChangeStartsOnItsOwnSample) {
  struct Case {
    const char* what;
    double buffer_micros;       // time between two callbacks
    int64_t jitter_micros;      // how far a callback may come early or late
    int64_t first_call_micros;  // the first callback, from the first change
  };
  constexpr int kBuffer = 512;
  constexpr int64_t kLatency = 2 * kBuffer * 1000000 / kRateHz;
  const Case cases[] = {
      {"a steady device", kBuffer * 1e6 / kRateHz, 0, -300000},
      {"callbacks that jitter", kBuffer * 1e6 / kRateHz, 4000, -300000},
      {"a device faster than the clock", 10000, 0, -300000},
      {"a device that opens after the first note began", 10667, 1000, 80000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    constexpr int64_t kStart = 5000000;
    const std::vector<SpeakerChange> tune = TuneFrom(kStart);
    SpeakerTimeline timeline(kRateHz, kLatency);
    std::vector<float> stream;
    size_t next_change = 0;
    uint32_t noise = 12345;
    for (int call = 0; call < 80; ++call) {
      noise = noise * 1103515245 + 12345;
      const int64_t jitter =
          c.jitter_micros == 0
              ? 0
              : static_cast<int64_t>(noise >> 8) % (2 * c.jitter_micros + 1) -
                    c.jitter_micros;
      const int64_t now = kStart + c.first_call_micros +
                          static_cast<int64_t>(call * c.buffer_micros) + jitter;
      while (next_change < tune.size() && tune[next_change].micros <= now) {
        timeline.Add(tune[next_change++]);
      }
      std::vector<float> buffer(kBuffer);
      timeline.Fill(now, buffer.data(), kBuffer);
      stream.insert(stream.end(), buffer.begin(), buffer.end());
    }
    ASSERT_EQ(next_change, tune.size());
    EXPECT_TRUE(timeline.Quiet());
    // The first note starts on a zero of the wave; its next sample sounds.
    size_t edge = 0;
    while (edge < stream.size() && stream[edge] == 0.0f) ++edge;
    ASSERT_GT(edge, 0u);
    --edge;
    const int length = kRateHz / 4;  // the tune and its fade
    ASSERT_LE(edge + length, stream.size());
    const std::vector<float> exact = ExactRendering(tune, length);
    int mismatches = 0;
    for (int i = 0; i < length && mismatches < 3; ++i) {
      if (stream[edge + i] != exact[i]) {
        ADD_FAILURE() << "sample " << i << " after the first edge is "
                      << stream[edge + i] << ", expected " << exact[i];
        ++mismatches;
      }
    }
    // Before the tune, and when it has faded out, silence.
    for (size_t i = 0; i < stream.size(); ++i) {
      if (i < edge || i >= edge + length) {
        ASSERT_EQ(stream[i], 0.0f) << "sample " << i;
      }
    }
  }
}

TEST(SpeakerTimelineTest, AFullQueueKeepsTheStateTheLastChangeLeaves) {
  for (bool last_on : {false, true}) {
    SCOPED_TRACE(last_on ? "ends on" : "ends off");
    SpeakerTimeline timeline(kRateHz, 20000);
    std::vector<float> buffer(512);
    timeline.Fill(0, buffer.data(), 512);
    const int count = static_cast<int>(SpeakerTimeline::kCapacity) + 50;
    for (int i = 0; i < count; ++i) {
      const bool on = i + 1 == count ? last_on : i % 2 == 0;
      timeline.Add({on, 2704, 1000 + i * 100});
    }
    for (int call = 1; call <= 20; ++call) {
      timeline.Fill(call * 10667, buffer.data(), 512);
    }
    EXPECT_EQ(timeline.Quiet(), !last_on);
    EXPECT_EQ(std::fabs(buffer.back()) > 0.0f, last_on);
  }
}

}  // namespace
}  // namespace zq
