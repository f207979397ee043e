#include "sdl/subsystems.h"

#include <mutex>

namespace zq {

namespace {

// The one lock of every start and stop of an SDL subsystem.
std::mutex& SubsystemMutex() {
  static std::mutex mutex;
  return mutex;
}

// Shuts SDL down when no subsystem of it is up any more; the lock is held.
void QuitWhenIdle() {
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace

bool StartSdlSubsystem(Uint32 flags, const std::function<void()>& before,
                       std::string* why) {
  std::lock_guard lock(SubsystemMutex());
  if (before) before();
  if (SDL_InitSubSystem(flags) == 0) return true;
  // Taken before the shutdown, which frees it.
  if (why != nullptr) *why = SDL_GetError();
  QuitWhenIdle();
  return false;
}

void StopSdlSubsystem(Uint32 flags) {
  std::lock_guard lock(SubsystemMutex());
  SDL_QuitSubSystem(flags);
  QuitWhenIdle();
}

}  // namespace zq
