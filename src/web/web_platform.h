#ifndef ZEMBAQIX_WEB_WEB_PLATFORM_H_
#define ZEMBAQIX_WEB_WEB_PLATFORM_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/platform.h"
#include "pc/program_runner.h"
#include "pc/speaker_device.h"
#include "web/web_keys.h"

namespace zq {

// The front end that plays in a web page (emscripten): the page drawn on a
// canvas in the window's PC font, keys from the page's key events, the
// speaker through Web Audio, a clock that stands still while the page is
// hidden. The page's script (page_library.js and the page itself) does the
// browser's side.
//
// A wait is one awaited promise (the program is built with ASYNCIFY): it
// ends on a key, on its deadline, or when the page is shown again; a wait
// for a key alone sets no timer. Only cells that changed are drawn; the
// page blinks blinking cells and the cursor by itself.
class WebPlatform : public Platform {
 public:
  WebPlatform();
  ~WebPlatform() override;

  bool MonochromeDisplay() const override { return false; }
  uint32_t SecondsSinceMidnight() override;
  // Runs what the program runner takes on (the manual, in the page); any
  // other program cannot start in a page: -1.
  int RunProgram(const std::string& program,
                 const std::vector<std::string>& args) override;
  void SetProgramRunner(ProgramRunner runner) { runner_ = std::move(runner); }

  // A key event of the page; true when it is a keystroke of the game (the
  // page then keeps it from the browser).
  bool KeyEvent(std::string_view code, std::string_view key,
                const KeyModifiers& modifiers, bool caps_lock);
  // Text typed without key codes (a phone's keyboard): each character that
  // code page 437 has, as a key.
  void TextEvent(std::string_view utf8);

  // Silences the speaker and keeps in the browser what is still to be
  // saved. The page stays, and a later game plays on the same platform;
  // the page's program shows `report` beside its offer of another game.
  void Shutdown(std::string_view report) override;

 protected:
  int64_t ClockMicros() override;
  void Block(WaitKind kind, int64_t deadline_micros) override;
  void Poll() override;
  void SpeakerChanged(bool on, uint16_t divisor) override;

 private:
  // Hands the page and the cursor to the page's script when they changed.
  void Refresh();

  VideoPage drawn_page_{};
  bool drawn_valid_ = false;
  int drawn_cursor_[4] = {};
  uint64_t keys_arrived_ = 0;
  SpeakerStamps stamps_;
  ProgramRunner runner_;
};

}  // namespace zq

#endif  // ZEMBAQIX_WEB_WEB_PLATFORM_H_
