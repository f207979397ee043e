// The zembaqix-window program: the quiz in a window of its own, full
// screen on Alt+Enter or with ZEMBAQIX_FULLSCREEN set.
#include <SDL2/SDL_hints.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "manual/pager.h"
#include "platform/window.h"
#include "program/program_main.h"

namespace {

// Whether the environment asks for full screen at start.
bool FullScreenAsked() {
  const char* value = std::getenv(zq::kFullScreenVariable);
  return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

}  // namespace

int main(int argc, char** argv) {
  // Ctrl+C and termination signals end the program at once, as they
  // would without SDL (the data files are whole at any moment).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  zq::FrontEnd window;
  window.program_name = "zembaqix-window";
  window.usage_notes =
      "\n"
      "Alt+Enter switches between a window and full screen; set "
      "ZEMBAQIX_FULLSCREEN=1\n"
      "to start full screen. F1 twice shows the manual inside the window.\n";
  window.start = [](zq::SpeakerDevice* speaker) {
    zq::WindowPlatform::Options options;
    options.full_screen = FullScreenAsked();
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
  window.shutdown = [](zq::Platform& pc, std::string_view report) {
    static_cast<zq::WindowPlatform&>(pc).Shutdown();
    // The report's lines end with a line end already.
    if (!report.empty())
      std::fprintf(stderr, "%.*s%s", int(report.size()), report.data(),
                   report.back() == '\n' ? "" : "\n");
  };
  return zq::RunZembaqix(argc, argv, window);
}
