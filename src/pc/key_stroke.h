#ifndef ZEMBAQIX_PC_KEY_STROKE_H_
#define ZEMBAQIX_PC_KEY_STROKE_H_

#include <cstdint>

namespace zq {

// A PC keystroke as the keyboard buffer holds it: the character code (0 for
// an extended key) and the scan code (which identifies extended keys).
struct KeyStroke {
  uint8_t character = 0;
  uint8_t scan_code = 0;
  bool operator==(const KeyStroke&) const = default;
};

// Scan codes of the extended keys the game and its tools know.
namespace scan {
inline constexpr uint8_t kShiftTab = 15;
inline constexpr uint8_t kAltR = 19;
inline constexpr uint8_t kAltC = 46;
inline constexpr uint8_t kAltN = 49;
inline constexpr uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr uint8_t kF2 = 60;
inline constexpr uint8_t kF3 = 61;
inline constexpr uint8_t kF5 = 63;
inline constexpr uint8_t kF10 = 68;
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPageUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPageDown = 81;
inline constexpr uint8_t kInsert = 82;
inline constexpr uint8_t kDelete = 83;
inline constexpr uint8_t kShiftF1 = 84;  // Shift+F1..F10 are 84..93
inline constexpr uint8_t kCtrlLeft = 115;
inline constexpr uint8_t kCtrlRight = 116;
inline constexpr uint8_t kCtrlEnd = 117;
inline constexpr uint8_t kF11 = 133;
inline constexpr uint8_t kF12 = 134;
}  // namespace scan

// An extended key: character 0 and the scan code.
constexpr KeyStroke ExtendedKey(uint8_t scan_code) { return {0, scan_code}; }

// The keystrokes of the keys typed or decoded by name.
namespace stroke {
inline constexpr KeyStroke kBackspace{8, 14};
inline constexpr KeyStroke kTab{9, 15};
inline constexpr KeyStroke kEsc{27, 1};
inline constexpr KeyStroke kEnter{13, 28};
inline constexpr KeyStroke kSpace{' ', 57};
inline constexpr KeyStroke kF1 = ExtendedKey(scan::kF1);
inline constexpr KeyStroke kF2 = ExtendedKey(scan::kF2);
inline constexpr KeyStroke kF3 = ExtendedKey(scan::kF3);
inline constexpr KeyStroke kF5 = ExtendedKey(scan::kF5);
inline constexpr KeyStroke kAltN = ExtendedKey(scan::kAltN);
}  // namespace stroke

}  // namespace zq

#endif  // ZEMBAQIX_PC_KEY_STROKE_H_
