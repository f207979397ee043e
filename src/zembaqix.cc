// The zembaqix program: the quiz in the terminal.
#include <memory>
#include <string_view>

#include "platform/terminal.h"
#include "program/program_main.h"

int main(int argc, char** argv) {
  zq::FrontEnd terminal;
  terminal.program_name = "zembaqix";
  terminal.start = [](zq::SpeakerDevice* speaker) {
    return std::unique_ptr<zq::Platform>(zq::TerminalPlatform::Start(speaker));
  };
  terminal.shutdown = [](zq::Platform& pc, std::string_view report) {
    static_cast<zq::TerminalPlatform&>(pc).Shutdown(report);
  };
  return zq::RunZembaqix(argc, argv, terminal);
}
