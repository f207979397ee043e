/*
 * Implements the cursor console on the machine's video cells. Public rows and columns count from 1
 * while m.pc counts from 0, and each function converts at that boundary. The print colour lives in
 * the Machine's print_foreground and print_background, and PrintAttribute packs it into an
 * attribute whenever cells are written or blanked. PrintText moves the cursor one cell at a time,
 * leaving wrapping and bottom-row scrolling to NewLine and ScrollUp.
 */
#include "screen/console.h"

#include <cmath>
#include <cstdlib>

namespace zq {

namespace {

// Moves every row up one and blanks the last, as a console does when text
// runs past the bottom.
void ScrollUp(Machine& m) {
  // Ascending order reads each cell of the row below before that row is overwritten.
  for (int i = 0; i < kScreenCells - kScreenColumns; ++i) {
    m.pc.SetCellAt(i, m.pc.CellAt(i + kScreenColumns));
  }
  for (int i = kScreenCells - kScreenColumns; i < kScreenCells; ++i) {
    m.pc.SetCellAt(i, {32, PrintAttribute(m)});
  }
}

// Moves the cursor to column 1 of the next row, scrolling at the bottom.
void NewLine(Machine& m) {
  if (m.pc.CursorRow() == kScreenRows - 1) {
    ScrollUp(m);
    m.pc.SetCursor(kScreenRows - 1, 0);
  } else {
    m.pc.SetCursor(m.pc.CursorRow() + 1, 0);
  }
}

}  // namespace

uint8_t PrintAttribute(const Machine& m) {
  // A foreground of 16-31 sets the blink bit: foreground 20 on background 1 gives 128 + 1*16 + 4 =
  // 148.
  const int blink = m.print_foreground >= 16 ? 1 : 0;
  return static_cast<uint8_t>(blink * 128 + (m.print_background & 7) * 16 +
                              (m.print_foreground % 16));
}

void ClearScreen(Machine& m) {
  const VideoCell blank{32, PrintAttribute(m)};
  for (int i = 0; i < kScreenCells; ++i) m.pc.SetCellAt(i, blank);
  m.pc.SetCursor(0, 0);
}

void SetColour(Machine& m, int foreground, int background) {
  m.print_foreground = foreground;
  m.print_background = background;
}

void SetCursor(Machine& m, int row, int column) {
  // Zero or a negative argument keeps the current coordinate; any other value is converted from
  // 1-based to 0-based.
  const int r = row > 0 ? row - 1 : m.pc.CursorRow();
  const int c = column > 0 ? column - 1 : m.pc.CursorColumn();
  m.pc.SetCursor(r, c);
}

void ShowCursor(Machine& m) { m.pc.SetCursorVisible(true); }
void HideCursor(Machine& m) { m.pc.SetCursorVisible(false); }
void SetCursorShape(Machine& m, int start, int stop) {
  m.pc.SetCursorShape(start, stop);
}
int CursorRow(const Machine& m) { return m.pc.CursorRow() + 1; }
int CursorColumn(const Machine& m) { return m.pc.CursorColumn() + 1; }
bool CursorShown(const Machine& m) { return m.pc.CursorVisible(); }
int CursorStart(const Machine& m) { return m.pc.CursorStart(); }
int CursorStop(const Machine& m) { return m.pc.CursorStop(); }

void PrintText(Machine& m, std::string_view text, bool line_end) {
  const uint8_t attribute = PrintAttribute(m);
  for (char c : text) {
    m.pc.SetCell(m.pc.CursorRow(), m.pc.CursorColumn(),
                 {static_cast<uint8_t>(c), attribute});
    // Writing into the last column moves straight to the next row, so text ending exactly at
    // column 80 and followed by line_end advances two rows.
    if (m.pc.CursorColumn() == kScreenColumns - 1) {
      NewLine(m);
    } else {
      m.pc.SetCursor(m.pc.CursorRow(), m.pc.CursorColumn() + 1);
    }
  }
  if (line_end) NewLine(m);
}

void PrintInteger(Machine& m, long n, bool line_end) {
  // Zero and positive numbers get a blank in the sign position: 7 prints " 7 " and -42 prints "-42
  // ".
  std::string text = n < 0 ? "-" : " ";
  text += std::to_string(std::labs(n));
  text += ' ';
  PrintText(m, text, line_end);
}

std::string FormatUsing(std::string_view pattern, double n) {
  int width = 0;
  bool grouping = false;
  // Only '#' and ',' widen the field. A '.' adds no width and no decimals are printed, since the
  // value is rounded to a whole number.
  for (char c : pattern) {
    if (c == '#') ++width;
    if (c == ',') {
      ++width;
      grouping = true;
    }
  }
  const long value = std::lround(n);
  std::string digits = std::to_string(std::labs(value));
  if (grouping) {
    // Commas go in from the right every three digits: "1234567" becomes "1234,567" and then
    // "1,234,567".
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
      digits.insert(static_cast<size_t>(i), ",");
    }
  }
  if (value < 0) digits.insert(0, "-");
  // Text wider than the pattern is kept whole, not cut; "##,###" with -5 gives "    -5".
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

void PrintUsing(Machine& m, std::string_view pattern, double n) {
  PrintText(m, FormatUsing(pattern, n), false);
}

std::string KeyPoll(Machine& m) {
  auto stroke = m.pc.TakeKey();
  if (!stroke) return "";
  if (stroke->character != 0) {
    return std::string(1, static_cast<char>(stroke->character));
  }
  // An extended key comes back as two bytes, a NUL and then the scan code, which PolledKeyCode
  // takes apart again.
  return std::string{'\0', static_cast<char>(stroke->scan_code)};
}

KeyCode PolledKeyCode(std::string_view polled) {
  if (polled.empty()) return key::kNone;
  return KeyCodeOf(
      {static_cast<uint8_t>(polled[0]),
       polled.size() > 1 ? static_cast<uint8_t>(polled[1]) : uint8_t{0}});
}

}  // namespace zq
