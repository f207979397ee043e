#ifndef ZEMBAQIX_GAME_STARTUP_H_
#define ZEMBAQIX_GAME_STARTUP_H_

#include <string_view>

#include "game/context.h"

namespace zq {

// The program's start: the configuration file, the options, the screens,
// the opening screen, the question order and the setup prompts. Ends the
// program itself (EndProgram) on a bad P: option; throws ScreenImageError
// when a screen file cannot be loaded.
void StartProgram(Context& ctx, std::string_view command_tail);

}  // namespace zq

#endif  // ZEMBAQIX_GAME_STARTUP_H_
