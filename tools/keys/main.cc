// zembaqix-keys: for a player whose key does nothing in the game. Every key
// pressed is listed with the key code the game receives for it, so the
// player can see whether (and as what) the terminal passes it on.

#include <unistd.h>

#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "dos/program_options.h"
#include "machine/machine.h"
#include "quizsource/message_text.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "terminal/terminal.h"
#include "tools/keys/key_names.h"

namespace zq {
namespace {

constexpr int kTitleRow = 1;
constexpr int kIntroRow = 2;
constexpr int kFirstListRow = 4;
constexpr int kLastListRow = 23;
constexpr int kHintRow = 25;
constexpr int kListColumn = 3;
constexpr int kListWidth = 76;
constexpr size_t kListRows = kLastListRow - kFirstListRow + 1;

const std::string kTitle = "Zembaqix key test";
const std::string kIntro =
    "Each key you press is listed with the key code the game receives.";
const std::string kHint = "Press ESC twice to quit.";

// Prints `text` centred on `row` in the given colours.
void PrintCentred(Machine& m, int row, const std::string& text,
                  PcColour foreground, PcColour background) {
  SetColour(m, foreground, background);
  SetCursor(m, row, 41 - static_cast<int>(text.size() + 1) / 2);
  PrintText(m, text, false);
}

void DrawFrame(Machine& m) {
  SetColour(m, PcColour::kLightGrey, PcColour::kBlack);
  ClearScreen(m);
  HideCursor(m);
  PrintCentred(m, kTitleRow, kTitle, PcColour::kWhite, PcColour::kBlue);
  PrintCentred(m, kIntroRow, kIntro, PcColour::kLightGrey, PcColour::kBlack);
  PrintCentred(m, kHintRow, kHint, PcColour::kYellow, PcColour::kBlack);
}

// Shows the newest lines of the list, the last one highlighted.
void DrawList(Machine& m, const std::deque<std::string>& lines) {
  for (size_t i = 0; i < kListRows; ++i) {
    std::string text = i < lines.size() ? lines[i] : "";
    text.resize(kListWidth, ' ');
    const bool newest = i + 1 == lines.size();
    SetColour(m, newest ? PcColour::kWhite : PcColour::kLightGrey,
              PcColour::kBlack);
    SetCursor(m, kFirstListRow + static_cast<int>(i), kListColumn);
    PrintText(m, text, false);
  }
}

// Lists keys until ESC comes twice in a row.
void Run(Machine& m) {
  DrawFrame(m);
  std::deque<std::string> lines;
  KeyCode previous = 0;
  for (;;) {
    DrawList(m, lines);
    // Waiting here (rather than in ReadKey, which throws away keys typed
    // ahead) keeps every key of a quick burst in the list.
    m.pc.WaitForKey();
    const KeyStroke key = *m.pc.TakeKey();
    lines.push_back(KeyLine(key));
    if (lines.size() > kListRows) lines.pop_front();
    const KeyCode code = KeyCodeOf(key);
    if (code == key::kEsc && previous == key::kEsc) break;
    previous = code;
  }
  DrawList(m, lines);
  // The list stays on the terminal above the shell's prompt.
  SetColour(m, PcColour::kLightGrey, PcColour::kBlack);
  SetCursor(m, kHintRow - 1, 1);
}

}  // namespace
}  // namespace zq

namespace {

const char kUsage[] =
    "Usage: zembaqix-keys [--help | --version]\n"
    "\n"
    "Shows, for each key you press, the key code the Zembaqix game sees for\n"
    "it (F1 -> -59, Alt+N -> -49). Run it in the terminal you play in when\n"
    "a key seems to do nothing in the game. Press ESC twice to quit.\n"
    "Ctrl+C and Ctrl+\\ end it at once, as they end the game; Ctrl+Z\n"
    "suspends it until the shell continues it.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto status =
          zq::AnswerHelpOrVersion(args, "zembaqix-keys", kUsage))
    return *status;
  if (!args.empty()) {
    std::fprintf(stderr,
                 "zembaqix-keys: unknown argument '%s'; it takes none "
                 "(--help for help)\n",
                 zq::MessageText(args[0]).c_str());
    return 1;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs(
        "zembaqix-keys: standard input and output must be a terminal: the "
        "keys are read from it and listed on it\n",
        stderr);
    return 1;
  }
  std::unique_ptr<zq::TerminalPlatform> pc;
  try {
    pc = zq::TerminalPlatform::Start(nullptr);
    zq::Machine m(*pc);
    zq::Run(m);
    pc->Shutdown("");
    return 0;
  } catch (const std::exception& e) {
    const std::string message = std::string("zembaqix-keys: ") + e.what();
    if (pc) {
      pc->Shutdown(message);
    } else {
      std::fprintf(stderr, "%s\n", message.c_str());
    }
    return 1;
  }
}
