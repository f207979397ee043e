#ifndef ZEMBAQIX_WINDOW_WINDOW_H_
#define ZEMBAQIX_WINDOW_WINDOW_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pc/platform.h"
#include "pc/program_runner.h"
#include "pc/speaker_device.h"
#include "window/keys.h"
#include "window/pc_font.h"
#include "window/raster.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace zq {

// The window cannot be opened: no window system, or SDL failed.
class WindowUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The environment variable that opens the window full screen (any value
// but "" or "0").
inline constexpr const char* kFullScreenVariable = "ZEMBAQIX_FULLSCREEN";
// The environment variable that keeps square whole-number pixels (value
// "whole") instead of the 4:3 board that fills the window.
inline constexpr const char* kScaleVariable = "ZEMBAQIX_SCALE";
inline constexpr const char* kWholePixelsValue = "whole";

// The front end that plays in a window of its own (SDL2 video): the page
// drawn in the PC's 8 x 16 font and 16 colours, filling the window in the
// 4:3 shape of the old monitors (or by whole numbers, on request) and
// centred on black, with blinking cells and cursor; keys from the
// window's key events with their real Shift, Ctrl, Alt and Caps Lock
// state; a monotonic clock that never stops; the speaker through a
// SpeakerDevice. Alt+Enter switches between a window and full screen.
//
// While the program waits it sleeps in SDL's event wait until a key, its
// deadline, the next blink flip (when something blinks) or the next frame
// it owes; it draws only when the page, the cursor, the blink phase or the
// window changed, at most 60 times a second. Closing the window ends the
// program at once with status 0, as leaving the game does, recording
// nothing of the game in progress.
class WindowPlatform : public Platform {
 public:
  struct Options {
    bool full_screen = false;
    PageScaling scaling = PageScaling::kFourByThree;
    // The font; nothing: read the console fonts where Debian installs them.
    std::optional<PcFont> font;
  };

  // Opens the window. `speaker` (may be null: silence) must outlive the
  // platform. Throws WindowUnavailable (no display) or FontError.
  static std::unique_ptr<WindowPlatform> Start(SpeakerDevice* speaker,
                                               Options options);
  ~WindowPlatform() override;

  // Closes the window and silences the speaker, then prints `report`
  // (when not empty) on standard error; later calls do nothing.
  void Shutdown(std::string_view report) override;

  bool MonochromeDisplay() const override { return false; }
  uint32_t SecondsSinceMidnight() override;
  // Runs what the program runner set with SetProgramRunner takes on (the
  // manual, shown in the window); the window has no terminal to lend any
  // other program. Returns the exit status, or -1.
  int RunProgram(const std::string& program,
                 const std::vector<std::string>& args) override;

  void SetProgramRunner(ProgramRunner runner) { runner_ = std::move(runner); }

  // Asks the window system for a window of `width` x `height` pixels.
  void ResizeWindow(int width, int height);

  // Draws the page now in blink phase `blink_visible`, reads the window's
  // pixels back (0xFFRRGGBB, row by row) and shows the frame.
  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
  };
  Picture Screenshot(bool blink_visible);

  bool FullScreen() const { return full_screen_; }
  void SetFullScreen(bool on);
  // Where the page sits in the window now.
  PagePlacement Placement() const { return placement_; }
  // How many frames have been drawn.
  int64_t FramesDrawn() const { return frames_drawn_; }
  // Whether blinking things show at `micros` of the window's clock (they
  // flip every kBlinkFlipMicros).
  static constexpr int64_t kBlinkFlipMicros = 250000;
  static bool BlinkVisibleAt(int64_t micros) {
    return (micros / kBlinkFlipMicros) % 2 == 0;
  }

 protected:
  int64_t ClockMicros() override;
  void Block(WaitKind kind, int64_t deadline_micros) override;
  void Poll() override;
  void SpeakerChanged(bool on, uint16_t divisor) override;

 private:
  WindowPlatform(SpeakerDevice* speaker, PcFont font, PageScaling scaling);
  void Open(bool full_screen);
  // Handles one event; true when it put a key in the buffer.
  bool Handle(const SDL_Event& event);
  // Takes every pending event; true when a key arrived.
  bool TakeEvents();
  CursorLook Cursor() const;
  // Draws a frame when something changed and the frame rate allows.
  void Refresh();
  void Draw(bool blink_visible);
  void Relayout();
  // The next time a wait must end to blink or to draw a frame it owes.
  std::optional<int64_t> NextWake() const;
  [[noreturn]] void EndByClosing();
  // Makes the texture the page is enlarged into, `scale_x` x `scale_y`
  // times the page; false (the old one kept) when it cannot.
  bool MakeTexture(int scale_x, int scale_y);

  SpeakerDevice* speaker_;
  SpeakerStamps stamps_;
  PcFont font_;
  WindowKeys keys_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool open_ = false;
  bool full_screen_ = false;
  PageScaling scaling_;
  // The texture's size: the page enlarged by whole numbers.
  int texture_scale_x_ = 1;
  int texture_scale_y_ = 1;
  int64_t start_micros_ = 0;
  PagePlacement placement_;
  int output_width_ = 0;
  int output_height_ = 0;

  std::vector<uint32_t> pixels_;
  std::vector<uint32_t> enlarged_pixels_;
  VideoPage drawn_page_{};
  CursorLook drawn_cursor_;
  bool drawn_blink_ = true;
  bool drawn_valid_ = false;
  int64_t last_frame_micros_ = 0;
  bool frame_owed_ = false;
  int64_t frames_drawn_ = 0;

  ProgramRunner runner_;
};

}  // namespace zq

#endif  // ZEMBAQIX_WINDOW_WINDOW_H_
