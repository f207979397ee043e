#ifndef ZEMBAQIX_SCREEN_KEYBOARD_H_
#define ZEMBAQIX_SCREEN_KEYBOARD_H_

#include <cstdint>

#include "machine/machine.h"
#include "pc/key_stroke.h"

namespace zq {

// A key as the game compares it: 1-255 an ordinary character, minus the
// scan code for an extended key (F1 is -59), 0 for an empty keystroke.
using KeyCode = int16_t;

namespace key {
inline constexpr KeyCode kNone = 0;
inline constexpr KeyCode kBackspace = 8;
inline constexpr KeyCode kTab = 9;
inline constexpr KeyCode kEnter = 13;
inline constexpr KeyCode kEsc = 27;
inline constexpr KeyCode kSpace = ' ';
inline constexpr KeyCode kF1 = -scan::kF1;
inline constexpr KeyCode kF2 = -scan::kF2;
inline constexpr KeyCode kF3 = -scan::kF3;
inline constexpr KeyCode kF5 = -scan::kF5;
inline constexpr KeyCode kAltN = -scan::kAltN;
inline constexpr KeyCode kHome = -scan::kHome;
inline constexpr KeyCode kUp = -scan::kUp;
inline constexpr KeyCode kPageUp = -scan::kPageUp;
inline constexpr KeyCode kEnd = -scan::kEnd;
inline constexpr KeyCode kDown = -scan::kDown;
inline constexpr KeyCode kPageDown = -scan::kPageDown;
}  // namespace key

// The KeyCode of one keystroke.
KeyCode KeyCodeOf(KeyStroke stroke);

// Throws away every key typed so far, then waits for the next one.
KeyCode ReadKey(Machine& m);

// Sleeps until a key is typed or the next tick begins, whichever comes
// first: the pause of a loop that polls the keyboard.
void WaitForKeyOrTick(Machine& m);

// Sleeps until a key is typed, keeping the keys typed before it: the pause
// of a polling loop in which nothing changes but by a key.
void WaitForTypedKey(Machine& m);

// Forces Caps Lock on, so letters typed from now on arrive as capitals,
// whether they were typed small or capital.
void CapsLockOn(Machine& m);

}  // namespace zq

#endif  // ZEMBAQIX_SCREEN_KEYBOARD_H_
