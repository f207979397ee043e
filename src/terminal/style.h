#ifndef ZEMBAQIX_TERMINAL_STYLE_H_
#define ZEMBAQIX_TERMINAL_STYLE_H_

#include <cstdint>
#include <string>

namespace zq {

// How many colours the terminal shows: none (monochrome), the eight basic
// ones (bright foregrounds through bold), or sixteen.
enum class ColourDepth { kNone, kEight, kSixteen };

// How one cell looks on the terminal. Colours are ANSI colour numbers
// (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white;
// 8-15 bright), or -1 where the terminal shows no colours.
struct CellStyle {
  int foreground = 7;
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  // The glyph would not show (same colour as the background): draw a blank.
  bool blank = false;
  bool operator==(const CellStyle&) const = default;
};

// The ANSI colour number of PC colour `pc_colour` (0-15). The PC counts
// blue as 1 and red as 4; ANSI terminals the other way round.
int AnsiColour(int pc_colour);

// How a cell of PC attribute `attribute` (foreground bits 0-3, background
// bits 4-6, blink bit 7) looks at `depth`. Without colours, intensity shows
// as bold and dark text on a light background as reverse video.
CellStyle StyleOf(uint8_t attribute, ColourDepth depth);

// The SGR escape sequence that sets `style` from the terminal's defaults.
std::string SgrOf(const CellStyle& style);

}  // namespace zq

#endif  // ZEMBAQIX_TERMINAL_STYLE_H_
