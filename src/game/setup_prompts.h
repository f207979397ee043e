#ifndef ZEMBAQIX_GAME_SETUP_PROMPTS_H_
#define ZEMBAQIX_GAME_SETUP_PROMPTS_H_

#include "game/context.h"

namespace zq {

// Asks whether the sound should be on (only when no sound option was
// given), shows the sound status and clears the prompt line.
void AskSoundSetting(Context& ctx);

// Counts and names the players (or takes the P: name), writes the names on
// row 20 and saves the whole screen as the turn screen.
void AskPlayers(Context& ctx);

}  // namespace zq

#endif  // ZEMBAQIX_GAME_SETUP_PROMPTS_H_
