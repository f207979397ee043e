#include "platform/sdl_speaker.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/platform.h"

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

constexpr int kRequestedRateHz = 48000;
// About 10.7 ms a buffer at 48 kHz: the speaker lags the game by no more
// than that.
constexpr int kBufferSamples = 512;

// The speaker's state as the callback reads it: the on flag above the
// 16 bits of the divisor.
constexpr uint32_t kOnFlag = 1u << 16;
constexpr uint32_t Pack(bool on, uint16_t divisor) {
  return (on ? kOnFlag : 0u) | divisor;
}

// Drops everything SDL logs: the game's terminal must stay clean.
void DiscardSdlLog(void*, int, SDL_LogPriority, const char*) {}

// Points fd 2 at /dev/null for its lifetime, so that the messages sound
// libraries write straight to stderr while a device is opened or closed
// never reach the terminal.
class QuietStderr {
 public:
  QuietStderr() {
    saved_ = dup(STDERR_FILENO);
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    if (null_fd >= 0) close(null_fd);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

// The speaker on an SDL audio device. The game thread only stores the
// state in an atomic; the audio thread renders from it. Made once SDL's
// audio subsystem is up; gives it back when destroyed.
class SdlSpeaker : public SpeakerDevice {
 public:
  SdlSpeaker() = default;
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Opens the default output device and starts it; false when that fails.
  bool Start();
  void Set(bool on, uint16_t divisor) override {
    state_.store(Pack(on, divisor), std::memory_order_relaxed);
  }

 private:
  static void Callback(void* self, Uint8* stream, int length_bytes);

  std::atomic<uint32_t> state_{0};
  SDL_AudioDeviceID device_ = 0;
  int buffer_millis_ = 0;
  std::optional<SpeakerSynth> synth_;
};

bool SdlSpeaker::Start() {
  SDL_AudioSpec want{};
  want.freq = kRequestedRateHz;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = &SdlSpeaker::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return false;
  // The device starts paused, so the callback cannot run before this.
  synth_.emplace(have.freq);
  buffer_millis_ = static_cast<int>(int64_t{have.samples} * 1000 / have.freq);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

SdlSpeaker::~SdlSpeaker() {
  if (device_ != 0 && (state_.load() & kOnFlag)) {
    // Let the fade out play instead of cutting the wave off.
    Set(false, 0);
    SDL_Delay(2 * buffer_millis_ + 2);
  }
  QuietStderr quiet;
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlSpeaker::Callback(void* self, Uint8* stream, int length_bytes) {
  auto* speaker = static_cast<SdlSpeaker*>(self);
  const uint32_t state = speaker->state_.load(std::memory_order_relaxed);
  speaker->synth_->Render((state & kOnFlag) != 0,
                          static_cast<uint16_t>(state & 0xFFFF),
                          reinterpret_cast<float*>(stream),
                          length_bytes / static_cast<int>(sizeof(float)));
}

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

std::unique_ptr<SpeakerDevice> OpenSdlSpeaker() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Zembaqix");
  SDL_LogSetOutputFunction(&DiscardSdlLog, nullptr);
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    return nullptr;
  }
  auto speaker = std::make_unique<SdlSpeaker>();
  if (!speaker->Start()) return nullptr;  // gives the subsystem back
  return speaker;
}

}  // namespace zq
