// The zembaqix page: the quiz in a web browser. The page's address gives
// the command line's words and the folder of the question bank; the game
// plays until it ends, and the page then offers another game.
#include <emscripten/emscripten.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bank/answer_file.h"
#include "bank/order_file.h"
#include "game/options.h"
#include "manual/pager.h"
#include "program/program_main.h"
#include "quizsource/bank_build.h"
#include "quizsource/source_parser.h"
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

// A copy of `text` the page frees.
char* PageString(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Writes `bytes` to `path` whole; false when it cannot.
bool WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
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

// Reads a question source the page was given (`size` bytes, named
// `file_name`) as the bank tool's build does and, when it has no errors,
// writes its bank into the folder `directory`: ZEMBAQIX.ANS and a fresh
// ZEMBAQIX.QUE shuffled by `seed`. Returns, for the page to free, the
// number of questions written (0: nothing written) on the first line, then
// the remarks and errors, one a line.
EMSCRIPTEN_KEEPALIVE char* zq_web_build_quiz(const char* bytes, int size,
                                             const char* file_name,
                                             const char* directory,
                                             unsigned seed) {
  zq::SourceOptions options;
  options.latin1_advice = "then load it again";
  zq::ParsedBank bank;
  zq::ReadQuizSource(std::string_view(bytes, static_cast<size_t>(size)),
                     file_name, options, bank);
  zq::CheckWholeBank(bank);
  std::string report;
  for (const std::string& line : zq::ReportLines(bank, false))
    report += line + "\n";
  size_t written = 0;
  if (bank.errors.empty()) {
    const zq::BankFiles files = zq::BuildBankFiles(bank, seed);
    const std::string folder = directory;
    if (WriteWhole(folder + "/" + zq::kAnswerFileName, files.answers) &&
        WriteWhole(folder + "/" + zq::kOrderFileName, files.order)) {
      written = files.records.size();
    } else {
      report += std::string(file_name) + ": the bank could not be written\n";
    }
  }
  return PageString(std::to_string(written) + "\n" + report);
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
