#include "platform/sdl_speaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/scoped_env.h"
#include "platform/sound_measure.h"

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

// Runs `body` with SDL_AUDIODRIVER set to `driver` and checks that nothing
// reaches stdout or stderr.
template <typename Body>
void WithAudioDriverQuietly(const char* driver, Body body) {
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", driver);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  body();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(OpenSdlSpeakerTest, OpensAndClosesAnAvailableDriverQuietly) {
  WithAudioDriverQuietly("dummy", [] {
    for (int round = 0; round < 2; ++round) {
      std::unique_ptr<SpeakerDevice> speaker = OpenSdlSpeaker();
      ASSERT_NE(speaker, nullptr);
      speaker->Set(true, 2704);
      speaker->Set(false, 2704);
    }
  });
}

TEST(OpenSdlSpeakerTest, TheSoundLibrarysOwnComplaintsStayOffTheTerminal) {
  // Without a sound card ALSA writes its errors straight to stderr; with
  // one the speaker opens. Either way nothing may be printed.
  WithAudioDriverQuietly("alsa", [] { OpenSdlSpeaker().reset(); });
}

TEST(OpenSdlSpeakerTest, WithoutADriverThereIsNoSpeakerAndNoMessage) {
  WithAudioDriverQuietly("no_such_driver",
                         [] { EXPECT_EQ(OpenSdlSpeaker(), nullptr); });
}

}  // namespace
}  // namespace zq
