#include "audio/sdl/sdl_speaker.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "audio/speaker_synth.h"
#include "pc/quiet_stderr.h"
#include "sdl/subsystems.h"

namespace zq {

namespace {

constexpr int kRequestedRateHz = 48000;
constexpr int64_t kMicrosPerSecond = 1000000;
// At the end the last sound may fade out for this long, even when the
// device has stopped asking for samples.
constexpr int64_t kStopPatienceMicros = 200000;

// Drops everything SDL logs: the game's terminal must stay clean.
void DiscardSdlLog(void*, int, SDL_LogPriority, const char*) {}

// The queue of changes between the program and the audio callback, which
// takes them over at each buffer.
class ChangeQueue {
 public:
  // Adds a change; when full, the change replaces the last one.
  void Push(const SpeakerChange& change) {
    if (size_ == changes_.size()) {
      changes_[size_ - 1] = change;
      return;
    }
    changes_[size_++] = change;
  }
  bool Empty() const { return size_ == 0; }
  bool HoldsOn() const {
    for (size_t i = 0; i < size_; ++i) {
      if (changes_[i].on) return true;
    }
    return false;
  }
  void Clear() { size_ = 0; }
  template <typename Sink>
  void MoveTo(Sink& sink) {
    for (size_t i = 0; i < size_; ++i) sink.Add(changes_[i]);
    size_ = 0;
  }

 private:
  std::array<SpeakerChange, SpeakerTimeline::kCapacity> changes_{};
  size_t size_ = 0;
};

class SdlAudioSpeaker : public SdlSpeaker {
 public:
  explicit SdlAudioSpeaker(int64_t hold_micros) : hold_micros_(hold_micros) {}
  ~SdlAudioSpeaker() override;
  SdlAudioSpeaker(const SdlAudioSpeaker&) = delete;
  SdlAudioSpeaker& operator=(const SdlAudioSpeaker&) = delete;

  void Set(bool on, uint16_t divisor, int64_t steady_micros) override;
  bool Active() const override { return active_.load(); }
  bool Unavailable() const override { return unavailable_.load(); }

 private:
  static void Callback(void* self, Uint8* stream, int length_bytes);
  // The worker thread: opens and closes the device as the sound needs.
  void Run();
  bool OpenDevice();
  void CloseDevice();

  const int64_t hold_micros_;
  std::mutex mutex_;  // guards the fields below up to the thread
  std::condition_variable wake_;
  ChangeQueue incoming_;
  bool device_open_ = false;
  bool stopping_ = false;
  bool speaker_on_ = false;  // as last set
  int64_t stop_by_ = -1;     // when the device closes at the latest
  std::thread worker_;

  std::atomic<bool> active_{false};
  std::atomic<bool> unavailable_{false};
  // When the stream fell silent (steady microseconds), or -1 while it
  // sounds; written by the audio callback.
  std::atomic<int64_t> quiet_since_{-1};
  // Used by the worker and, while the device is open, the callback alone.
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_up_ = false;
  int64_t buffer_micros_ = 0;
  std::optional<SpeakerTimeline> timeline_;
};

void SdlAudioSpeaker::Set(bool on, uint16_t divisor, int64_t steady_micros) {
  std::lock_guard lock(mutex_);
  if (unavailable_.load() || stopping_) return;
  if (!device_open_ && !on && !speaker_on_ && incoming_.Empty()) return;
  speaker_on_ = on;
  incoming_.Push({on, divisor, steady_micros});
  if (device_open_) return;
  // Only a sound opens the device.
  if (!on) return;
  if (!worker_.joinable()) worker_ = std::thread(&SdlAudioSpeaker::Run, this);
  wake_.notify_one();
}

SdlAudioSpeaker::~SdlAudioSpeaker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (speaker_on_) {
      // Let the fade out play instead of cutting the wave off.
      speaker_on_ = false;
      incoming_.Push({false, 0, SteadyMicros()});
    }
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void SdlAudioSpeaker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!device_open_) {
      if (stopping_) break;
      if (incoming_.HoldsOn()) {
        lock.unlock();
        const bool opened = OpenDevice();
        lock.lock();
        device_open_ = opened;
        if (!opened) {
          unavailable_ = true;
          incoming_.Clear();
        }
        continue;
      }
      incoming_.Clear();
      wake_.wait(lock);
      continue;
    }
    const int64_t now = SteadyMicros();
    const int64_t quiet_since = quiet_since_.load();
    const bool quiet = quiet_since >= 0 && incoming_.Empty() && !speaker_on_;
    if (stopping_) {
      if (stop_by_ < 0) stop_by_ = now + kStopPatienceMicros;
      if (!quiet && now < stop_by_) {
        // The fade out is on its way through the buffers.
        wake_.wait_for(lock, std::chrono::microseconds(buffer_micros_));
        continue;
      }
    } else if (!quiet || now - quiet_since < hold_micros_) {
      const int64_t until =
          quiet ? quiet_since + hold_micros_ : now + hold_micros_;
      wake_.wait_for(lock, std::chrono::microseconds(until - now));
      continue;
    }
    device_open_ = false;
    lock.unlock();
    CloseDevice();
    lock.lock();
  }
  lock.unlock();
  if (subsystem_up_) {
    QuietStderr quiet;
    StopSdlSubsystem(SDL_INIT_AUDIO);
    subsystem_up_ = false;
  }
}

bool SdlAudioSpeaker::OpenDevice() {
  QuietStderr quiet;
  if (!subsystem_up_) {
    const bool started = StartSdlSubsystem(SDL_INIT_AUDIO, [] {
      SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Zembaqix");
      SDL_LogSetOutputFunction(&DiscardSdlLog, nullptr);
    });
    if (!started) return false;
    subsystem_up_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kRequestedRateHz;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = &SdlAudioSpeaker::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    StopSdlSubsystem(SDL_INIT_AUDIO);
    subsystem_up_ = false;
    return false;
  }
  // The device starts paused, so the callback cannot run before this.
  buffer_micros_ = int64_t{have.samples} * kMicrosPerSecond / have.freq;
  timeline_.emplace(have.freq, 2 * buffer_micros_);
  quiet_since_ = -1;
  active_ = true;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioSpeaker::CloseDevice() {
  QuietStderr quiet;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  active_ = false;
  // Without the subsystem no thread of the sound system stays behind
  // (a driver's device watch would wake the program now and then).
  StopSdlSubsystem(SDL_INIT_AUDIO);
  subsystem_up_ = false;
}

void SdlAudioSpeaker::Callback(void* self, Uint8* stream, int length_bytes) {
  auto* speaker = static_cast<SdlAudioSpeaker*>(self);
  const int64_t now = SteadyMicros();
  {
    std::lock_guard lock(speaker->mutex_);
    speaker->incoming_.MoveTo(*speaker->timeline_);
  }
  speaker->timeline_->Fill(now, reinterpret_cast<float*>(stream),
                           length_bytes / static_cast<int>(sizeof(float)));
  if (!speaker->timeline_->Quiet()) {
    speaker->quiet_since_ = -1;
  } else if (speaker->quiet_since_.load() < 0) {
    speaker->quiet_since_ = now;
  }
}

}  // namespace

std::unique_ptr<SdlSpeaker> OpenSdlSpeaker(int64_t hold_micros) {
  return std::make_unique<SdlAudioSpeaker>(hold_micros);
}

}  // namespace zq
