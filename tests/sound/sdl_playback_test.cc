// The tunes and the error sound played for real through SDL's disk driver,
// which writes the samples to a file at the pace of a sound card.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "audio/sdl/sdl_speaker.h"
#include "audio/speaker_synth.h"
#include "machine/machine.h"
#include "pc/platform.h"
#include "sound/music.h"
#include "sound/speaker.h"
#include "tests/audio/sound_measure.h"
#include "tests/support/scoped_env.h"

namespace zq {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRateHz = 48000;
constexpr double kTickSeconds = 65536.0 / 1193182.0;
// How far a stretch of sound may be longer or shorter than its notes: the
// fade out, and a sample of rounding at each edge.
constexpr double kEdgeSeconds = 0.0015;
// How many samples a note of a tune may be longer or shorter than the time
// the program held it: rounding to samples.
constexpr int kNoteSamplesTolerance = 2;

// A platform on the wall clock that sends the speaker to `speaker`.
class RealTimePlatform : public Platform {
 public:
  explicit RealTimePlatform(SpeakerDevice* speaker)
      : speaker_(speaker), start_(Clock::now()) {}
  bool MonochromeDisplay() const override { return false; }
  int RunProgram(const std::string&, const std::vector<std::string>&) override {
    return -1;
  }
  uint32_t SecondsSinceMidnight() override { return 0; }
  void Shutdown(std::string_view) override {}

 protected:
  int64_t ClockMicros() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() -
                                                                 start_)
        .count();
  }
  void Block(WaitKind kind, int64_t deadline_micros) override {
    if (kind == WaitKind::kKey) throw std::logic_error("no keyboard here");
    const Clock::time_point deadline =
        start_ + std::chrono::microseconds(deadline_micros);
    std::this_thread::sleep_until(deadline);
    stamps_.WaitEnded(std::chrono::duration_cast<std::chrono::microseconds>(
                          deadline.time_since_epoch())
                          .count());
  }
  void Poll() override {}
  void SpeakerChanged(bool on, uint16_t divisor) override {
    if (speaker_ != nullptr) {
      speaker_->Set(on, divisor, stamps_.Stamp(SteadyMicros()));
    }
  }

 private:
  SpeakerDevice* speaker_;
  SpeakerStamps stamps_;
  Clock::time_point start_;
};

// Plays `performance` in real time on SDL's disk driver and returns the
// samples written. Fails the test when anything reaches stdout or stderr.
std::vector<float> RecordOnDisk(
    const std::function<void(Machine&)>& performance) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("zq_sdl_playback_" + std::to_string(getpid()) + ".raw");
  {
    ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "disk");
    env.Set("SDL_DISKAUDIOFILE", file.string());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::unique_ptr<SpeakerDevice> speaker = OpenSdlSpeaker();
    EXPECT_NE(speaker, nullptr);
    if (speaker != nullptr) {
      RealTimePlatform pc(speaker.get());
      Machine m(pc);
      pc.Sleep(30000);  // let the device get going
      performance(m);
      pc.Sleep(50000);  // let the last buffers out
      speaker.reset();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  float sample;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
    samples.push_back(sample);
  }
  std::filesystem::remove(file);
  return samples;
}

// What is wrong with a recording, one line each; empty when all is well.
using Faults = std::vector<std::string>;

// Checks that `actual` is within `tolerance` of `expected`.
void CheckNear(Faults& faults, const std::string& what, double actual,
               double expected, double tolerance) {
  if (std::fabs(actual - expected) <= tolerance) return;
  faults.push_back(what + " is " + std::to_string(actual) + ", expected " +
                   std::to_string(expected) + " +- " +
                   std::to_string(tolerance));
}

// Checks a recording split into its stretches of sound; adds what is wrong
// to the faults.
using RecordingCheck =
    std::function<void(const std::vector<float>& samples,
                       const std::vector<SoundSegment>& segments, Faults&)>;

// Records `performance`, expects `segment_count` stretches of sound and
// checks them with `check`, up to three times: on a busy machine the audio
// thread can fall behind and shorten a note, which real time cannot rule
// out. Wrong pitches or notes fail every time.
void ExpectRecording(const std::function<void(Machine&)>& performance,
                     size_t segment_count, const RecordingCheck& check) {
  constexpr int kAttempts = 3;
  Faults faults;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    faults.clear();
    const std::vector<float> samples = RecordOnDisk(performance);
    const std::vector<SoundSegment> segments =
        SoundSegments(samples, kRateHz / 1000);
    if (segments.size() == segment_count) {
      check(samples, segments, faults);
    } else {
      faults.push_back(std::to_string(segments.size()) + " stretches of sound");
    }
    if (faults.empty()) return;
  }
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// The lengths in samples of the notes of a tune played back to back from
// sample `first_edge` (the notes' `divisors` in order, then the speaker
// off), found by matching the recording with what the synth makes of the
// tune with each length tried, within `search` samples of `expected`.
// Stops with -1 at a note whose end matches nowhere.
std::vector<int> NoteLengths(const std::vector<float>& samples,
                             size_t first_edge,
                             const std::vector<uint16_t>& divisors,
                             int expected, int search) {
  constexpr int kComparedAfter = kRateHz / 100;
  SpeakerSynth synth(kRateHz);
  size_t at = first_edge;
  std::vector<int> lengths;
  for (size_t k = 0; k < divisors.size(); ++k) {
    const bool next_on = k + 1 < divisors.size();
    const uint16_t next = next_on ? divisors[k + 1] : divisors[k];
    int best = -1;
    double best_error = 1e-5;  // float rounding is far below this
    for (int length = expected - search; length <= expected + search;
         ++length) {
      std::vector<float> wave(static_cast<size_t>(length + kComparedAfter));
      SpeakerSynth trial = synth;
      trial.Render(true, divisors[k], wave.data(), length);
      trial.Render(next_on, next, wave.data() + length, kComparedAfter);
      if (at + wave.size() > samples.size()) break;
      double error = 0;
      for (size_t i = 0; i < wave.size(); ++i) {
        error = std::max<double>(error, std::fabs(samples[at + i] - wave[i]));
      }
      if (error < best_error) {
        best_error = error;
        best = length;
      }
    }
    lengths.push_back(best);
    if (best < 0) break;
    std::vector<float> played(static_cast<size_t>(best));
    synth.Render(true, divisors[k], played.data(), best);
    at += static_cast<size_t>(best);
  }
  return lengths;
}

TEST(SdlPlaybackTest, RightAnswerTunePlaysSixRisingNotesOfATickEach) {
  ExpectRecording(
      [](Machine& m) { PlayTune(m, 9); }, 1,
      [](const std::vector<float>& samples,
         const std::vector<SoundSegment>& segments, Faults& faults) {
        CheckNear(faults, "the tune's length", segments[0].Seconds(kRateHz),
                  6 * kTickSeconds + SpeakerSynth::kFadeSeconds, kEdgeSeconds);
        const std::vector<PitchRun> runs =
            PitchRuns(samples, segments[0], kRateHz, 0.01);
        const double requested_hz[] = {200, 400, 800, 1600, 3200, 6400};
        if (runs.size() != std::size(requested_hz)) {
          std::string found;
          for (const PitchRun& run : runs) {
            found += " " + std::to_string(run.frequency_hz) + " Hz for " +
                     std::to_string(run.seconds) + " s;";
          }
          faults.push_back(std::to_string(runs.size()) + " notes:" + found);
          return;
        }
        std::vector<uint16_t> divisors;
        for (size_t i = 0; i < runs.size(); ++i) {
          const std::string note = "note " + std::to_string(i + 1);
          const int divisor = static_cast<int>(1190000 / requested_hz[i]);
          divisors.push_back(static_cast<uint16_t>(divisor));
          const double divisor_hz = static_cast<double>(kPitHz) / divisor;
          CheckNear(faults, note + " against the tune", runs[i].frequency_hz,
                    requested_hz[i], requested_hz[i] * 0.01);
          CheckNear(faults, note + " against its divisor", runs[i].frequency_hz,
                    divisor_hz, divisor_hz * 0.002);
        }
        // Each note lasts its tick to the sample, back to back: the sound
        // begins on a zero of the wave, the sample before the first one
        // heard.
        const double tick_samples = kTickSeconds * kRateHz;
        const std::vector<int> lengths =
            NoteLengths(samples, segments[0].begin - 1, divisors,
                        static_cast<int>(tick_samples), kRateHz / 2000);
        for (size_t i = 0; i < lengths.size(); ++i) {
          CheckNear(faults, "note " + std::to_string(i + 1) + "'s samples",
                    lengths[i], tick_samples, kNoteSamplesTolerance);
        }
      });
}

TEST(SdlPlaybackTest, ErrorSoundPlaysEThenCWithAShortGap) {
  ExpectRecording(
      [](Machine& m) { PlayMusic(m, "L16O3EC"); }, 2,
      [](const std::vector<float>& samples,
         const std::vector<SoundSegment>& segments, Faults& faults) {
        const double expected_hz[] = {329.63, 261.63};
        for (size_t i = 0; i < segments.size(); ++i) {
          const SoundSegment& s = segments[i];
          const std::string note = i == 0 ? "E" : "C";
          CheckNear(faults, note + "'s pitch",
                    MeasureFrequency(samples, s.begin, s.end, kRateHz),
                    expected_hz[i], expected_hz[i] * 0.01);
          CheckNear(faults, note + "'s length", s.Seconds(kRateHz),
                    0.109375 + SpeakerSynth::kFadeSeconds, kEdgeSeconds);
        }
        CheckNear(
            faults, "the gap",
            static_cast<double>(segments[1].begin - segments[0].end) / kRateHz,
            0.015625 - SpeakerSynth::kFadeSeconds, kEdgeSeconds);
      });
}

TEST(SdlPlaybackTest, WithoutASoundDeviceTheTuneRunsSilentlyOnTime) {
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "no_such_driver");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::unique_ptr<SdlSpeaker> speaker = OpenSdlSpeaker();
  RealTimePlatform pc(speaker.get());
  Machine m(pc);
  pc.Sleep(20000);
  const uint32_t start_tick = pc.Ticks();
  PlayTune(m, 9);
  const int64_t end_micros = pc.NowMicros();
  EXPECT_FALSE(speaker->Active());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The rest of the tick, then six one-tick notes; a busy machine may
  // wake the waits a little late.
  EXPECT_GE(end_micros, TickStartMicros(start_tick + 7));
  EXPECT_LT(end_micros, TickStartMicros(start_tick + 9));
}

}  // namespace
}  // namespace zq
