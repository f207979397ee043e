#ifndef ZEMBAQIX_GAME_PLAY_GAME_H_
#define ZEMBAQIX_GAME_PLAY_GAME_H_

#include "game/context.h"

namespace zq {

// One game: the players take their turns round after round until the round
// limit or ESC hands over to EndGame. Never returns.
[[noreturn]] void PlayGame(Context& ctx);

// Plays game after game (each new game unwinds to here) until the program
// ends. Never returns.
[[noreturn]] void RunGames(Context& ctx);

}  // namespace zq

#endif  // ZEMBAQIX_GAME_PLAY_GAME_H_
