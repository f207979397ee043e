#include "audio/sdl/sdl_speaker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/scoped_env.h"

namespace zq {
namespace {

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

// Waits up to `seconds` for `condition`; true when it came.
template <typename Condition>
bool WaitFor(double seconds, Condition condition) {
  const auto until =
      std::chrono::steady_clock::now() +
      std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6));
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The threads of this process.
int ThreadCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

TEST(SdlSpeakerTest, OpensForASoundAndPausesOnceItHasEnded) {
  WithAudioDriverQuietly("dummy", [] {
    constexpr int64_t kHoldMicros = 150000;
    const int threads_before = ThreadCount();
    std::unique_ptr<SdlSpeaker> speaker = OpenSdlSpeaker(kHoldMicros);
    // Made, or switched off, it opens nothing.
    speaker->Set(false, 2704, SteadyMicros());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(speaker->Active());
    for (int note = 0; note < 2; ++note) {
      SCOPED_TRACE(note);
      speaker->Set(true, 2704, SteadyMicros());
      EXPECT_TRUE(WaitFor(2.0, [&] { return speaker->Active(); }));
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      speaker->Set(false, 2704, SteadyMicros());
      // It stays open a while for the next sound ...
      std::this_thread::sleep_for(std::chrono::microseconds(kHoldMicros / 3));
      EXPECT_TRUE(speaker->Active());
      // ... and then pauses: the audio thread is gone and only the
      // speaker's own sleeping thread is left.
      EXPECT_TRUE(WaitFor(3.0, [&] { return !speaker->Active(); }));
      EXPECT_TRUE(
          WaitFor(3.0, [&] { return ThreadCount() == threads_before + 1; }))
          << ThreadCount() << " threads, " << threads_before << " before";
    }
    EXPECT_FALSE(speaker->Unavailable());
    speaker.reset();
    EXPECT_EQ(ThreadCount(), threads_before);
  });
}

TEST(SdlSpeakerTest, TheSoundLibrarysOwnComplaintsStayOffTheTerminal) {
  // Without a sound card ALSA writes its errors straight to stderr; with
  // one the speaker opens. Either way nothing may be printed.
  WithAudioDriverQuietly("alsa", [] {
    std::unique_ptr<SdlSpeaker> speaker = OpenSdlSpeaker();
    speaker->Set(true, 2704, SteadyMicros());
    WaitFor(5.0, [&] { return speaker->Active() || speaker->Unavailable(); });
    speaker->Set(false, 2704, SteadyMicros());
  });
}

TEST(SdlSpeakerTest, WithoutADriverItStaysSilentAndSaysNothing) {
  WithAudioDriverQuietly("no_such_driver", [] {
    std::unique_ptr<SdlSpeaker> speaker = OpenSdlSpeaker();
    ASSERT_NE(speaker, nullptr);
    EXPECT_FALSE(speaker->Unavailable());  // nothing tried yet
    speaker->Set(true, 2704, SteadyMicros());
    EXPECT_TRUE(WaitFor(5.0, [&] { return speaker->Unavailable(); }));
    EXPECT_FALSE(speaker->Active());
    // Later sounds are dropped at once.
    speaker->Set(true, 2704, SteadyMicros());
    speaker->Set(false, 2704, SteadyMicros());
    EXPECT_FALSE(speaker->Active());
  });
}

}  // namespace
}  // namespace zq
