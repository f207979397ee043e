#ifndef ZEMBAQIX_TESTS_WINDOW_XVFB_WINDOW_SCRIPT_H_
#define ZEMBAQIX_TESTS_WINDOW_XVFB_WINDOW_SCRIPT_H_

#include <SDL2/SDL.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "window/font_file.h"
#include "window/window.h"

namespace zq::fixture {

// One key as the window system reports it: the key press and, for keys
// that type something, the text event after it.
struct Press {
  SDL_Keycode sym = SDLK_UNKNOWN;
  SDL_Scancode where = SDL_SCANCODE_UNKNOWN;
  uint16_t mod = KMOD_NONE;
  std::string text;
};

// A letter, digit or space key pressed with `mod`, followed by the text
// `c` (X sends text with Alt held too, none with Ctrl).
inline Press Typed(char c, uint16_t mod = KMOD_NONE) {
  Press p;
  const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  p.sym = static_cast<SDL_Keycode>(lower);
  p.mod = mod;
  if (lower >= 'a' && lower <= 'z') {
    p.where = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (lower - 'a'));
  } else if (lower >= '1' && lower <= '9') {
    p.where = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (lower - '1'));
  } else if (lower == '0') {
    p.where = SDL_SCANCODE_0;
  } else if (lower == ' ') {
    p.where = SDL_SCANCODE_SPACE;
  }
  if (!(mod & KMOD_CTRL)) p.text = std::string(1, c);
  return p;
}

// A key without text (function, cursor, editing keys, Enter, Esc).
inline Press Special(SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
  Press p;
  p.sym = sym;
  p.where = SDL_GetScancodeFromKey(sym);
  p.mod = mod;
  return p;
}

// Puts `press` into SDL's event queue, as the window system would.
inline void PushPress(const Press& press) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.state = SDL_PRESSED;
  down.key.keysym.sym = press.sym;
  down.key.keysym.scancode = press.where;
  down.key.keysym.mod = press.mod;
  SDL_PushEvent(&down);
  if (!press.text.empty()) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strncpy(text.text.text, press.text.c_str(), sizeof text.text.text - 1);
    SDL_PushEvent(&text);
  }
}

// The page as UTF-8 lines.
inline std::string PageText(const Platform& pc) {
  std::string text;
  for (int row = 0; row < kScreenRows; ++row) {
    std::string bytes;
    for (int column = 0; column < kScreenColumns; ++column) {
      bytes += static_cast<char>(pc.Cell(row, column).character);
    }
    text += Cp437ToUtf8(bytes) + "\n";
  }
  return text;
}

// Thrown into the program when the script has been played to its end.
struct ScriptDone {};

// Players at the window's keyboard: whenever the program waits for a key
// (or pauses, for steps that say so), no key is waiting in the buffer and
// the screen shows the next step's text, they press that step's key. A key
// read while the screen shows something else stops the program with an
// error that shows the screen.
class WindowScript {
 public:
  struct Step {
    std::string seen;
    Press press;
    // Runs just before the key is pressed (to look at the screen).
    std::function<void()> before = {};
    // Pressed during a pause too (a loop that polls between pauses).
    bool in_pause = false;
    // Something else that must hold before the key is pressed.
    std::function<bool()> ready = {};
  };

  WindowScript(WindowPlatform& pc, std::vector<Step> steps)
      : pc_(pc), steps_(std::move(steps)) {
    pc_.SetWaitObserver([this](Platform::WaitKind kind) { OnWait(kind); });
  }
  ~WindowScript() { pc_.SetWaitObserver(nullptr); }

  size_t StepsLeft() const { return steps_.size() - next_; }

 private:
  void OnWait(Platform::WaitKind kind) {
    const bool key_read = kind == Platform::WaitKind::kKey;
    const bool pause =
        kind == Platform::WaitKind::kTime || kind == Platform::WaitKind::kPause;
    if (pc_.KeyWaiting()) return;  // the last key is not taken yet
    if (next_ < steps_.size() && pause && !steps_[next_].in_pause) {
      return;
    }
    const std::string screen = PageText(pc_);
    if (next_ == steps_.size()) {
      if (key_read) throw ScriptDone{};
      return;
    }
    const Step& step = steps_[next_];
    if (screen.find(step.seen) != std::string::npos &&
        (!step.ready || step.ready())) {
      if (step.before) step.before();
      PushPress(step.press);
      ++next_;
    } else if (key_read) {
      throw std::runtime_error("step " + std::to_string(next_ + 1) +
                               " waits for \"" + step.seen +
                               "\" but the screen shows:\n" + screen);
    }
  }

  WindowPlatform& pc_;
  std::vector<Step> steps_;
  size_t next_ = 0;
};

// The PC font, read once.
inline const PcFont& TestFont() {
  static const PcFont font = LoadPcFont();
  return font;
}

// A window for a test, with the font read once; square whole-number pixels
// unless `scaling` says otherwise.
inline std::unique_ptr<WindowPlatform> OpenTestWindow(
    PageScaling scaling = PageScaling::kWholePixels) {
  WindowPlatform::Options options;
  options.font = TestFont();
  options.scaling = scaling;
  return WindowPlatform::Start(nullptr, options);
}

}  // namespace zq::fixture

#endif  // ZEMBAQIX_TESTS_WINDOW_XVFB_WINDOW_SCRIPT_H_
