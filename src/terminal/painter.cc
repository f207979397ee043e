/*
 * Turns PC video cells into terminal glyphs and SGR attributes, and draws only the cells whose
 * visible look changed. TerminalPainter keeps the last page painted, the look each cell shows, and
 * the terminal's current attributes and cursor position. Paint compares a new page against that
 * state and hands each changed cell to Draw. Draw picks the shortest way to reach the cell, emits
 * only the attribute changes that SgrChange works out, and updates the state. Forget drops this
 * knowledge, so the next Paint draws everything.
 */
#include "terminal/painter.h"

#include <utility>

#include "pc/cp437.h"

namespace zq {

namespace {

constexpr int kBasicColours = 8;

bool IsBlank(const CellLook& look) { return look.glyph == U' '; }

// A blank whose foreground does not show.
bool PlainBlank(const CellLook& look) {
  return IsBlank(look) && !look.style.reverse && !look.style.blink;
}

void AddParameter(std::string& parameters, int value) {
  if (!parameters.empty()) parameters += ';';
  parameters += std::to_string(value);
}

int ForegroundCode(int colour) {
  // Colours 0 to 7 become SGR 30 to 37, and 8 to 15 become the bright 90 to 97: colour 12 gives
  // 94.
  return colour >= kBasicColours ? 90 + colour - kBasicColours : 30 + colour;
}

}  // namespace

CellLook LookOf(VideoCell cell, ColourDepth depth) {
  CellLook look;
  look.style = StyleOf(cell.attribute, depth);
  // A style marked blank turns the glyph into a space. The flag is then cleared, so two looks
  // compare by what is drawn.
  look.glyph = look.style.blank ? U' ' : Cp437ToUnicode(cell.character);
  look.style.blank = false;  // the glyph says it
  return look;
}

bool LooksSame(const CellLook& shown, const CellLook& wanted) {
  if (shown == wanted) return true;
  return PlainBlank(shown) && PlainBlank(wanted) &&
         shown.style.background == wanted.style.background;
}

std::string SgrChange(const std::optional<CellStyle>& from,
                      const CellStyle& to) {
  // Turning bold, blink or reverse off, or starting from unknown attributes, takes the full
  // sequence from SgrOf. Otherwise only what turns on or changes is listed: bold added to blue on
  // black gives ESC [1m.
  const bool reset = !from || (from->bold && !to.bold) ||
                     (from->blink && !to.blink) ||
                     (from->reverse && !to.reverse);
  if (reset) return SgrOf(to);
  std::string parameters;
  if (to.bold && !from->bold) AddParameter(parameters, 1);
  if (to.blink && !from->blink) AddParameter(parameters, 5);
  if (to.reverse && !from->reverse) AddParameter(parameters, 7);
  if (to.foreground != from->foreground) {
    // A negative colour is the terminal's default: 39 for the foreground, 49 for the background.
    AddParameter(parameters,
                 to.foreground < 0 ? 39 : ForegroundCode(to.foreground));
  }
  if (to.background != from->background) {
    AddParameter(parameters, to.background < 0 ? 49 : 40 + to.background);
  }
  if (parameters.empty()) return "";
  return "\x1b[" + parameters + "m";
}

TerminalPainter::TerminalPainter(ColourDepth depth, CursorMoves moves)
    : depth_(depth), moves_(std::move(moves)) {}

void TerminalPainter::Forget() {
  valid_ = false;
  attributes_.reset();
  cursor_.reset();
}

bool TerminalPainter::Paint(const VideoPage& page, TerminalCell origin,
                            int columns, std::string& out) {
  bool sent = false;
  for (int i = 0; i < kScreenCells; ++i) {
    // A cell whose PC value is unchanged is skipped before its look is computed. A changed value
    // that still looks the same is recorded in page_ but not drawn.
    if (valid_ && page[i] == page_[i]) continue;
    page_[i] = page[i];
    const CellLook look = LookOf(page[i], depth_);
    if (valid_ && LooksSame(looks_[i], look)) continue;
    Draw(i, look, origin, columns, out);
    sent = true;
  }
  // valid_ goes false only through Forget, so the first Paint after construction or after Forget
  // draws every cell.
  valid_ = true;
  return sent;
}

void TerminalPainter::MoveCursor(TerminalCell to, std::string& out) {
  // An unknown cursor never equals a cell, so the movement is then always sent.
  if (cursor_ == to) return;
  out += moves_.to(to.row, to.column);
  cursor_ = to;
}

void TerminalPainter::Draw(int index, const CellLook& look, TerminalCell origin,
                           int columns, std::string& out) {
  const int column = index % kScreenColumns;
  const TerminalCell target{origin.row + index / kScreenColumns,
                            origin.column + column};
  // The style to draw in: a plain blank keeps the foreground and
  // intensity the terminal has.
  CellLook drawn = look;
  // A plain blank takes the foreground and bold of the terminal's known, non-reverse, non-blinking
  // attributes. SgrChange then has at most the background left to change.
  if (PlainBlank(look) && attributes_ && !attributes_->reverse &&
      !attributes_->blink) {
    drawn.style.foreground = attributes_->foreground;
    drawn.style.bold = attributes_->bold;
  }
  if (cursor_ != target) {
    std::string move = moves_.to(target.row, target.column);
    // Shortcuts are tried only when the cursor is on the target's row, left of it and inside the
    // page, so looks_ covers every cell in between.
    if (cursor_ && cursor_->row == target.row &&
        cursor_->column < target.column && cursor_->column >= origin.column) {
      const int gap = target.column - cursor_->column;
      if (moves_.right) {
        std::string right = moves_.right(gap);
        if (!right.empty() && right.size() < move.size()) move = right;
      }
      // Writing the cells in between again, when they show in the
      // attributes the terminal has, can be shorter still.
      std::string again;
      // Each cell in the gap must look the same in the current attributes; one that does not
      // empties the text, and the shortcut is dropped. Two spaces cost 2 bytes, against a full
      // cursor address.
      for (int j = index - gap; j < index && attributes_; ++j) {
        if (!LooksSame(looks_[j], {looks_[j].glyph, *attributes_})) {
          again.clear();
          break;
        }
        AppendUtf8(looks_[j].glyph, again);
      }
      if (!again.empty() && again.size() < move.size()) move = again;
    }
    out += move;
  }
  out += SgrChange(attributes_, drawn.style);
  attributes_ = drawn.style;
  AppendUtf8(drawn.glyph, out);
  // looks_ keeps the style actually drawn, including any borrowed foreground, which later gap
  // rewrites and LooksSame checks compare against.
  looks_[index] = drawn;
  if (target.column + 1 >= columns) {
    cursor_.reset();  // at the margin, where terminals differ
  } else {
    cursor_ = TerminalCell{target.row, target.column + 1};
  }
}

}  // namespace zq
