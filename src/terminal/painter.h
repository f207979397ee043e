#ifndef ZEMBAQIX_TERMINAL_PAINTER_H_
#define ZEMBAQIX_TERMINAL_PAINTER_H_

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "pc/video_cell.h"
#include "terminal/layout.h"
#include "terminal/style.h"

namespace zq {

// How one cell shows on the terminal: its glyph in a style.
struct CellLook {
  char32_t glyph = U' ';
  CellStyle style;
  bool operator==(const CellLook&) const = default;
};

// The look of PC cell `cell` at `depth`.
CellLook LookOf(VideoCell cell, ColourDepth depth);

// Whether a cell showing `shown` looks the same as one showing `wanted`:
// the same glyph in the same style, or two blanks on the same background
// (a blank's foreground and intensity cannot be seen) when neither is in
// reverse video or blinks.
bool LooksSame(const CellLook& shown, const CellLook& wanted);

// The SGR sequence that takes the terminal from attributes `from` (nothing:
// not known) to `to`; empty when nothing changes. Attributes that go off
// are reset along with the rest in the same sequence.
std::string SgrChange(const std::optional<CellStyle>& from,
                      const CellStyle& to);

// The terminal's cursor movements.
struct CursorMoves {
  // To a cell, 0-based: the terminal's cursor_address.
  std::function<std::string(int row, int column)> to;
  // `count` cells right on the same line; may be null.
  std::function<std::string(int count)> right;
};

// Draws the page on the terminal and keeps track of what the terminal
// shows, so that an update sends only the cells whose look changed, each
// in as few bytes as it can: a colour change once for a run of cells that
// share it (the attributes are never reset between updates), no cursor
// movement between neighbours, and a blank's foreground left as it is.
class TerminalPainter {
 public:
  TerminalPainter(ColourDepth depth, CursorMoves moves);

  // The terminal has been cleared (in its default attributes, the cursor
  // anywhere) or shown something else: the next update draws every cell.
  void Forget();

  // Appends what brings the terminal from what it shows to `page`, drawn
  // with its top-left cell at `origin` of a terminal `columns` wide.
  // Returns whether any cell was sent.
  bool Paint(const VideoPage& page, TerminalCell origin, int columns,
             std::string& out);
  // Appends the movement of the cursor to terminal cell `to` (nothing
  // when it is there).
  void MoveCursor(TerminalCell to, std::string& out);

 private:
  void Draw(int index, const CellLook& look, TerminalCell origin, int columns,
            std::string& out);

  ColourDepth depth_;
  CursorMoves moves_;
  bool valid_ = false;
  VideoPage page_{};                            // the page last painted
  std::array<CellLook, kScreenCells> looks_{};  // what each cell shows
  std::optional<CellStyle> attributes_;         // the terminal's attributes
  std::optional<TerminalCell> cursor_;          // where the cursor stands
};

}  // namespace zq

#endif  // ZEMBAQIX_TERMINAL_PAINTER_H_
