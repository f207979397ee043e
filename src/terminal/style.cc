/*
 * Turns a PC text attribute byte into how one terminal cell looks, and that look into an SGR
 * sequence. StyleOf splits the attribute into foreground, background and blink, maps colours
 * through AnsiColour according to the depth, and SgrOf writes the resulting CellStyle starting
 * from a reset.
 */
#include "terminal/style.h"

#include <array>

#include "pc/colour.h"

namespace zq {

namespace {

constexpr int kIntensityBit = 8;
constexpr int kBasicColours = 8;
constexpr int kLightGrey = static_cast<int>(PcColour::kLightGrey);
constexpr int kDarkGrey = static_cast<int>(PcColour::kDarkGrey);

// Text of a dark colour: the dim ones apart from light grey, and dark grey.
bool IsDark(int pc_colour) {
  return pc_colour < kLightGrey || pc_colour == kDarkGrey;
}

}  // namespace

int AnsiColour(int pc_colour) {
  static constexpr std::array<int, kBasicColours> kAnsiOfPc = {0, 4, 2, 6,
                                                               1, 5, 3, 7};
  // The low three bits pick the hue through the table and bit 3 carries over as brightness: PC 9
  // gives 4 + 8 = 12.
  return kAnsiOfPc[pc_colour & 7] + (pc_colour & kIntensityBit);
}

CellStyle StyleOf(uint8_t attribute, ColourDepth depth) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  CellStyle style;
  style.blink = (attribute & 0x80) != 0;
  // The foreground keeps its intensity bit here, so foreground 9 on background 1 is not blank.
  style.blank = foreground == background;
  switch (depth) {
    case ColourDepth::kNone:
      style.foreground = -1;
      style.background = -1;
      style.bold = (foreground & kIntensityBit) != 0;
      style.reverse = background != 0 && IsDark(foreground);
      break;
    case ColourDepth::kEight:
      // Intensity is dropped from the colour and shown as bold instead.
      style.foreground = AnsiColour(foreground & 7);
      style.background = AnsiColour(background);
      style.bold = (foreground & kIntensityBit) != 0;
      break;
    case ColourDepth::kSixteen:
      style.foreground = AnsiColour(foreground);
      style.background = AnsiColour(background);
      break;
  }
  return style;
}

std::string SgrOf(const CellStyle& style) {
  std::string sgr = "\x1b[0";
  if (style.bold) sgr += ";1";
  if (style.blink) sgr += ";5";
  if (style.reverse) sgr += ";7";
  // Foreground 12 gives 94, foreground 3 gives 33, and -1 adds nothing.
  if (style.foreground >= kBasicColours) {
    sgr += ";" + std::to_string(90 + style.foreground - kBasicColours);
  } else if (style.foreground >= 0) {
    sgr += ";" + std::to_string(30 + style.foreground);
  }
  if (style.background >= 0) {
    sgr += ";" + std::to_string(40 + style.background);
  }
  return sgr + "m";
}

}  // namespace zq
