#ifndef ZEMBAQIX_MANUAL_PAGER_H_
#define ZEMBAQIX_MANUAL_PAGER_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"
#include "screen/keyboard.h"

namespace zq::doc {

// The pager's screen: a title bar on row 1, the text on rows 2-24 from
// column 2, a key hint on row 25.
inline constexpr int kPageRows = 23;
inline constexpr int kTextWidth = 78;

// The lines of `text` as the pager shows them, in code page 437: line ends
// (LF or CR LF) split lines, tabs become blanks to the next multiple of 8,
// UTF-8 text is converted when it is valid, and a line wider than
// kTextWidth is wrapped at its last blank that fits (or cut there).
std::vector<std::string> ManualLines(std::string_view text);

// Whether `key` ends the pager: ESC or Q.
bool LeavesPager(KeyCode key);

// The first line shown (0-based) after `key` when `top` was first and the
// text has `line_count` lines: arrows move a line, PgUp/PgDn (and the space
// bar) a page, Home/End to either end; other keys change nothing.
int ScrollTop(KeyCode key, int top, int line_count);

// The position for the title bar, such as "lines 1-23 of 240".
std::string PositionText(int top, int line_count);

// Draws the title bar, the page of `lines` from `top` on, and the key hint.
void DrawPager(Machine& m, const std::vector<std::string>& lines, int top);

// Shows `lines` and follows the keys until the reader leaves.
void RunPager(Machine& m, const std::vector<std::string>& lines);

// Pages the built-in manual on the screen of `m` (another program's
// display), then puts back the page, the cursor and the print colour as
// they were.
void ShowManualInPlace(Machine& m);

// A program launch that a display without a terminal (the window) takes
// on itself: when `program` is the manual program, pages the manual in
// place on `pc` and returns 0; for any other program, nothing.
std::optional<int> RunManualInPlace(Platform& pc, const std::string& program);

}  // namespace zq::doc

#endif  // ZEMBAQIX_MANUAL_PAGER_H_
