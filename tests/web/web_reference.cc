// web-reference: the board of the native game at a moment the web checks
// compare the page with. Plays on the headless front end in the current
// directory with the command line's words TAIL, types each KEY when the
// game asks for one (a name of stroke:: below, or one character), and once
// every key is taken and the game waits for a key again, prints the 25
// rows of the board (UTF-8) and ends.
//
//   web-reference TAIL KEY...

#include <cstdio>
#include <map>
#include <string>

#include "program/program_main.h"
#include "testing/headless.h"

namespace {

// Thrown from the wait hook to leave the game at the moment.
struct Moment {};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: web-reference TAIL KEY...\n");
    return 2;
  }
  const std::map<std::string, zq::KeyStroke> named = {
      {"Enter", zq::stroke::kEnter}, {"Esc", zq::stroke::kEsc},
      {"Space", zq::stroke::kSpace}, {"Tab", zq::stroke::kTab},
      {"F1", zq::stroke::kF1},       {"F2", zq::stroke::kF2},
      {"F3", zq::stroke::kF3},       {"F5", zq::stroke::kF5}};
  zq::HeadlessPlatform pc;
  for (int i = 2; i < argc; ++i) {
    const std::string key = argv[i];
    if (const auto found = named.find(key); found != named.end()) {
      pc.TypeWhenAsked(found->second);
    } else {
      pc.TypeWhenAsked(key);
    }
  }
  bool printed = false;
  pc.SetWaitObserver([&](zq::Platform::WaitKind kind) {
    if (pc.KeysLeft() != 0 || kind != zq::Platform::WaitKind::kKey) return;
    for (const std::string& line : pc.TextLines())
      std::printf("%s\n", line.c_str());
    printed = true;
    throw Moment{};
  });
  std::string report;
  try {
    zq::PlayZembaqix(pc, argv[1], "zembaqix", report);
  } catch (const Moment&) {
  }
  if (!printed) {
    std::fprintf(stderr, "web-reference: the game ended first\n%s",
                 report.c_str());
    return 1;
  }
  return 0;
}
