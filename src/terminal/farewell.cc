/*
 * Renders the last video page as SGR-coloured UTF-8 text to print when the program ends. RowText
 * trims trailing cells that look like empty background. It then writes an SGR only when the style
 * changes, and resets the style at the row's end. FarewellText joins the rows above the cursor
 * with CRLF, then adds the cursor's row cut at the cursor column.
 */
#include "terminal/farewell.h"

#include <algorithm>
#include <optional>

#include "pc/cp437.h"

namespace zq {

namespace {

// A cell that looks like the terminal's own empty background.
bool IsPlain(const VideoCell& cell, const CellStyle& style) {
  const bool no_glyph = cell.character == 0 || cell.character == ' ' ||
                        cell.character == kCp437NoBreakSpace || style.blank;
  return no_glyph && style.background <= 0 && !style.reverse;
}

// Cells [0, length) of row `row` as text with SGR colours.
std::string RowText(const VideoPage& page, int row, int length,
                    ColourDepth depth) {
  const VideoCell* cells = &page[row * kScreenColumns];
  int end = length;
  while (end > 0 &&
         IsPlain(cells[end - 1], StyleOf(cells[end - 1].attribute, depth))) {
    --end;
  }
  std::string text;
  std::optional<CellStyle> current;
  for (int column = 0; column < end; ++column) {
    const CellStyle style = StyleOf(cells[column].attribute, depth);
    // An empty optional never equals a style, so the first cell always gets its SGR.
    if (style != current) {
      text += SgrOf(style);
      current = style;
    }
    AppendUtf8(style.blank ? U' ' : Cp437ToUnicode(cells[column].character),
               text);
  }
  if (current) text += "\x1b[0m";
  return text;
}

}  // namespace

std::string FarewellText(const VideoPage& page, int cursor_row,
                         int cursor_column, ColourDepth depth, int width) {
  const int row_length = std::clamp(width, 0, kScreenColumns);
  const int last_row = std::clamp(cursor_row, 0, kScreenRows - 1);
  std::string text;
  for (int row = 0; row < last_row; ++row) {
    text += RowText(page, row, row_length, depth) + "\r\n";
  }
  // A cursor at column 0 gives an empty partial row, so no extra line is added.
  const int length = std::clamp(cursor_column, 0, row_length);
  const std::string partial = RowText(page, last_row, length, depth);
  // The shell's prompt starts a line of its own.
  if (!partial.empty()) text += partial + "\r\n";
  return text;
}

}  // namespace zq
