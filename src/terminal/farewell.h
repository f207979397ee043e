#ifndef ZEMBAQIX_TERMINAL_FAREWELL_H_
#define ZEMBAQIX_TERMINAL_FAREWELL_H_

#include <string>

#include "pc/video_cell.h"
#include "terminal/style.h"

namespace zq {

// The text that leaves the program's last page on the terminal's normal
// screen when it ends: every row above the cursor and the cursor's row up
// to the cursor, in their colours, so that the terminal's cursor (and the
// shell's prompt after it) comes next, as it did on the PC. Rows lose their
// trailing plain blanks and are cut at `width` columns.
std::string FarewellText(const VideoPage& page, int cursor_row,
                         int cursor_column, ColourDepth depth, int width);

}  // namespace zq

#endif  // ZEMBAQIX_TERMINAL_FAREWELL_H_
