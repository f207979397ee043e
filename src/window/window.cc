#include "window/window.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "pc/frame_pacer.h"
#include "pc/local_time.h"
#include "sdl/subsystems.h"
#include "window/font_file.h"
#include "window/x11_watch.h"

namespace zq {

namespace {

constexpr int64_t kMicrosPerMilli = 1000;
// Room left on the desktop for the window's frame and the panels when the
// window's first size is chosen.
constexpr int kDesktopMarginPixels = 64;
constexpr int kOpenAttempts = 3;
constexpr uint32_t kRetryDelayMillis = 50;

bool HasValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::unique_ptr<WindowPlatform> WindowPlatform::Start(SpeakerDevice* speaker,
                                                      Options options) {
  if (!HasValue("DISPLAY") && !HasValue("WAYLAND_DISPLAY")) {
    throw WindowUnavailable(
        "no window system to open a window on (DISPLAY and WAYLAND_DISPLAY "
        "are not set)");
  }
  PcFont font = options.font ? *options.font : LoadPcFont();
  std::unique_ptr<WindowPlatform> platform(
      new WindowPlatform(speaker, std::move(font), options.scaling));
  platform->Open(options.full_screen);
  return platform;
}

WindowPlatform::WindowPlatform(SpeakerDevice* speaker, PcFont font,
                               PageScaling scaling)
    : speaker_(speaker),
      font_(std::move(font)),
      scaling_(scaling),
      start_micros_(SteadyMicros()) {}

WindowPlatform::~WindowPlatform() { Shutdown(""); }

void WindowPlatform::Open(bool full_screen) {
  // Only a window system will do: SDL would otherwise try drivers that
  // show nothing on a desktop. (SDL_VIDEODRIVER, when set, still wins.)
  // Ctrl+C and termination signals end the program at once, as they
  // would without SDL (the data files are whole at any moment).
  std::string why = "no video driver";
  bool started = false;
  for (const char* driver : {"x11", "wayland"}) {
    if (!HasValue(std::string_view(driver) == "x11" ? "DISPLAY"
                                                    : "WAYLAND_DISPLAY")) {
      continue;
    }
    // The hints go with the start, under the lock the speaker's thread
    // takes for its own start and stop of SDL's audio.
    const auto hints = [driver] {
      SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
      // Full screen on a second display must not vanish when another
      // window takes the focus.
      SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
      // The window's pixels go straight to the window system: without
      // this SDL would load a GL driver for them, with busy threads of its
      // own.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    };
    // Opening the display again soon after this process closed a window
    // fails now and then; another try a moment later succeeds.
    for (int attempt = 0; attempt < kOpenAttempts && !started; ++attempt) {
      if (attempt > 0) SDL_Delay(kRetryDelayMillis);
      started = StartSdlSubsystem(SDL_INIT_VIDEO, hints, &why);
    }
    if (started) break;
  }
  if (!started) throw WindowUnavailable("cannot open a window: " + why);
  // The first window: the board as large as the desktop holds it.
  const int min_width = kPageWidthPixels;
  const int min_height = scaling_ == PageScaling::kFourByThree
                             ? kPageWidthPixels * 3 / 4
                             : kPageHeightPixels;
  PagePlacement first;
  first.width = min_width;
  first.height = min_height;
  SDL_Rect desktop{};
  if (SDL_GetDisplayUsableBounds(0, &desktop) == 0 &&
      desktop.w - kDesktopMarginPixels >= min_width &&
      desktop.h - kDesktopMarginPixels >= min_height) {
    first = PlacePage(desktop.w - kDesktopMarginPixels,
                      desktop.h - kDesktopMarginPixels, scaling_);
  }
  window_ = SDL_CreateWindow("Zembaqix", SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, first.width, first.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // Drawn in software: a text page needs no graphics card, and a GL
  // driver would keep threads of its own busy.
  if (window_ != nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ != nullptr) MakeTexture(1, 1);
  if (texture_ == nullptr) {
    const std::string why = SDL_GetError();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    StopSdlSubsystem(SDL_INIT_VIDEO);
    throw WindowUnavailable("cannot open a window: " + why);
  }
  SDL_SetWindowMinimumSize(window_, min_width, min_height);
  open_ = true;
  // A window destroyed by another client ends the game as a closed one.
  WatchForDestroyedWindow(window_, [this] { EndByClosing(); });
  if (full_screen) SetFullScreen(true);
  SDL_StartTextInput();
  Relayout();
  Refresh();
}

void WindowPlatform::Shutdown(std::string_view report) {
  if (!open_) return;
  open_ = false;
  if (speaker_) {
    speaker_->Set(false, SpeakerDivisor(), stamps_.Stamp(SteadyMicros()));
  }
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  StopWatchingWindow();
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  StopSdlSubsystem(SDL_INIT_VIDEO);
  PrintReport(report);
}

void WindowPlatform::EndByClosing() {
  // As leaving the game ends it, with status 0 and nothing printed: the
  // game in progress is not recorded, and the data files are whole since
  // every one is replaced in one step. The speaker falls silent; the window
  // is left to the window system to take away with the process: the window
  // manager may still be talking to it, and an answer to a window already
  // destroyed would be an error of its own.
  if (speaker_) {
    speaker_->Set(false, SpeakerDivisor(), stamps_.Stamp(SteadyMicros()));
  }
  _exit(0);
}

bool WindowPlatform::MakeTexture(int scale_x, int scale_y) {
  SDL_Texture* texture = SDL_CreateTexture(
      renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
      kPageWidthPixels * scale_x, kPageHeightPixels * scale_y);
  if (texture == nullptr) return false;
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = texture;
  texture_scale_x_ = scale_x;
  texture_scale_y_ = scale_y;
  return true;
}

int64_t WindowPlatform::ClockMicros() { return SteadyMicros() - start_micros_; }

uint32_t WindowPlatform::SecondsSinceMidnight() {
  return LocalSecondsSinceMidnight();
}

void WindowPlatform::SpeakerChanged(bool on, uint16_t divisor) {
  if (speaker_) speaker_->Set(on, divisor, stamps_.Stamp(SteadyMicros()));
}

int WindowPlatform::RunProgram(const std::string& program,
                               const std::vector<std::string>& args) {
  if (const std::optional<int> status = RunInPlace(runner_, program, args)) {
    drawn_valid_ = false;
    return *status;
  }
  // The window has no terminal to lend a program.
  return -1;
}

void WindowPlatform::SetFullScreen(bool on) {
  if (!open_) return;
  // Full screen as the window manager gives it, over the desktop at its own
  // resolution.
  if (SDL_SetWindowFullscreen(window_,
                              on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    return;
  }
  full_screen_ = on;
  // No mouse pointer over the game on a big screen.
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
  Relayout();
}

void WindowPlatform::ResizeWindow(int width, int height) {
  if (open_) SDL_SetWindowSize(window_, width, height);
}

void WindowPlatform::Relayout() {
  SDL_GetRendererOutputSize(renderer_, &output_width_, &output_height_);
  placement_ = PlacePage(output_width_, output_height_, scaling_);
  // The page is enlarged by whole numbers into the texture (crisp), and the
  // texture smoothly to the board's size; when there is no room for the
  // larger texture, the one there is serves.
  if ((placement_.scale_x != texture_scale_x_ ||
       placement_.scale_y != texture_scale_y_) &&
      !MakeTexture(placement_.scale_x, placement_.scale_y)) {
    placement_.scale_x = texture_scale_x_;
    placement_.scale_y = texture_scale_y_;
  }
  SDL_SetTextureScaleMode(texture_, placement_.Smoothed()
                                        ? SDL_ScaleModeLinear
                                        : SDL_ScaleModeNearest);
  drawn_valid_ = false;
}

CursorLook WindowPlatform::Cursor() const {
  return CursorLook{CursorVisible(), CursorRow(), CursorColumn(),
                    CursorIsUnderline()};
}

bool WindowPlatform::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      EndByClosing();
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          EndByClosing();
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          Relayout();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          drawn_valid_ = false;
          break;
        default:
          break;
      }
      return false;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) &&
          (key.mod & KMOD_ALT)) {
        if (!event.key.repeat) SetFullScreen(!full_screen_);
        keys_.KeyDown(key);  // its text, if any, is not a key either
        return false;
      }
      const std::optional<KeyStroke> stroke = keys_.KeyDown(key);
      if (!stroke) return false;
      PushKey(*stroke);
      return true;
    }
    case SDL_TEXTINPUT: {
      const std::vector<KeyStroke> strokes = keys_.Text(event.text.text);
      for (const KeyStroke& stroke : strokes) PushKey(stroke);
      return !strokes.empty();
    }
    default:
      return false;
  }
}

bool WindowPlatform::TakeEvents() {
  bool got_key = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) got_key = Handle(event) || got_key;
  return got_key;
}

void WindowPlatform::Draw(bool blink_visible) {
  const CursorLook cursor = Cursor();
  DrawPage(Page(), font_, cursor, blink_visible, pixels_);
  const std::vector<uint32_t>* texture_pixels = &pixels_;
  if (texture_scale_x_ > 1 || texture_scale_y_ > 1) {
    EnlargePage(pixels_, texture_scale_x_, texture_scale_y_, enlarged_pixels_);
    texture_pixels = &enlarged_pixels_;
  }
  SDL_UpdateTexture(
      texture_, nullptr, texture_pixels->data(),
      kPageWidthPixels * texture_scale_x_ * static_cast<int>(sizeof(uint32_t)));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  const SDL_Rect target{placement_.x, placement_.y, placement_.width,
                        placement_.height};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  drawn_page_ = Page();
  drawn_cursor_ = cursor;
  drawn_blink_ = blink_visible;
  drawn_valid_ = true;
  frame_owed_ = false;
  last_frame_micros_ = ClockMicros();
  ++frames_drawn_;
}

void WindowPlatform::Refresh() {
  if (!open_) return;
  const int64_t now = ClockMicros();
  const CursorLook cursor = Cursor();
  const bool blink = BlinkVisibleAt(now);
  const bool changed = !drawn_valid_ || Page() != drawn_page_ ||
                       cursor != drawn_cursor_ ||
                       (blink != drawn_blink_ && PageBlinks(Page(), cursor));
  if (!changed) {
    frame_owed_ = false;
    return;
  }
  if (frames_drawn_ > 0 &&
      now - last_frame_micros_ < FramePacer::kFrameMicros) {
    frame_owed_ = true;
    return;
  }
  Draw(blink);
  SDL_RenderPresent(renderer_);
}

std::optional<int64_t> WindowPlatform::NextWake() const {
  std::optional<int64_t> wake;
  if (frame_owed_) wake = last_frame_micros_ + FramePacer::kFrameMicros;
  if (PageBlinks(Page(), Cursor())) {
    const int64_t now = SteadyMicros() - start_micros_;
    const int64_t flip = (now / kBlinkFlipMicros + 1) * kBlinkFlipMicros;
    wake = wake ? std::min(*wake, flip) : flip;
  }
  return wake;
}

void WindowPlatform::Block(WaitKind kind, int64_t deadline_micros) {
  if (!open_) throw std::logic_error("the window has been closed");
  bool observer_called = false;
  for (;;) {
    if (TakeEvents() &&
        (kind == WaitKind::kKey || kind == WaitKind::kKeyOrTick)) {
      stamps_.WaitCutShort();
      return;
    }
    if (kind != WaitKind::kKey && ClockMicros() >= deadline_micros) {
      // A speaker change right after this counts from the deadline.
      stamps_.WaitEnded(start_micros_ + deadline_micros);
      return;
    }
    Refresh();
    if (!observer_called) {
      observer_called = true;
      // The observer may have typed: look for its keys first.
      if (NoteWait(kind)) continue;
    }
    std::optional<int64_t> wake = NextWake();
    if (kind != WaitKind::kKey) {
      wake = wake ? std::min(*wake, deadline_micros) : deadline_micros;
    }
    SDL_Event event;
    int got = 0;
    if (wake) {
      // Rounded up: waking a little late is better than waking early and
      // going round again.
      const int64_t micros = std::max<int64_t>(0, *wake - ClockMicros());
      const int64_t millis = std::min<int64_t>(
          INT_MAX, (micros + kMicrosPerMilli - 1) / kMicrosPerMilli);
      got = SDL_WaitEventTimeout(&event, static_cast<int>(millis));
    } else {
      got = SDL_WaitEvent(&event);
    }
    if (got && Handle(event) && kind != WaitKind::kTime) return;
  }
}

void WindowPlatform::Poll() {
  if (!open_) return;
  TakeEvents();
  Refresh();
}

WindowPlatform::Picture WindowPlatform::Screenshot(bool blink_visible) {
  Picture picture;
  if (!open_) return picture;
  Draw(blink_visible);
  picture.width = output_width_;
  picture.height = output_height_;
  picture.pixels.resize(size_t{static_cast<size_t>(output_width_)} *
                        output_height_);
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                       picture.pixels.data(),
                       output_width_ * static_cast<int>(sizeof(uint32_t)));
  for (uint32_t& pixel : picture.pixels) pixel |= 0xFF000000;
  SDL_RenderPresent(renderer_);
  return picture;
}

}  // namespace zq
