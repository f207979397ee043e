#ifndef ZEMBAQIX_GAME_EXIT_H_
#define ZEMBAQIX_GAME_EXIT_H_

#include "game/context.h"

namespace zq {

// The closing screen: thanks, a few words about the game, a key to say
// goodbye; then the program ends with status 0, the screen left standing
// above the cursor at row 24.
[[noreturn]] void ExitProgram(Context& ctx);

// ESC at a setup prompt: the screen is blanked (rows 21-25 in
// `lower_attribute`) and the program leaves through the closing screen.
[[noreturn]] void LeaveFromPrompt(Context& ctx, int lower_attribute);

// The one-line report of a P: name that is too long; ends the program.
[[noreturn]] void ShowOptionError(Context& ctx);

}  // namespace zq

#endif  // ZEMBAQIX_GAME_EXIT_H_
