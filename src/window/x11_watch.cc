#include "window/x11_watch.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <utility>

namespace zq {

namespace {

// What the watch needs inside Xlib's error handler, which takes no
// argument of its own: the watched window, what to do when it is gone,
// and the handler to hand every other error to.
::Window g_window = 0;
std::function<void()> g_on_gone;
XErrorHandler g_previous = nullptr;
bool g_watching = false;

int OnXError(Display* display, XErrorEvent* error) {
  const bool on_window = g_window != 0 && error->resourceid == g_window;
  if (on_window &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    g_on_gone();
  }
  return g_previous != nullptr ? g_previous(display, error) : 0;
}

}  // namespace

void WatchForDestroyedWindow(SDL_Window* window,
                             std::function<void()> on_gone) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11)
    return;
  g_window = info.info.x11.window;
  g_on_gone = std::move(on_gone);
  g_previous = XSetErrorHandler(&OnXError);
  g_watching = true;
}

void StopWatchingWindow() {
  if (!g_watching) return;
  XSetErrorHandler(g_previous);
  g_window = 0;
  g_on_gone = nullptr;
  g_previous = nullptr;
  g_watching = false;
}

}  // namespace zq
