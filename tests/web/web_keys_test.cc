#include "web/web_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zq {
namespace {

KeyModifiers Held(bool shift, bool ctrl, bool alt) {
  KeyModifiers held;
  held.shift = shift;
  held.ctrl = ctrl;
  held.alt = alt;
  return held;
}

struct KeyCase {
  std::string code;
  std::string key;
  KeyModifiers held;
  std::optional<KeyStroke> stroke;
};

// The keys the game uses, as a browser names them, and what the window
// gives for the same keys.
TEST(WebKeyStrokeTest, GivesThePcKeystrokes) {
  const KeyModifiers none;
  const KeyCase cases[] = {
      {"F1", "F1", none, stroke::kF1},
      {"F2", "F2", none, stroke::kF2},
      {"F3", "F3", none, stroke::kF3},
      {"F5", "F5", none, stroke::kF5},
      {"F1", "F1", Held(true, false, false), ExtendedKey(scan::kShiftF1)},
      {"F10", "F10", Held(false, false, true), ExtendedKey(113)},
      {"F12", "F12", none, ExtendedKey(scan::kF12)},
      {"KeyN", "n", Held(false, false, true), stroke::kAltN},
      // Alt+letter by the key's place, whatever character the system made.
      {"KeyN", "\xcb\x9c", Held(false, false, true), stroke::kAltN},
      {"Escape", "Escape", none, stroke::kEsc},
      {"Enter", "Enter", none, stroke::kEnter},
      {"NumpadEnter", "Enter", none, stroke::kEnter},
      {"Tab", "Tab", none, stroke::kTab},
      {"Tab", "Tab", Held(true, false, false), ExtendedKey(scan::kShiftTab)},
      {"Backspace", "Backspace", none, stroke::kBackspace},
      {"Space", " ", none, stroke::kSpace},
      {"KeyA", "a", none, KeyStroke{'a', 30}},
      // Shift and Caps Lock as the layout says in `key`.
      {"KeyA", "A", Held(true, false, false), KeyStroke{'A', 30}},
      {"KeyD", "d", Held(false, true, false), KeyStroke{4, 32}},
      // The letter the layout gives: Q on an AZERTY keyboard's A key.
      {"KeyA", "q", none, KeyStroke{'q', 16}},
      {"Digit5", "5", none, KeyStroke{'5', 6}},
      {"Digit1", "!", Held(true, false, false), KeyStroke{'!', 2}},
      {"Digit1", "1", Held(false, false, true), ExtendedKey(120)},
      {"ArrowUp", "ArrowUp", none, ExtendedKey(scan::kUp)},
      {"ArrowLeft", "ArrowLeft", Held(false, true, false),
       ExtendedKey(scan::kCtrlLeft)},
      {"Numpad7", "7", none, KeyStroke{'7', 71}},
      {"NumpadAdd", "+", none, KeyStroke{'+', 78}},
      {"BracketLeft", "[", Held(false, true, false), KeyStroke{27, 26}},
      // Letters beyond A-Z in code page 437.
      {"Semicolon", "\xc3\xa9", none, KeyStroke{0x82, 39}},
      // No keystroke: modifiers alone, dead keys, characters without a
      // code page 437 code, Ctrl with a key that has no control code.
      {"ShiftLeft", "Shift", Held(true, false, false), std::nullopt},
      {"CapsLock", "CapsLock", none, std::nullopt},
      {"BracketRight", "Dead", none, std::nullopt},
      {"KeyE", "\xe2\x82\xac", none, std::nullopt},
      {"Digit5", "5", Held(false, true, false), std::nullopt},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(WebKeyStroke(c.code, c.key, c.held), c.stroke)
        << c.code << " " << c.key;
  }
}

TEST(WebKeyStrokeTest, KeypadFollowsNumLockAndShift) {
  KeyModifiers off;
  off.num_lock = false;
  EXPECT_EQ(WebKeyStroke("Numpad8", "ArrowUp", off), ExtendedKey(scan::kUp));
  EXPECT_EQ(WebKeyStroke("Numpad5", "Clear", off), std::nullopt);
  KeyModifiers shifted;
  shifted.shift = true;
  EXPECT_EQ(WebKeyStroke("Numpad8", "ArrowUp", shifted),
            ExtendedKey(scan::kUp));
  off.shift = true;
  EXPECT_EQ(WebKeyStroke("Numpad8", "8", off), (KeyStroke{'8', 72}));
}

TEST(WebKeyStrokeTest, AltGraphMakesTextNotAlt) {
  KeyModifiers alt_graph;
  alt_graph.ctrl = true;
  alt_graph.alt = true;
  alt_graph.alt_graph = true;
  EXPECT_EQ(WebKeyStroke("KeyQ", "@", alt_graph), (KeyStroke{'@', 16}));
}

}  // namespace
}  // namespace zq
