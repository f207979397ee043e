#include "window/window.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "audio/sdl/sdl_speaker.h"
#include "game/context.h"
#include "game/startup.h"
#include "screen/image.h"
#include "testing/headless.h"
#include "tests/bank/bank_fixture.h"
#include "tests/bank/scratch_dir.h"
#include "tests/support/scoped_env.h"
#include "tests/window/xvfb/window_script.h"
#include "tools/render-turn/turn_scene.h"

// Last: its macros (None, Status, Bool) would clash with names above.
#include <X11/Xlib.h>

namespace zq {
namespace {

using fixture::OpenTestWindow;
using fixture::Press;
using fixture::PushPress;
using fixture::Special;
using fixture::TestFont;
using fixture::Typed;

// The 16 colours a PC's display shows, as 0xRRGGBB.
constexpr uint32_t kColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA,
                                   0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Waits (in the window's own waits, which take in its events) until
// `done` holds or two seconds have gone.
bool Settle(WindowPlatform& pc, const std::function<bool()>& done) {
  for (int i = 0; i < 100 && !done(); ++i) pc.Sleep(20000);
  return done();
}

// The window as it should look: `page` drawn with the font, each font
// pixel a `scale` x `scale` square, the page at (x, y), black around it.
std::vector<uint32_t> Expected(const VideoPage& page, bool blink_visible,
                               int width, int height, int scale, int x0,
                               int y0) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t colour = 0;
      const int px = (x - x0) / scale;
      const int py = (y - y0) / scale;
      if (x >= x0 && y >= y0 && px < 640 && py < 400) {
        const VideoCell cell = page[(py / 16) * 80 + px / 8];
        const bool lit =
            TestFont().glyphs[cell.character][py % 16] & (0x80 >> (px % 8));
        const bool hidden = (cell.attribute & 0x80) && !blink_visible;
        colour = kColours[lit && !hidden ? cell.attribute & 15
                                         : (cell.attribute >> 4) & 7];
      }
      pixels[static_cast<size_t>(y) * width + x] = 0xFF000000 | colour;
    }
  }
  return pixels;
}

// Copies a file of the default data into the current directory.
void CopyDataFile(const std::string& name) {
  std::filesystem::copy_file(std::filesystem::path(ZQ_DATA_DIR) / name, name);
}

// The opening screen as the game draws it on the headless front end.
VideoPage HeadlessOpeningScreen() {
  fixture::ScratchDir dir;
  for (const char* name :
       {"ZEMBAQIX.ANS", "ZEMBAQIX.QUE", "ZEMBAQIX.OPN", "ZEMBAQIX.SCR"}) {
    CopyDataFile(name);
  }
  HeadlessPlatform pc;
  Context ctx(pc);
  try {
    StartProgram(ctx, "");
  } catch (const HeadlessStall&) {
    // It waits at the opening screen for a key that never comes.
  }
  EXPECT_NE(pc.Dump().find("Press any key"), std::string::npos) << pc.Dump();
  return pc.Page();
}

// A turn on the playing backdrop with the countdown under way, as the
// game's screen services draw it headless, and the bottom line's message
// blinking as the shuffle message does.
VideoPage HeadlessTurnWithBlinking() {
  HeadlessPlatform pc;
  ScreenImage backdrop;
  LoadScreenImage(std::string(ZQ_DATA_DIR) + "/ZEMBAQIX.SCR", backdrop);
  TurnScene scene;
  scene.player_names = {"ANN", "BOB"};
  scene.scores = {250, 0};
  scene.current_player = 2;
  scene.record_number = 7;
  scene.question = fixture::NumberedRecord(7);
  scene.steps_passed = 8;
  DrawTurn(pc, backdrop, scene, TurnStage::kCountdown);
  const std::string message = "Shuffling questions";
  for (size_t i = 0; i < message.size(); ++i) {
    pc.SetCell(24, 30 + static_cast<int>(i),
               {static_cast<uint8_t>(message[i]), 0x8F});
  }
  return pc.Page();
}

TEST(WindowTest, ScreenshotsAreTheHeadlessPageDrawnInTheFont) {
  const VideoPage opening = HeadlessOpeningScreen();
  const VideoPage turn = HeadlessTurnWithBlinking();
  struct Case {
    const char* name;
    const VideoPage* page;
    bool blink_visible;
    bool full_screen;
    int width, height;  // of the window (when not full screen)
    int scale, x, y;    // where the page must be
  };
  const Case cases[] = {
      {"opening", &opening, true, false, 1400, 900, 2, 60, 50},
      {"turn, blink on", &turn, true, false, 1400, 900, 2, 60, 50},
      {"turn, blink off", &turn, false, false, 1400, 900, 2, 60, 50},
      {"turn, full screen", &turn, false, true, 0, 0, 1, 192, 184},
      {"opening, small", &opening, true, false, 700, 450, 1, 30, 25},
  };
  std::unique_ptr<WindowPlatform> pc = OpenTestWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < kScreenCells; ++i) pc->SetCellAt(i, (*c.page)[i]);
    pc->SetCursorVisible(false);
    if (c.full_screen) {
      pc->SetFullScreen(true);
      ASSERT_TRUE(Settle(*pc, [&] { return pc->Placement().x == c.x; }));
    } else {
      pc->SetFullScreen(false);
      pc->ResizeWindow(c.width, c.height);
      const PagePlacement expected{c.x,           c.y,     640 * c.scale,
                                   400 * c.scale, c.scale, c.scale};
      ASSERT_TRUE(Settle(*pc, [&] { return pc->Placement() == expected; }))
          << pc->Placement().scale_x << " " << pc->Placement().x;
    }
    const WindowPlatform::Picture shot = pc->Screenshot(c.blink_visible);
    const int width = c.full_screen ? 1024 : c.width;
    const int height = c.full_screen ? 768 : c.height;
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    const std::vector<uint32_t> expected =
        Expected(*c.page, c.blink_visible, width, height, c.scale, c.x, c.y);
    size_t differing = 0;
    size_t first = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      if (shot.pixels[i] != expected[i] && differing++ == 0) first = i;
    }
    EXPECT_EQ(differing, 0u)
        << "first at x " << first % width << " y " << first / width << ": "
        << std::hex << shot.pixels[first] << " instead of " << expected[first];
    // The turn's blinking message really differs between the phases; the
    // opening screen has nothing that blinks.
    EXPECT_EQ(pc->Screenshot(!c.blink_visible).pixels != shot.pixels,
              c.page == &turn);
  }
}

// The screen of the virtual X server the test runs on.
SDL_Rect ScreenBounds() {
  SDL_Rect bounds{};
  SDL_GetDisplayBounds(0, &bounds);
  return bounds;
}

// Full screen, and in a window resized to the screen's size, the board
// fills the screen's height in a 4:3 shape, and its glyph edges stay sharp:
// between a glyph's colour and its background there is never more than one
// pixel of blended colour, across or down. Run at 1024 x 768, 1366 x 768
// and 1920 x 1080.
TEST(WindowFullScreenTest, TheBoardFillsTheHeightAtFourByThreeAndStaysSharp) {
  std::unique_ptr<WindowPlatform> pc =
      OpenTestWindow(PageScaling::kFourByThree);
  const SDL_Rect screen = ScreenBounds();
  SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h));
  // White letters on blue over the whole page: every cell has edges.
  const std::string text = "Zembaqix trivia 1234 ABCD ";
  for (int i = 0; i < kScreenCells; ++i) {
    pc->SetCellAt(i, {static_cast<uint8_t>(text[i % text.size()]), 0x1F});
  }
  pc->SetCursorVisible(false);
  constexpr uint32_t kBlue = 0xFF0000AA;
  constexpr uint32_t kWhite = 0xFFFFFFFF;
  for (const bool full_screen : {true, false}) {
    SCOPED_TRACE(full_screen ? "full screen" : "window resized to the screen");
    pc->SetFullScreen(full_screen);
    if (!full_screen) pc->ResizeWindow(screen.w, screen.h);
    ASSERT_TRUE(Settle(*pc,
                       [&] {
                         return pc->Placement().height == screen.h ||
                                pc->Placement().width == screen.w;
                       }))
        << pc->Placement().width << "x" << pc->Placement().height;
    const WindowPlatform::Picture shot = pc->Screenshot(true);
    // Where the board is: the rows and columns that are not black.
    int left = shot.width, right = -1, top = shot.height, bottom = -1;
    for (int y = 0; y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        if (shot.pixels[size_t{1} * y * shot.width + x] == 0xFF000000) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    const int board_width = right - left + 1;
    const int board_height = bottom - top + 1;
    EXPECT_GE(board_height, screen.h * 95 / 100);
    EXPECT_NEAR(board_width * 3.0 / (board_height * 4.0), 1.0, 0.01)
        << board_width << "x" << board_height;
    EXPECT_NEAR(left, shot.width - 1 - right, 1);  // centred
    // Pixels that are neither the glyphs' white nor the background's blue
    // are blends. Going across (and down) the board, a change from blue to
    // white or back is sharp when at most one blend lies between them; only
    // where two edges meet at a corner may there be more.
    auto at = [&](int x, int y) {
      return shot.pixels[size_t{1} * y * shot.width + x];
    };
    size_t white = 0, blends = 0;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        white += at(x, y) == kWhite;
        blends += at(x, y) != kWhite && at(x, y) != kBlue;
      }
    }
    size_t sharp = 0, soft = 0;
    auto scan = [&](int lines, int length, auto pixel) {
      for (int line = 0; line < lines; ++line) {
        uint32_t last_pure = 0;
        int blended = 0;
        for (int i = 0; i < length; ++i) {
          const uint32_t p = pixel(line, i);
          if (p != kWhite && p != kBlue) {
            ++blended;
            continue;
          }
          if (last_pure != 0 && last_pure != p) ++(blended <= 1 ? sharp : soft);
          last_pure = p;
          blended = 0;
        }
      }
    };
    scan(board_height, board_width,
         [&](int line, int i) { return at(left + i, top + line); });
    scan(board_width, board_height,
         [&](int line, int i) { return at(left + line, top + i); });
    EXPECT_GE(sharp, (sharp + soft) * 8 / 10)
        << sharp << " sharp edges, " << soft << " soft";
    // The letters are there: white covers about as much of the board as
    // the font's lit pixels cover of the page.
    size_t lit = 0;
    for (int i = 0; i < kScreenCells; ++i) {
      for (uint8_t bits :
           TestFont().glyphs[static_cast<uint8_t>(text[i % text.size()])])
        lit += static_cast<size_t>(__builtin_popcount(bits));
    }
    const double page_share = lit / (640.0 * 400.0);
    const double board_share =
        (white + blends / 2.0) / (double(board_width) * board_height);
    EXPECT_NEAR(board_share, page_share, page_share * 0.1);
  }
}

TEST(WindowTest, KeyEventsArriveAsPcKeystrokes) {
  struct Case {
    const char* name;
    Press press;
    std::vector<KeyStroke> expected;
  };
  const Press e_acute{0xE9, SDL_SCANCODE_2, KMOD_NONE, "é"};
  const Case cases[] = {
      {"F1", Special(SDLK_F1), {ExtendedKey(59)}},
      {"Shift+F1", Special(SDLK_F1, KMOD_LSHIFT), {ExtendedKey(84)}},
      {"Ctrl+F1", Special(SDLK_F1, KMOD_LCTRL), {ExtendedKey(94)}},
      {"Alt+F10", Special(SDLK_F10, KMOD_LALT), {ExtendedKey(113)}},
      {"F12", Special(SDLK_F12), {ExtendedKey(134)}},
      {"Alt+N", Typed('n', KMOD_LALT), {ExtendedKey(49)}},
      {"right Alt+N", Typed('n', KMOD_RALT), {ExtendedKey(49)}},
      {"Alt+1", Typed('1', KMOD_LALT), {ExtendedKey(120)}},
      {"Ctrl+Left", Special(SDLK_LEFT, KMOD_LCTRL), {ExtendedKey(115)}},
      {"Ctrl+End", Special(SDLK_END, KMOD_RCTRL), {ExtendedKey(117)}},
      {"Home", Special(SDLK_HOME), {ExtendedKey(71)}},
      {"Shift+Home", Special(SDLK_HOME, KMOD_LSHIFT), {ExtendedKey(71)}},
      {"Delete", Special(SDLK_DELETE), {ExtendedKey(83)}},
      {"Page Down", Special(SDLK_PAGEDOWN), {ExtendedKey(81)}},
      {"Enter", Special(SDLK_RETURN), {stroke::kEnter}},
      {"keypad Enter", Special(SDLK_KP_ENTER), {stroke::kEnter}},
      {"Esc", Special(SDLK_ESCAPE), {stroke::kEsc}},
      {"Backspace", Special(SDLK_BACKSPACE), {stroke::kBackspace}},
      {"Tab", Special(SDLK_TAB), {stroke::kTab}},
      {"Shift+Tab", Special(SDLK_TAB, KMOD_LSHIFT), {ExtendedKey(15)}},
      {"keypad 7, Num Lock", Special(SDLK_KP_7, KMOD_NUM), {{'7', 71}}},
      {"keypad 7", Special(SDLK_KP_7), {ExtendedKey(71)}},
      {"keypad minus", Special(SDLK_KP_MINUS), {{'-', 74}}},
      {"é", e_acute, {{130, 3}}},
      {"a", Typed('a'), {{'a', 30}}},
      {"Shift+a", Typed('A', KMOD_LSHIFT), {{'A', 30}}},
      {"a, Caps Lock", Typed('A', KMOD_CAPS), {{'A', 30}}},
      {"Shift+a, Caps Lock", Typed('a', KMOD_CAPS | KMOD_RSHIFT), {{'a', 30}}},
      {"Ctrl+a", Typed('a', KMOD_LCTRL), {{1, 30}}},
      {"digit", Typed('5'), {{'5', 6}}},
      {"space", Typed(' '), {stroke::kSpace}},
      {"Caps Lock itself", Special(SDLK_CAPSLOCK), {}},
      {"Shift itself", Special(SDLK_LSHIFT, KMOD_LSHIFT), {}},
  };
  std::unique_ptr<WindowPlatform> pc = OpenTestWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PushPress(c.press);
    // Another key after it: its text must not be taken for this key's.
    PushPress(Special(SDLK_F2));
    std::vector<KeyStroke> got;
    while (const std::optional<KeyStroke> key = pc->TakeKey()) {
      got.push_back(*key);
    }
    std::vector<KeyStroke> expected = c.expected;
    expected.push_back(ExtendedKey(60));
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(int{got[i].character}, int{expected[i].character}) << i;
      EXPECT_EQ(int{got[i].scan_code}, int{expected[i].scan_code}) << i;
    }
  }
}

TEST(WindowTest, TextWithoutAKeyPressTakesNoEarlierKeysScanCode) {
  // Input methods and key senders type some letters as text alone; the
  // letter before it must not lend it its scan code.
  std::unique_ptr<WindowPlatform> pc = OpenTestWindow();
  PushPress(Typed('o'));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "ë");
  SDL_PushEvent(&text);
  const std::optional<KeyStroke> first = pc->TakeKey();
  const std::optional<KeyStroke> second = pc->TakeKey();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, (KeyStroke{'o', 24}));
  EXPECT_EQ(*second, (KeyStroke{137, 0}));
}

TEST(WindowTest, ForcedCapsLockGivesCapitalsAsInTheTerminal) {
  std::unique_ptr<WindowPlatform> pc = OpenTestWindow();
  pc->SetCapsLock(true);
  for (const Press& press : {Typed('a'), Typed('A', KMOD_LSHIFT)}) {
    PushPress(press);
    const std::optional<KeyStroke> key = pc->TakeKey();
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->character, 'A');
  }
}

TEST(WindowTest, AltEnterSwitchesFullScreenAndTypesNothing) {
  std::unique_ptr<WindowPlatform> pc =
      OpenTestWindow(PageScaling::kFourByThree);
  EXPECT_FALSE(pc->FullScreen());
  PushPress(Special(SDLK_RETURN, KMOD_LALT));
  EXPECT_FALSE(pc->KeyWaiting());
  EXPECT_TRUE(pc->FullScreen());
  EXPECT_TRUE(Settle(*pc, [&] { return pc->Placement().height == 768; }));
  PushPress(Special(SDLK_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(pc->KeyWaiting());
  EXPECT_FALSE(pc->FullScreen());
}

TEST(WindowTest, DrawsOnlyWhatChangedAtMostSixtyTimesASecond) {
  std::unique_ptr<WindowPlatform> pc = OpenTestWindow();
  pc->SetCursorVisible(false);
  pc->Sleep(100000);
  // Nothing changes, nothing blinks: no frame in a second.
  int64_t before = pc->FramesDrawn();
  pc->Sleep(1000000);
  EXPECT_EQ(pc->FramesDrawn(), before);
  // A blinking cell: a frame at each flip, four a second.
  pc->SetCell(0, 0, {'B', 0x8F});
  pc->Sleep(20000);
  before = pc->FramesDrawn();
  pc->Sleep(1000000);
  EXPECT_GE(pc->FramesDrawn() - before, 3);
  EXPECT_LE(pc->FramesDrawn() - before, 5);
  pc->SetCell(0, 0, {'B', 0x0F});
  // So does a visible cursor.
  pc->SetCursorVisible(true);
  pc->Sleep(20000);
  before = pc->FramesDrawn();
  pc->Sleep(1000000);
  EXPECT_GE(pc->FramesDrawn() - before, 3);
  EXPECT_LE(pc->FramesDrawn() - before, 5);
  pc->SetCursorVisible(false);
  // A page that changes at every poll is drawn at most once a 60th of a
  // second, and the last change is drawn all the same.
  pc->Sleep(20000);
  before = pc->FramesDrawn();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 200; ++i) {
    pc->SetCell(1, 0, {static_cast<uint8_t>('0' + i % 10), 0x07});
    pc->KeyWaiting();  // a poll
  }
  const int64_t elapsed_micros =
      std::chrono::duration_cast<std::chrono::microseconds>(
          std::chrono::steady_clock::now() - start)
          .count();
  EXPECT_LE(pc->FramesDrawn() - before, 1 + elapsed_micros * 60 / 1000000)
      << elapsed_micros << " µs";
  const int64_t after_polls = pc->FramesDrawn();
  pc->Sleep(50000);
  EXPECT_EQ(pc->FramesDrawn(), after_polls + 1);
}

// The window starts and stops SDL's video on this thread while the
// speaker starts and stops SDL's audio on its own: again and again, in
// either order and at slightly different moments, every window opens,
// every sound finds its device, and nothing of SDL is raced (the
// sanitizers watch the memory).
TEST(WindowTest, WindowAndSoundStartAndStopTogetherManyTimes) {
  constexpr int kRounds = 40;
  constexpr uint16_t kDivisor = 1193;  // about 1000 Hz
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // A device that closes at once after the sound, so that its stop
    // meets the window's.
    std::unique_ptr<SdlSpeaker> speaker = OpenSdlSpeaker(round % 3 * 1000);
    const bool sound_first = round % 2 == 0;
    if (sound_first) speaker->Set(true, kDivisor, SteadyMicros());
    WindowPlatform::Options options;
    options.font = fixture::TestFont();
    std::unique_ptr<WindowPlatform> pc;
    ASSERT_NO_THROW(pc = WindowPlatform::Start(speaker.get(), options));
    if (!sound_first) speaker->Set(true, kDivisor, SteadyMicros());
    std::this_thread::sleep_for(std::chrono::microseconds(round % 5 * 500));
    speaker->Set(false, kDivisor, SteadyMicros());
    pc->Shutdown("");
    pc.reset();
    EXPECT_FALSE(speaker->Unavailable());
    speaker.reset();
  }
}

// The top-level window named `name` on `display`, or 0.
::Window FindWindowNamed(Display* display, const char* name) {
  ::Window root = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  ::Window found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children,
                 &count) == 0)
    return 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    char* title = nullptr;
    if (XFetchName(display, children[i], &title) != 0 && title != nullptr) {
      if (std::strcmp(title, name) == 0) found = children[i];
      XFree(title);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Another client destroys the game's window: the game ends as when its
// window is closed (status 0, nothing printed, nothing more written),
// without Xlib's error report and its exit status 1.
TEST(WindowTest, AWindowDestroyedByAnotherClientEndsTheGameAsClosing) {
  fixture::ScratchDir dir;
  for (const char* name :
       {"ZEMBAQIX.ANS", "ZEMBAQIX.QUE", "ZEMBAQIX.OPN", "ZEMBAQIX.SCR"}) {
    std::filesystem::copy_file(std::filesystem::path(ZQ_DATA_DIR) / name, name);
  }
  const pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    if (std::freopen("stderr.txt", "w", stderr) == nullptr) _exit(126);
    execl(ZQ_WINDOW_PROGRAM, ZQ_WINDOW_PROGRAM, "NOSOUND",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  ::Window window = 0;
  for (int i = 0; i < 200 && window == 0; ++i) {
    window = FindWindowNamed(display, "Zembaqix");
    if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ASSERT_NE(window, 0u);
  // Its first frames are drawn; then the window goes.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  XDestroyWindow(display, window);
  XSync(display, False);
  XCloseDisplay(display);
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 200 && done == 0; ++i) {
    done = waitpid(game, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  if (done == 0) {
    kill(game, SIGKILL);
    waitpid(game, &status, 0);
    FAIL() << "the game went on without its window";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "wait status " << status;
  EXPECT_EQ(fixture::FileBytes("stderr.txt"), "");
}

TEST(WindowTest, NoDisplayIsAnErrorThatSaysSo) {
  ScopedEnv env;
  env.Unset("DISPLAY");
  env.Unset("WAYLAND_DISPLAY");
  try {
    OpenTestWindow();
    ADD_FAILURE() << "a window opened without a display";
  } catch (const WindowUnavailable& error) {
    EXPECT_NE(std::string(error.what()).find("DISPLAY"), std::string::npos);
  }
  // A display that is not there.
  env.Set("DISPLAY", ":98765");
  EXPECT_THROW(OpenTestWindow(), WindowUnavailable);
}

TEST(WindowTest, TheProgramWithoutADisplaySaysSoInOneLine) {
  const std::string command =
      std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + ZQ_WINDOW_PROGRAM +
      " NOSOUND 2>&1";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
  const int status = pclose(out);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(text,
            "zembaqix-window: no window system to open a window on (DISPLAY "
            "and WAYLAND_DISPLAY are not set)\n");
}

}  // namespace
}  // namespace zq
