#ifndef ZEMBAQIX_PC_KEY_STROKE_H_
#define ZEMBAQIX_PC_KEY_STROKE_H_

#include <array>
#include <cstdint>
#include <optional>

namespace zq {

// A PC keystroke as the keyboard buffer holds it: the character code (0 for
// an extended key) and the scan code (which identifies extended keys).
struct KeyStroke {
  uint8_t character = 0;
  uint8_t scan_code = 0;
  bool operator==(const KeyStroke&) const = default;
};

// The scan codes of a key that has codes of its own with Shift, Ctrl or
// Alt held: the function keys and the cursor and editing keys.
struct ScanCodes {
  uint8_t plain = 0;
  uint8_t shift = 0;
  uint8_t ctrl = 0;
  uint8_t alt = 0;
};

// The one table of those keys' codes, for every front end.
namespace scan_codes {
// F1 to F12.
inline constexpr std::array<ScanCodes, 12> kFunction = {{
    {59, 84, 94, 104},
    {60, 85, 95, 105},
    {61, 86, 96, 106},
    {62, 87, 97, 107},
    {63, 88, 98, 108},
    {64, 89, 99, 109},
    {65, 90, 100, 110},
    {66, 91, 101, 111},
    {67, 92, 102, 112},
    {68, 93, 103, 113},
    {133, 135, 137, 139},
    {134, 136, 138, 140},
}};
inline constexpr ScanCodes kHome{71, 71, 119, 151};
inline constexpr ScanCodes kUp{72, 72, 141, 152};
inline constexpr ScanCodes kPageUp{73, 73, 132, 153};
inline constexpr ScanCodes kLeft{75, 75, 115, 155};
inline constexpr ScanCodes kRight{77, 77, 116, 157};
inline constexpr ScanCodes kEnd{79, 79, 117, 159};
inline constexpr ScanCodes kDown{80, 80, 145, 160};
inline constexpr ScanCodes kPageDown{81, 81, 118, 161};
inline constexpr ScanCodes kInsert{82, 82, 146, 162};
inline constexpr ScanCodes kDelete{83, 83, 147, 163};
// The letter keys A to Z, which Alt+letter carries.
inline constexpr std::array<uint8_t, 26> kLetters = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace scan_codes

// The scan code of the letter key `letter` (either case), if it is a
// letter A-Z.
constexpr std::optional<uint8_t> LetterScanCode(char letter) {
  if (letter >= 'a' && letter <= 'z') return scan_codes::kLetters[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return scan_codes::kLetters[letter - 'A'];
  return std::nullopt;
}

// Scan codes of the extended keys the game and its tools name.
namespace scan {
inline constexpr uint8_t kShiftTab = 15;
inline constexpr uint8_t kAltR = *LetterScanCode('R');
inline constexpr uint8_t kAltC = *LetterScanCode('C');
inline constexpr uint8_t kAltN = *LetterScanCode('N');
inline constexpr uint8_t kF1 = scan_codes::kFunction[0].plain;  // to F10: +9
inline constexpr uint8_t kF2 = scan_codes::kFunction[1].plain;
inline constexpr uint8_t kF3 = scan_codes::kFunction[2].plain;
inline constexpr uint8_t kF5 = scan_codes::kFunction[4].plain;
inline constexpr uint8_t kF10 = scan_codes::kFunction[9].plain;
inline constexpr uint8_t kF11 = scan_codes::kFunction[10].plain;
inline constexpr uint8_t kF12 = scan_codes::kFunction[11].plain;
inline constexpr uint8_t kShiftF1 = scan_codes::kFunction[0].shift;  // +9
inline constexpr uint8_t kHome = scan_codes::kHome.plain;
inline constexpr uint8_t kUp = scan_codes::kUp.plain;
inline constexpr uint8_t kPageUp = scan_codes::kPageUp.plain;
inline constexpr uint8_t kLeft = scan_codes::kLeft.plain;
inline constexpr uint8_t kRight = scan_codes::kRight.plain;
inline constexpr uint8_t kEnd = scan_codes::kEnd.plain;
inline constexpr uint8_t kDown = scan_codes::kDown.plain;
inline constexpr uint8_t kPageDown = scan_codes::kPageDown.plain;
inline constexpr uint8_t kInsert = scan_codes::kInsert.plain;
inline constexpr uint8_t kDelete = scan_codes::kDelete.plain;
inline constexpr uint8_t kCtrlLeft = scan_codes::kLeft.ctrl;
inline constexpr uint8_t kCtrlRight = scan_codes::kRight.ctrl;
inline constexpr uint8_t kCtrlEnd = scan_codes::kEnd.ctrl;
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
