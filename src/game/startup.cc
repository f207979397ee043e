#include "game/startup.h"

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
#include "screen/console.h"
#include "screen/image.h"
#include "screen/keyboard.h"
#include "screen/primitives.h"
#include "sound/cues.h"

namespace zq {

namespace {

constexpr int16_t kStartingHelp = 7;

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
