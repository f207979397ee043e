// The zembaqix page: the quiz in a web browser. The page's address gives
// the command line's words and the folder of the question bank; the game
// plays until it ends, and the page then offers another game.
#include <emscripten/emscripten.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/options.h"
#include "manual/pager.h"
#include "program/program_main.h"
#include "web/page_calls.h"
#include "web/web_platform.h"

namespace {

// Bits of the modifier word the page passes with a key event.
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
constexpr int kAltGraph = 8;
constexpr int kNumLock = 16;
constexpr int kCapsLock = 32;

// Takes a string the page malloc'd.
std::string TakePageString(char* text) {
  std::string result = text != nullptr ? text : "";
  std::free(text);
  return result;
}

// The words of the command line, one per line.
std::vector<std::string> Words(const std::string& lines) {
  std::vector<std::string> words;
  std::istringstream in(lines);
  for (std::string word; std::getline(in, word);) {
    if (!word.empty()) words.push_back(word);
  }
  return words;
}

// What the opening and closing screens tell a player of the page.
zq::FrontEndWords PageWords() {
  zq::FrontEndWords words;
  words.opening_line = "Options go in the address: index.html?Q:5&NOSOUND";
  words.closing_line = "Alt+Enter fills the screen; F1 twice: the manual.";
  return words;
}

}  // namespace

extern "C" {

// A key event of the page; 1 when the game takes it.
EMSCRIPTEN_KEEPALIVE int zq_web_key(void* platform, const char* code,
                                    const char* key, int modifiers) {
  zq::KeyModifiers held;
  held.shift = (modifiers & kShift) != 0;
  held.ctrl = (modifiers & kCtrl) != 0;
  held.alt = (modifiers & kAlt) != 0;
  held.alt_graph = (modifiers & kAltGraph) != 0;
  held.num_lock = (modifiers & kNumLock) != 0;
  return static_cast<zq::WebPlatform*>(platform)->KeyEvent(
             code, key, held, (modifiers & kCapsLock) != 0)
             ? 1
             : 0;
}

// Text typed on a keyboard that sends no key codes.
EMSCRIPTEN_KEEPALIVE void zq_web_text(void* platform, const char* utf8) {
  static_cast<zq::WebPlatform*>(platform)->TextEvent(utf8);
}

}  // extern "C"

int main() {
  zq::WebPlatform pc;
  pc.SetProgramRunner(
      [&pc](const std::string& program, const std::vector<std::string>&) {
        return zq::doc::RunManualInPlace(pc, program);
      });
  const std::string directory = TakePageString(zq_page_play_directory());
  zq_page_load_files();
  if (chdir(directory.c_str()) != 0) return 1;
  for (;;) {
    const std::string tail =
        zq::CommandTail(Words(TakePageString(zq_page_command_line())));
    std::string report;
    zq::PlayZembaqix(pc, tail, "zembaqix", report, {}, PageWords());
    pc.Shutdown(report);
    zq_page_game_over(report.c_str());
  }
}
