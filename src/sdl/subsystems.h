#ifndef ZEMBAQIX_SDL_SUBSYSTEMS_H_
#define ZEMBAQIX_SDL_SUBSYSTEMS_H_

#include <SDL2/SDL.h>

#include <functional>
#include <string>

namespace zq {

// SDL's subsystems, started and stopped by the window on the main thread
// and by the speaker on a thread of its own. SDL's own calls for that
// (SDL_InitSubSystem, SDL_QuitSubSystem, SDL_Quit, and the hints they read)
// are not made to be raced: a start on one thread could meet a shutdown on
// the other. Every start and stop goes through these two, under one lock.

// Starts the subsystems `flags`; `before`, when given, runs first under
// the same lock (to set the hints the start reads). False, with SDL's
// reason in `why` when given, when they could not be started; SDL is then
// shut down again when nothing else of it is up.
bool StartSdlSubsystem(Uint32 flags, const std::function<void()>& before = {},
                       std::string* why = nullptr);

// Stops the subsystems `flags` and, when nothing else of SDL is up, SDL.
void StopSdlSubsystem(Uint32 flags);

}  // namespace zq

#endif  // ZEMBAQIX_SDL_SUBSYSTEMS_H_
