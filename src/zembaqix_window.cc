// The zembaqix-window program: the quiz in a window of its own, full
// screen on Alt+Enter or with ZEMBAQIX_FULLSCREEN set.
#include <cstdlib>
#include <memory>
#include <string_view>

#include "audio/sdl/sdl_speaker.h"
#include "manual/pager.h"
#include "program/program_main.h"
#include "window/window.h"

namespace {

// Whether the environment asks for full screen at start.
bool FullScreenAsked() {
  const char* value = std::getenv(zq::kFullScreenVariable);
  return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

// The scaling the environment asks for: whole-number pixels, or by default
// the 4:3 board that fills the window.
zq::PageScaling ScalingAsked() {
  const char* value = std::getenv(zq::kScaleVariable);
  return value != nullptr && std::string_view(value) == zq::kWholePixelsValue
             ? zq::PageScaling::kWholePixels
             : zq::PageScaling::kFourByThree;
}

}  // namespace

int main(int argc, char** argv) {
  zq::FrontEnd window;
  window.program_name = "zembaqix-window";
  window.usage_notes =
      "\n"
      "In the window: Alt+Enter switches between the window and full "
      "screen;\n"
      "closing the window (or Alt+F4) ends the program at once, without "
      "recording\n"
      "the game in progress. F1 twice shows the manual inside the window.\n"
      "\n"
      "Environment:\n"
      "  ZEMBAQIX_FULLSCREEN=1  start full screen\n"
      "  ZEMBAQIX_SCALE=whole   enlarge by whole numbers only (square "
      "pixels)\n";
  window.words.opening_line =
      "Alt+Enter: full screen or window      Alt+F4: leave";
  window.words.closing_line =
      "Alt+Enter fills the screen; F1 twice: the manual.";
  window.open_speaker = [] {
    return std::unique_ptr<zq::SpeakerDevice>(zq::OpenSdlSpeaker());
  };
  window.start = [](zq::SpeakerDevice* speaker) {
    zq::WindowPlatform::Options options;
    options.full_screen = FullScreenAsked();
    options.scaling = ScalingAsked();
    std::unique_ptr<zq::WindowPlatform> pc =
        zq::WindowPlatform::Start(speaker, options);
    // The manual shows inside the window: there may be no terminal.
    zq::Platform& platform = *pc;
    pc->SetProgramRunner([&platform](const std::string& program,
                                     const std::vector<std::string>&) {
      return zq::doc::RunManualInPlace(platform, program);
    });
    return std::unique_ptr<zq::Platform>(std::move(pc));
  };
  return zq::RunZembaqix(argc, argv, window);
}
