// The zembaqix program: the quiz in the terminal.
#include <memory>

#include "audio/sdl/sdl_speaker.h"
#include "program/program_main.h"
#include "terminal/terminal.h"

int main(int argc, char** argv) {
  zq::FrontEnd terminal;
  terminal.program_name = "zembaqix";
  // Each call wraps a new SDL speaker in a unique_ptr, so the front end owns it.
  terminal.open_speaker = [] {
    return std::unique_ptr<zq::SpeakerDevice>(zq::OpenSdlSpeaker());
  };
  terminal.cannot_start = &zq::TerminalPlatform::CannotStart;
  // The speaker comes in as a plain pointer; the terminal platform started with it goes back owned
  // by a unique_ptr.
  terminal.start = [](zq::SpeakerDevice* speaker) {
    return std::unique_ptr<zq::Platform>(zq::TerminalPlatform::Start(speaker));
  };
  return zq::RunZembaqix(argc, argv, terminal);
}
