#include "window/window.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "game/context.h"
#include "game/startup.h"
#include "screen/image.h"
#include "testing/headless.h"
#include "tests/bank/bank_fixture.h"
#include "tests/bank/scratch_dir.h"
#include "tests/support/scoped_env.h"
#include "tests/window/xvfb/window_script.h"
#include "tools/render-turn/turn_scene.h"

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
  Machine m(pc);
  ScreenImage backdrop;
  LoadScreenImage(std::string(ZQ_DATA_DIR) + "/ZEMBAQIX.SCR", backdrop);
  TurnScene scene;
  scene.player_names = {"ANN", "BOB"};
  scene.scores = {250, 0};
  scene.current_player = 2;
  scene.record_number = 7;
  scene.question = fixture::NumberedRecord(7);
  scene.steps_passed = 8;
  DrawTurn(m, backdrop, scene, TurnStage::kCountdown);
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
      ASSERT_TRUE(
          Settle(*pc,
                 [&] {
                   return pc->Placement() == PagePlacement{c.scale, c.x, c.y};
                 }))
          << pc->Placement().scale << " " << pc->Placement().x;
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
  std::unique_ptr<WindowPlatform> pc = OpenTestWindow();
  EXPECT_FALSE(pc->FullScreen());
  PushPress(Special(SDLK_RETURN, KMOD_LALT));
  EXPECT_FALSE(pc->KeyWaiting());
  EXPECT_TRUE(pc->FullScreen());
  EXPECT_TRUE(Settle(*pc, [&] { return pc->Placement().x == 192; }));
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
