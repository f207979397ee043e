// zembaqix-render-turn: plays the game's own turn on the playing backdrop
// up to a moment of it, and writes it as a screen file for
// zembaqix-screen to show or page.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "screen/image.h"
#include "testing/headless.h"
#include "tools/bank/source_files.h"
#include "tools/render-turn/turn_scene.h"
#include "tools/screen/screen_file.h"

namespace {

namespace fs = std::filesystem;

// The question sources of `dir` in the order the bank is built from them,
// so that the n-th question is record n of the answer file; nothing, with
// `error` set, when the folder cannot be read.
std::vector<std::string> QuestionSources(const std::string& dir,
                                         std::error_code& error) {
  // With the error_code overload, a folder that cannot be read yields no entries and sets `error`,
  // so the loop is skipped and main reports the failure before using the empty list.
  std::vector<std::string> sources;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    // Only regular files whose extension is exactly ".txt" count; the comparison is
    // case-sensitive, so a ".TXT" file is left out of the bank.
    if (entry.is_regular_file() && entry.path().extension() == ".txt") {
      sources.push_back(entry.path().string());
    }
  }
  // Sorting the full path strings fixes the record numbering; the files' directory order never
  // reaches the bank.
  std::sort(sources.begin(), sources.end());
  return sources;
}

// The record number (1-based) of the first question whose lines, joined
// with blanks, hold `text`; 0 when none does.
int FindQuestion(const zq::ParsedBank& bank, const std::string& text) {
  for (size_t i = 0; i < bank.questions.size(); ++i) {
    std::string joined;
    // Each line is followed by one blank, so search text that runs across a line break matches
    // only with a single blank there: lines "the capital" and "of France" join to "the capital of
    // France ".
    for (const std::string& line : bank.questions[i].record.question_lines) {
      joined += line + " ";
    }
    // i + 1 turns the 0-based index into the 1-based record number that --record takes, so 0 can
    // stand for no match.
    if (joined.find(text) != std::string::npos) return static_cast<int>(i + 1);
  }
  return 0;
}

// A third-round turn of a three-player game: the second player's.
zq::TurnScene SampleScene(const zq::QuestionRecord& question, int record,
                          int steps, int slot) {
  zq::TurnScene scene;
  scene.player_names = {"ANNA", "BOB", "Player 3"};
  scene.scores = {1390, 485, 960};
  // With round 3 and player 2 of three, DrawEarlierTurns counts (3 - 1) * 3 + (2 - 1) = 7 earlier
  // turns, so all three scores are drawn and the round display shows 3.
  scene.current_player = 2;
  scene.round = 3;
  // DrawTurn passes this to SlotToStopAt, which throws std::invalid_argument unless some wheel
  // slot is worth it; main's catch of std::exception reports that.
  scene.spun_value = 750;
  scene.record_number = record;
  scene.question = question;
  scene.steps_passed = steps;
  scene.spinner_slot = slot;
  return scene;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Draws a turn of a three-player game onto the playing backdrop and "
      "writes it as a screen file."};
  std::string backdrop_file;
  std::string output;
  std::string questions_dir;
  // Defaults used when the options are not given: record 1, eight countdown steps gone, slot 6
  // lit.
  int record = 1;
  int steps = 8;
  int slot = 6;
  std::string find;
  std::string stage_name = "countdown";
  bool mono = false;
  app.add_option("BACKDROP", backdrop_file, "the backdrop (ZEMBAQIX.SCR)")
      ->required();
  app.add_option("-o,--output", output, "the screen file to write")->required();
  app.add_option("--questions", questions_dir,
                 "the folder of question sources (data/questions)")
      ->required();
  // PositiveNumber only ensures a record of at least 1; the upper bound depends on the bank and is
  // checked after it is parsed.
  app.add_option("--record", record,
                 "which question of the bank, counted as the answer file "
                 "counts its records")
      ->check(CLI::PositiveNumber);
  app.add_option("--find", find,
                 "take the first question whose text holds this text "
                 "(instead of --record)");
  app.add_option("--steps", steps,
                 "countdown steps gone (up to 19: when the last goes the "
                 "game judges at once, with no pause showing the full bar)")
      ->check(CLI::Range(0, 19));
  app.add_option("--slot", slot, "the highlighted spinner slot")
      ->check(CLI::Range(1, 18));
  app.add_option("--stage", stage_name, "spinner or countdown")
      ->check(CLI::IsMember({"spinner", "countdown"}));
  app.add_flag("--mono", mono,
               "convert the backdrop to monochrome first, as NOCOLOR does");
  // On a parse error or --help, CLI11_PARSE returns from main with CLI11's exit code.
  CLI11_PARSE(app, argc, argv);

  std::error_code error;
  const std::vector<std::string> sources =
      QuestionSources(questions_dir, error);
  if (error) {
    std::cerr << "zembaqix-render-turn: cannot read " << questions_dir << ": "
              << error.message() << "\n";
    return 1;
  }
  const zq::ParsedBank bank = zq::ParseSourceFiles(sources);
  for (const zq::SourceError& source_error : bank.errors) {
    std::cerr << zq::FormatError(source_error) << "\n";
  }
  // Every source error is printed before giving up, so one run shows them all.
  if (!bank.errors.empty()) return 1;
  // A non-empty --find replaces any --record value given alongside it.
  if (!find.empty()) {
    record = FindQuestion(bank, find);
    if (record == 0) {
      std::cerr << "zembaqix-render-turn: no question holds \"" << find
                << "\"\n";
      return 1;
    }
  }
  // Since record is at least 1, this check also rejects an empty bank and keeps the record - 1
  // index below in range.
  if (record > static_cast<int>(bank.questions.size())) {
    std::cerr << "zembaqix-render-turn: the bank has " << bank.questions.size()
              << " questions, not " << record << "\n";
    return 1;
  }

  zq::ScreenImage backdrop;
  try {
    zq::LoadScreenImage(backdrop_file, backdrop);
  } catch (const zq::ScreenImageError& e) {
    std::cerr << "zembaqix-render-turn: " << e.what() << "\n";
    return 1;
  }
  // Only the backdrop is converted; what DrawTurn draws over it keeps the attributes the game
  // gives it.
  if (mono) zq::MonoConvert(backdrop, zq::kScreenCells);

  zq::HeadlessPlatform pc;
  const zq::TurnScene scene =
      SampleScene(bank.questions[record - 1].record, record, steps, slot);
  // std::exception covers the invalid_argument and runtime_error that DrawTurn documents, and the
  // logic_error its wait observer throws when the turn runs past the moment.
  try {
    zq::DrawTurn(pc, backdrop, scene,
                 stage_name == "spinner" ? zq::TurnStage::kSpinner
                                         : zq::TurnStage::kCountdown);
  } catch (const std::exception& e) {
    std::cerr << "zembaqix-render-turn: " << e.what() << "\n";
    return 1;
  }

  // Only the cells are filled from the headless screen; the other fields of the ScreenFile keep
  // their defaults.
  zq::screen_tool::ScreenFile screen;
  screen.cells = pc.Page();
  try {
    zq::screen_tool::WriteFileAtomically(
        output, zq::screen_tool::EncodeScreenFile(screen));
  } catch (const zq::screen_tool::ToolError& e) {
    std::cerr << "zembaqix-render-turn: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
