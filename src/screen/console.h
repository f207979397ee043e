#ifndef ZEMBAQIX_SCREEN_CONSOLE_H_
#define ZEMBAQIX_SCREEN_CONSOLE_H_

#include <string>
#include <string_view>

#include "machine/machine.h"
#include "pc/colour.h"
#include "screen/keyboard.h"

namespace zq {

// The cursor console for prompts and messages. Rows 1-25 and columns 1-80;
// text is code page 437 bytes; printed cells take the print colour.

// Blanks every cell in the print colour and puts the cursor at 1, 1.
void ClearScreen(Machine& m);
// Chooses the print colour: foreground 0-31 (16-31 blink), background 0-7.
void SetColour(Machine& m, int foreground, int background);
// Chooses the print colour by name; `blink` makes the text blink.
inline void SetColour(Machine& m, PcColour foreground, PcColour background,
                      bool blink = false) {
  SetColour(m, static_cast<int>(foreground) + (blink ? 16 : 0),
            static_cast<int>(background));
}
// The attribute that printed text takes.
uint8_t PrintAttribute(const Machine& m);
// Moves the cursor; 0 for either keeps that coordinate.
void SetCursor(Machine& m, int row, int column);
void ShowCursor(Machine& m);
void HideCursor(Machine& m);
void SetCursorShape(Machine& m, int start, int stop);
int CursorRow(const Machine& m);
int CursorColumn(const Machine& m);
bool CursorShown(const Machine& m);
// The cursor's shape: its first and last scan line.
int CursorStart(const Machine& m);
int CursorStop(const Machine& m);
// Writes `text` from the cursor in the print colour; the cursor follows,
// wrapping to the next row, and the screen scrolls up past row 25. With
// `line_end` the cursor then goes to column 1 of the next row.
void PrintText(Machine& m, std::string_view text, bool line_end);
// Prints a sign position (blank or "-"), the digits of n and one blank.
void PrintInteger(Machine& m, long n, bool line_end);
// The text PrintUsing prints: n rounded, right-aligned in as many cells as
// `pattern` has "#" and "," positions, with a thousands comma when the
// pattern has one.
std::string FormatUsing(std::string_view pattern, double n);
// Prints FormatUsing(pattern, n) without a line end.
void PrintUsing(Machine& m, std::string_view pattern, double n);
// Takes one waiting keystroke without waiting: "" when none, one character
// for an ordinary key, or "\0" and the scan code for an extended key.
std::string KeyPoll(Machine& m);
// The KeyCode of what KeyPoll returned; key::kNone when no key was waiting.
KeyCode PolledKeyCode(std::string_view polled);

}  // namespace zq

#endif  // ZEMBAQIX_SCREEN_CONSOLE_H_
