/*
 * Runs the setup prompts on the game screen: first the sound question, then the player count and
 * each player's name. Each prompt loops on keys until it gets a valid answer, with F1 opening help
 * over the prompt and ESC going to LeaveFromPrompt. AskSoundSetting asks only while the sound mode
 * is full, then shows the status and blanks the prompt row. AskPlayers either takes a name already
 * stored in the first slot as a lone player, or asks the count and every name, and in both cases
 * ends by saving the whole 25 by 80 screen into ctx.turn_screen.
 */
#include "game/setup_prompts.h"

#include <string>

#include "game/board.h"
#include "game/board_draw.h"
#include "game/exit.h"
#include "help/help.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/primitives.h"
#include "sound/cues.h"
#include "textin/textin.h"

namespace zq {

namespace {

// The name field starts at column 32, takes up to 8 characters and is drawn black on light grey.
constexpr int kNameFieldColumn = 32;
constexpr int kNameLength = 8;
constexpr uint8_t kNameFieldAttribute =
    Attr(PcColour::kBlack, PcColour::kLightGrey);

// Prints player p's name (1-based) centred over the score field.
void ShowPlayerName(Context& ctx, int player) {
  DrawPlayerName(ctx.machine, player, ctx.state.player_names[player - 1]);
}

// An all-blank text has no non-blank character, so npos makes it erase from 0; e.g. "Ann     "
// becomes "Ann" and "        " becomes "".
std::string TrimTrailingBlanks(std::string text) {
  const size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// Blanks the setup prompts from their column.
void ClearSetupPrompt(Machine& m) {
  PrintAt(m, std::string(kPromptClearLength, ' '), kPromptRow, kPromptColumn,
          kBoardBlankAttribute);
}

// Asks how many play until 1 to 4 is typed; F1 helps, F2 switches the
// sound and ESC leaves the program.
int16_t AskPlayerCount(Context& ctx) {
  Machine& m = ctx.machine;
  // Each pass prints the question and plays the cue again; any key other than F1, F2, ESC and 1 to
  // 4 is ignored.
  for (;;) {
    SetCursor(m, kPromptRow, kSetupPromptColumn);
    SetColour(m, PcColour::kWhite, PcColour::kBlack);
    PrintText(m, "How many players (1-4)?", false);
    PromptCue(m, ctx.state.sound_mode);
    const KeyCode k = ReadKey(m);
    if (k == key::kF1) {
      ShowHelp(m, help_topic::kPlayers, ctx.manual_program);
    } else if (k == key::kF2) {
      ToggleSound(m, ctx.state.sound_mode);
    } else if (k == key::kEsc) {
      LeaveFromPrompt(ctx, kBoardTextAttribute);
    } else if (k >= '1' && k <= '4') {
      // The digit's code minus '0' gives the count, e.g. '3' gives 3.
      return static_cast<int16_t>(k - '0');
    }
  }
}

// Asks player p's name (1-based) in the name field and shows it over the
// score field; an empty name becomes "Player p". ESC leaves the program.
void AskPlayerName(Context& ctx, int player) {
  Machine& m = ctx.machine;
  GameState& state = ctx.state;
  SetCursor(m, kPromptRow, kSetupPromptColumn);
  PrintText(m, "Player #" + std::to_string(player), false);
  SetCursor(m, kPromptRow, kNameFieldColumn);
  PromptCue(m, state.sound_mode);
  // The field starts as 8 blanks; TextIn edits it in place and reports how it was left through
  // exit_code.
  std::string text(kNameLength, ' ');
  int16_t exit_code = 0;
  TextIn(m, text, kNameLength, 0, 0, exit_code, kNameFieldAttribute,
         help_topic::kPlayerName, state.sound_mode, [&](int16_t topic) {
           // Help leaves its own print colour; the field's caller goes on
           // printing in the colour it had.
           const int foreground = m.print_foreground;
           const int background = m.print_background;
           ShowHelp(m, topic, ctx.manual_program);
           SetColour(m, foreground, background);
         });
  // An escape from the field goes to LeaveFromPrompt before any name is stored.
  if (exit_code == kFieldEscape) LeaveFromPrompt(ctx, kBoardBlankAttribute);
  text = TrimTrailingBlanks(text);
  // A name left blank trims to empty and becomes e.g. "Player 2" for the second player.
  state.player_names[player - 1] =
      text.empty() ? "Player " + std::to_string(player) : text;
  ShowPlayerName(ctx, player);
}

}  // namespace

void AskSoundSetting(Context& ctx) {
  Machine& m = ctx.machine;
  SoundMode& mode = ctx.state.sound_mode;
  // Only a full sound mode gets the question; any other mode skips straight to showing the status.
  if (mode == SoundMode::kFull) {
    SetCursor(m, kPromptRow, kPromptColumn);
    SetColour(m, PcColour::kWhite, PcColour::kBlack);
    PrintText(m, "Do you want the sound on (Y/N)?", false);
    for (bool answered = false; !answered;) {
      PromptCue(m, mode);
      const KeyCode k = ReadKey(m);
      // ESC is checked before the answers. The loop ends only on Y or N, F1 shows help, and any
      // other key just plays the cue again.
      if (k == key::kEsc) LeaveFromPrompt(ctx, kBoardTextAttribute);
      if (k == 'Y' || k == 'y') {
        mode = SoundMode::kFull;
        answered = true;
      } else if (k == 'N' || k == 'n') {
        mode = SoundMode::kOff;
        answered = true;
      } else if (k == key::kF1) {
        ShowHelp(m, help_topic::kSound, ctx.manual_program);
      }
    }
  }
  if (mode == SoundMode::kFull) ShowSoundStatus(m, true);
  if (mode == SoundMode::kOff) ShowSoundStatus(m, false);
  PrintAt(m, std::string(kPromptClearLength, ' '), kPromptRow,
          kPromptClearColumn, kBoardBlankAttribute);
}

void AskPlayers(Context& ctx) {
  Machine& m = ctx.machine;
  GameState& state = ctx.state;
  // A first name already stored (StartProgram puts the P: option's name there) means one player
  // with that name and no prompts.
  if (!state.player_names[0].empty()) {
    SetColour(m, PcColour::kWhite, PcColour::kBlack);
    ShowPlayerName(ctx, 1);
    state.player_count = 1;
  } else {
    state.player_count = AskPlayerCount(ctx);
    ClearSetupPrompt(m);
    for (int p = 1; p <= state.player_count; ++p) AskPlayerName(ctx, p);
    ClearSetupPrompt(m);
    PrintAt(m, std::string(kBottomRowWipeLength, ' '), kRoundRow, kRoundColumn,
            kBottomRowWipeAttribute);
  }
  // The save comes after the names and the sound status are drawn, so the turn screen carries
  // them.
  SaveRect(m, 1, 1, 25, 80, ctx.turn_screen);
}

}  // namespace zq
