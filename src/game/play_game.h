#ifndef ZEMBAQIX_GAME_PLAY_GAME_H_
#define ZEMBAQIX_GAME_PLAY_GAME_H_

#include "game/context.h"

namespace zq {

// One game: the players take their turns round after round until the round
// limit or ESC hands over to EndGame. Never returns.
[[noreturn]] void PlayGame(Context& ctx);

// One player's turn, from the prompt to the end of the review: the turn
// screen, the prompt, the spinner (unless `spinner_off`, which F3 at the
// prompt sets), the answers, the question, the countdown and the judging.
// ESC on the way ends the game and never comes back here.
void PlayTurn(Context& ctx, bool& spinner_off);

// F2 during a game: switches the sound and puts the new status into the
// saved turn screen too, so the next turn does not start by showing the old
// setting.
void ToggleGameSound(Context& ctx);

// Plays game after game (each new game unwinds to here) until the program
// ends. Never returns.
[[noreturn]] void RunGames(Context& ctx);

}  // namespace zq

#endif  // ZEMBAQIX_GAME_PLAY_GAME_H_
