#ifndef ZEMBAQIX_GAME_SPINNER_H_
#define ZEMBAQIX_GAME_SPINNER_H_

#include "game/context.h"

namespace zq {

// Spins the 18-slot wheel until a key stops it, slows it down and leaves
// the value where it stopped in spun_value. ESC while it spins ends the
// game (EndGame never returns).
void RunSpinner(Context& ctx);

}  // namespace zq

#endif  // ZEMBAQIX_GAME_SPINNER_H_
