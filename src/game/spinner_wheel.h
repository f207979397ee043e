#ifndef ZEMBAQIX_GAME_SPINNER_WHEEL_H_
#define ZEMBAQIX_GAME_SPINNER_WHEEL_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "machine/machine.h"
#include "pc/colour.h"
#include "screen/primitives.h"

namespace zq {

// One slot of the spinner's wheel: its label of 4 characters (the value
// right-aligned) and the points it is worth.
struct WheelSlot {
  std::string_view label;
  int16_t value;
};

inline constexpr int kWheelSlotCount = 18;

// The wheel from the top slot down. It holds 100 eight times, 250 four
// times, 500 three times, 750 twice and 1000 once, and never changes.
inline constexpr std::array<WheelSlot, kWheelSlotCount> kSpinnerWheel = {{
    {" 100", 100},
    {" 250", 250},
    {" 100", 100},
    {" 500", 500},
    {" 100", 100},
    {" 750", 750},
    {" 250", 250},
    {" 100", 100},
    {"1000", 1000},
    {" 100", 100},
    {" 500", 500},
    {" 100", 100},
    {" 250", 250},
    {" 100", 100},
    {" 750", 750},
    {" 100", 100},
    {" 500", 500},
    {" 250", 250},
}};

// Where the wheel stands: slot s on row s + 3, columns 68 to 71.
inline constexpr int kWheelTopRow = 4;
inline constexpr int kWheelColumn = 68;
// A slot is drawn light grey on black, and black on light grey while the
// highlight stands on it.
inline constexpr uint8_t kWheelPlainAttribute =
    Attr(PcColour::kLightGrey, PcColour::kBlack);
inline constexpr uint8_t kWheelHighlightAttribute =
    Attr(PcColour::kBlack, PcColour::kLightGrey);

// Slot `slot` (1 to 18) of the wheel.
constexpr const WheelSlot& WheelSlotAt(int slot) {
  return kSpinnerWheel[slot - 1];
}

// The slot after `slot`; slot 1 comes after the last.
constexpr int NextWheelSlot(int slot) { return slot % kWheelSlotCount + 1; }

// The slot before `slot`; the last comes before slot 1.
constexpr int PreviousWheelSlot(int slot) {
  return (slot + kWheelSlotCount - 2) % kWheelSlotCount + 1;
}

// Draws the label of slot `slot` in its place in `attribute`.
inline void DrawWheelSlot(Machine& m, int slot, int attribute) {
  PrintAt(m, WheelSlotAt(slot).label, kWheelTopRow + slot - 1, kWheelColumn,
          attribute);
}

// One step of the spinner: slot `current` lit, the slot before it back to
// normal.
inline void DrawSpinStep(Machine& m, int current) {
  DrawWheelSlot(m, current, kWheelHighlightAttribute);
  DrawWheelSlot(m, PreviousWheelSlot(current), kWheelPlainAttribute);
}

}  // namespace zq

#endif  // ZEMBAQIX_GAME_SPINNER_WHEEL_H_
