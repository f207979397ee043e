// zembadoc: the Zembaqix manual, paged on the terminal.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dos/program_options.h"
#include "help/manual_program.h"
#include "manual/manual_text.h"
#include "manual/pager.h"
#include "pc/cp437.h"
#include "screen/console.h"
#include "terminal/terminal.h"

namespace {

constexpr const char* kUsage =
    "Usage: zembadoc [--print]\n"
    "Shows the Zembaqix manual: Up/Down scroll a line, PgUp/PgDn (or the\n"
    "space bar) a page, Home/End go to either end, Esc or Q leaves.\n"
    "\n"
    "  --print    write the manual to standard output instead\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

// Writes the manual to standard output, as UTF-8.
int PrintManual() {
  for (const std::string& line : zq::doc::ManualLines(zq::doc::ManualText())) {
    std::fputs(zq::Cp437ToUtf8(line).c_str(), stdout);
    std::fputc('\n', stdout);
  }
  return zq::FinishStandardOutput(zq::kManualProgramName);
}

// Pages the manual on the terminal until the reader leaves.
int PageManual() {
  std::unique_ptr<zq::TerminalPlatform> pc;
  try {
    pc = zq::TerminalPlatform::Start(nullptr);
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "zembadoc: %s (try --print)\n", error.what());
    return 1;
  }
  zq::Machine m(*pc);
  std::string failure;
  try {
    zq::doc::RunPager(m, zq::doc::ManualLines(zq::doc::ManualText()));
    // A blank page leaves nothing behind on the terminal.
    zq::SetColour(m, zq::PcColour::kLightGrey, zq::PcColour::kBlack);
    zq::ClearScreen(m);
  } catch (const std::exception& error) {
    failure = std::string("zembadoc: ") + error.what();
  }
  pc->Shutdown(failure);
  return failure.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto status =
          zq::AnswerHelpOrVersion(args, zq::kManualProgramName, kUsage))
    return *status;
  if (args.size() == 1 && args[0] == "--print") return PrintManual();
  if (!args.empty()) {
    std::fprintf(stderr, "zembadoc: unknown option %s\n%s", args[0].c_str(),
                 kUsage);
    return 2;
  }
  // Sent into a pipe or a file, the manual is plain text.
  if (!isatty(STDOUT_FILENO)) return PrintManual();
  return PageManual();
}
