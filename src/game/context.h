#ifndef ZEMBAQIX_GAME_CONTEXT_H_
#define ZEMBAQIX_GAME_CONTEXT_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bank/data_file.h"
#include "bank/question_bank.h"
#include "bank/screen_files.h"
#include "game/board.h"
#include "help/manual_program.h"
#include "machine/machine.h"
#include "screen/image.h"
#include "sound/cues.h"

namespace zq {

// The record of the game in progress, kept for the whole run.
struct GameState {
  std::array<std::string, kMaxPlayers> player_names;
  std::array<int16_t, kMaxPlayers> scores{};
  int16_t player_count = 0;
  int16_t current_player = 0;
  int16_t spun_value = 0;
  int16_t round = 0;
  int16_t round_limit = 0;  // the Round at which a game ends; 0: never
  SoundMode sound_mode = SoundMode::kFull;
  int16_t new_game_flag = 0;
  int16_t score_before_turn = 0;
};

// What the screens tell a player that depends on where the game is played:
// the terminal game's words by default; the window has its own.
struct FrontEndWords {
  // Takes the place of the opening screen's row of command-line options
  // ("Options:  NOSOUND ..."); empty: the row stays as the screen has it.
  std::string opening_line;
  // The last of the closing words, centred under them.
  std::string closing_line = "zembaqix --help lists the options.";
};

// Everything one run of the game owns: the services' machine, the game
// record, the question bank's order and position, and the screen buffers.
struct Context {
  explicit Context(Platform& platform) : machine(platform) {}
  Machine machine;
  GameState state;
  QuestionBank bank;
  ScreenImage game_screen;     // the playing backdrop
  ScreenImage opening_screen;  // shown once before the game
  ScreenImage turn_screen;     // the screen each turn starts from
  std::string manual_program = kManualProgramName;
  // What could not be saved or read, a line each ("could not save
  // ZEMBAQIX.WIN: Permission denied"), printed on standard error once the
  // terminal is back.
  std::vector<std::string> file_reports;
  // The screen files start-up loads; the current directory's by default.
  std::string game_screen_file = kGameScreenFileName;
  std::string opening_screen_file = kOpeningScreenFileName;
  FrontEndWords words;
};

// Adds `line` to the run's file reports unless it is there already.
inline void NoteFileReport(Context& ctx, const std::string& line) {
  if (std::find(ctx.file_reports.begin(), ctx.file_reports.end(), line) ==
      ctx.file_reports.end())
    ctx.file_reports.push_back(line);
}

// Keeps the report of a save that failed; a save that worked adds nothing.
inline void NoteSave(Context& ctx, const SaveResult& saved) {
  if (!saved) NoteFileReport(ctx, "could not save " + saved.failure->Line());
}

}  // namespace zq

#endif  // ZEMBAQIX_GAME_CONTEXT_H_
