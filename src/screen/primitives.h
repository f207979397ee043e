#ifndef ZEMBAQIX_SCREEN_PRIMITIVES_H_
#define ZEMBAQIX_SCREEN_PRIMITIVES_H_

#include <cstdint>
#include <string_view>

#include "machine/machine.h"

namespace zq {

// Direct stores into the screen cells. Rows 1-25, columns 1-80, 1-based;
// text is code page 437 bytes. Attribute 255 writes characters only and
// keeps each cell's colours. None of these moves the cursor or changes the
// print colour.

// Display classes (1-11) that DetectVideo answers on a terminal.
inline constexpr int16_t kDisplayMonochrome = 1;
inline constexpr int16_t kDisplayVgaColour = 7;
inline constexpr uint8_t kKeepAttribute = 255;
// The frame styles of DrawBox.
inline constexpr int kSingleFrame = 1;
inline constexpr int kDoubleFrame = 2;

// Identifies the display once (7 colour, 1 monochrome) and caches it.
int16_t DetectVideo(Machine& m);
// A frame from (row1, col1) to (row2, col2); only the low byte of `style`
// counts: 1 single, 2 double, 3 double horizontal, 4 double vertical, any
// other byte draws the frame of that character.
void DrawBox(Machine& m, int row1, int col1, int row2, int col2, int style,
             int attribute);
// Blanks the rectangle in `attribute`.
void FillRect(Machine& m, int row1, int col1, int row2, int col2,
              int attribute);
// Stores `text` from (row, col) on; it runs on to the next row.
void PrintAt(Machine& m, std::string_view text, int row, int col,
             int attribute);
// Stores `text` at the cursor of `page` (-1 the active page) without moving
// the cursor.
void PrintAtCursor(Machine& m, std::string_view text, int attribute,
                   int page = -1);
// The byte at segment:offset, for the one question asked of it: 180 at
// 0:1123 means a monochrome controller.
uint8_t PeekByte(Machine& m, uint16_t segment, uint16_t offset);

// The cell store that steps through the screen: one character and
// attribute (character only for attribute 255) at linear cell `index`.
void WriteCell(Machine& m, int index, uint8_t character, int attribute);

}  // namespace zq

#endif  // ZEMBAQIX_SCREEN_PRIMITIVES_H_
