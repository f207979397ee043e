#ifndef ZEMBAQIX_GAME_END_GAME_H_
#define ZEMBAQIX_GAME_END_GAME_H_

#include "game/context.h"

namespace zq {

// Thrown to leave the game in progress and start a new one with the same
// players; only the top-level game loop catches it, so any number of games
// use no more stack than one.
struct StartNewGame {};

// The end of a game: the winner, play again or leave, the high scores and
// the saved question position. Never returns: it throws StartNewGame for
// another game, or ends the program through the closing screen.
[[noreturn]] void EndGame(Context& ctx);

}  // namespace zq

#endif  // ZEMBAQIX_GAME_END_GAME_H_
