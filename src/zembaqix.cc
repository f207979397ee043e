// The zembaqix program: the quiz in the terminal.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "dos/program_end.h"
#include "game/context.h"
#include "game/options.h"
#include "game/play_game.h"
#include "game/startup.h"
#include "help/help.h"
#include "platform/sdl_speaker.h"
#include "platform/terminal.h"
#include "screen/console.h"
#include "screen/image.h"

namespace {

constexpr const char* kUsage =
    "Usage: zembaqix [options]\n"
    "A multiple-choice trivia quiz for one to four players at one keyboard.\n"
    "It plays with the ZEMBAQIX.* data files of the current directory.\n"
    "\n"
    "Options (any letter case, anywhere on the line):\n"
    "  NOSOUND    play without sound\n"
    "  SOMESOUND  reduced sound: beeps and clicks, no tunes\n"
    "  NOCOLOR    show the screens in monochrome\n"
    "  Q:n        play n rounds (up to two digits; without it, play until "
    "ESC)\n"
    "  P:name     one player with this name (at most 8 characters); must come "
    "last\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

// Runs the game until it ends the program; returns the exit status and,
// for a fatal error, the message to print once the terminal is back.
int Play(zq::Platform& pc, const std::string& tail, std::string& fatal) {
  zq::Context ctx(pc);
  ctx.manual_program = zq::FindManualProgram();
  try {
    zq::HideCursor(ctx.machine);
    zq::StartProgram(ctx, tail);
    zq::RunGames(ctx);
  } catch (const zq::EndProgram& end) {
    return end.status;
  } catch (const zq::ScreenImageError& error) {
    fatal = std::string("zembaqix: ") + error.what();
    return 1;
  } catch (const std::exception& error) {
    // Anything else is reported once the terminal is back, never left on
    // a broken screen.
    fatal = std::string("zembaqix: ") + error.what();
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("zembaqix %s\n", ZQ_VERSION);
    return 0;
  }
  const std::string tail = zq::CommandTail(args);

  std::unique_ptr<zq::SpeakerDevice> speaker = zq::OpenSdlSpeaker();
  std::unique_ptr<zq::TerminalPlatform> pc;
  try {
    pc = zq::TerminalPlatform::Start(speaker.get());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zembaqix: %s\n", error.what());
    return 1;
  }
  std::string fatal;
  const int status = Play(*pc, tail, fatal);
  pc->Shutdown(fatal);
  pc.reset();
  speaker.reset();
  return status;
}
