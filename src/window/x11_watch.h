#ifndef ZEMBAQIX_WINDOW_X11_WATCH_H_
#define ZEMBAQIX_WINDOW_X11_WATCH_H_

#include <SDL2/SDL.h>

#include <functional>

namespace zq {

// Another client of the X server may destroy the window (a window killer,
// a broken window manager). The next request on it then fails with
// BadWindow or BadDrawable, and Xlib's own error handler would print the
// error and exit with status 1. While watched, such an error on `window`
// calls `on_gone` (which must not return) instead, so the program ends as
// when the window is closed; every other error goes to the handler that
// was there. Does nothing on another window system. One window at a time.
void WatchForDestroyedWindow(SDL_Window* window, std::function<void()> on_gone);

// Ends the watch and puts the earlier handler back; call before the video
// subsystem stops.
void StopWatchingWindow();

}  // namespace zq

#endif  // ZEMBAQIX_WINDOW_X11_WATCH_H_
