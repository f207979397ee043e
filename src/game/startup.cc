#include "game/startup.h"

#include <string>
#include <string_view>

#include "bank/config_file.h"
#include "bank_screens/config_setup.h"
#include "bank_screens/missing_data.h"
#include "bank_screens/question_supply.h"
#include "dos/file_exists.h"
#include "dos/file_name.h"
#include "game/exit.h"
#include "game/options.h"
#include "game/setup_prompts.h"
#include "help/help.h"
#include "screen/centring.h"
#include "screen/console.h"
#include "screen/image.h"
#include "screen/keyboard.h"
#include "screen/primitives.h"
#include "sound/cues.h"

namespace zq {

namespace {

constexpr int16_t kStartingHelp = 7;

// How the opening screen's row of command-line options begins.
constexpr std::string_view kOptionsLabel = "Options:";

// Puts `line` in place of the opening screen's row of command-line options:
// the row's inside (all but its first and last cell, the frame) blanked and
// `line` centred on it, in the row's own colours. A screen without such a
// row stays as it is.
void ReplaceOptionsRow(ScreenImage& screen, const std::string& line) {
  for (int row = 0; row < kScreenRows; ++row) {
    VideoCell* cells = &screen.cells[row * kScreenColumns];
    std::string text;
    for (int column = 0; column < kScreenColumns; ++column)
      text += static_cast<char>(cells[column].character);
    if (text.find(kOptionsLabel) == std::string::npos) continue;
    for (int column = 1; column < kScreenColumns - 1; ++column)
      cells[column].character = ' ';
    const int start = CentredScreenColumn(line) - 1;
    for (size_t i = 0; i < line.size(); ++i) {
      const int column = start + static_cast<int>(i);
      if (column >= 1 && column < kScreenColumns - 1)
        cells[column].character = static_cast<uint8_t>(line[i]);
    }
    return;
  }
}

// Display classes that show no colours: monochrome adapter, Hercules, EGA
// or VGA or MCGA with a monochrome display.
bool IsMonochromeClass(int16_t display_class) {
  switch (display_class) {
    case 1:
    case 2:
    case 4:
    case 6:
    case 8:
      return true;
    default:
      return false;
  }
}

}  // namespace

void StartProgram(Context& ctx, std::string_view command_tail) {
  Machine& m = ctx.machine;
  SaveResult config_created;
  if (!FileExists(kConfigFileName)) config_created = CreateConfigFile(m);
  ClearScreen(m);

  const Options options = ParseOptions(command_tail);
  ctx.state.sound_mode = options.sound_mode;
  ctx.state.round_limit = options.round_limit;
  if (options.bad_player_option) ShowOptionError(ctx);
  if (options.player_name) ctx.state.player_names[0] = *options.player_name;

  LoadScreenImage(FindFileName(ctx.game_screen_file), ctx.game_screen);
  LoadScreenImage(FindFileName(ctx.opening_screen_file), ctx.opening_screen);
  if (!ctx.words.opening_line.empty())
    ReplaceOptionsRow(ctx.opening_screen, ctx.words.opening_line);
  if (options.monochrome || IsMonochromeClass(DetectVideo(m))) {
    MonoConvert(ctx.game_screen, kScreenCells);
    MonoConvert(ctx.opening_screen, kScreenCells);
  }
  ClearScreen(m);
  // A file that could not be made is missing for the reason it could not;
  // one made but not written is a save that failed.
  if (!config_created && !FileExists(kConfigFileName))
    MissingDataMessage(m, *config_created.failure);
  NoteSave(ctx, config_created);
  ReadConfigFile(m, ctx.bank);

  RestoreRect(m, 1, 1, 25, 80, ctx.opening_screen);
  while (ReadKey(m) == key::kF1) {
    ShowHelp(m, kStartingHelp, ctx.manual_program);
  }

  RestoreRect(m, 1, 1, 25, 80, ctx.game_screen);
  ShowSoundStatus(m, true);
  NoteSave(ctx, PrepareQuestionOrder(m, ctx.bank, ctx.state.sound_mode));
  AskSoundSetting(ctx);
  AskPlayers(ctx);
}

}  // namespace zq
