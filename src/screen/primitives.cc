#include "screen/primitives.h"

#include <array>

namespace zq {

namespace {

// The linear address 0000:0463 (or 0040:0063) of the BIOS byte that holds
// the low byte of the CRT controller's port, and what it reads there.
constexpr uint32_t kControllerByteAddress = 0x463;
constexpr uint8_t kMonochromeController = 0xB4;
constexpr uint8_t kColourController = 0xD4;
constexpr uint16_t kMonochromeSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;
constexpr uint8_t kBlank = 32;

// The six characters of a frame: horizontal, vertical and the corners.
struct BoxCharacters {
  uint8_t horizontal, vertical, top_left, top_right, bottom_left, bottom_right;
};

// The frame characters of box style `style` (its low byte): the four line
// styles, or a frame made of that one character.
BoxCharacters BoxCharactersOf(int style) {
  static constexpr std::array<BoxCharacters, 4> kLineStyles = {{
      {196, 179, 218, 191, 192, 217},  // 1 single
      {205, 186, 201, 187, 200, 188},  // 2 double
      {205, 179, 213, 184, 212, 190},  // 3 double horizontal, single vertical
      {196, 186, 214, 183, 211, 189},  // 4 single horizontal, double vertical
  }};
  const auto s = static_cast<uint8_t>(style & 0xFF);
  if (s >= 1 && s <= kLineStyles.size()) return kLineStyles[s - 1];
  return {s, s, s, s, s, s};
}

// The linear cell index of 1-based (row, col) on the page.
int CellIndex(const Machine& m, int row, int col) {
  return (row - 1) * m.pc.ColumnCount() + (col - 1);
}

// Stores the bytes of `text` into consecutive cells from `index` on.
void StoreText(Machine& m, std::string_view text, int index, int attribute) {
  for (char c : text) {
    WriteCell(m, index++, static_cast<uint8_t>(c), attribute & 0xFF);
  }
}

}  // namespace

int16_t DetectVideo(Machine& m) {
  if (m.video.display_class != 0) return m.video.display_class;
  const bool mono = m.pc.MonochromeDisplay();
  m.video.video_segment = mono ? kMonochromeSegment : kColourSegment;
  m.video.display_class = mono ? kDisplayMonochrome : kDisplayVgaColour;
  return m.video.display_class;
}

void WriteCell(Machine& m, int index, uint8_t character, int attribute) {
  if (attribute == kKeepAttribute) {
    m.pc.SetCharacterAt(index, character);
  } else {
    m.pc.SetCellAt(index, {character, static_cast<uint8_t>(attribute)});
  }
}

void DrawBox(Machine& m, int row1, int col1, int row2, int col2, int style,
             int attribute) {
  DetectVideo(m);
  const BoxCharacters box = BoxCharactersOf(style);
  const int attr = attribute & 0xFF;
  const int interior_width = col2 - col1 - 1;
  auto draw_edge = [&](int row, uint8_t left, uint8_t right) {
    int index = CellIndex(m, row, col1);
    WriteCell(m, index++, left, attr);
    for (int i = 0; i < interior_width; ++i) {
      WriteCell(m, index++, box.horizontal, attr);
    }
    WriteCell(m, CellIndex(m, row, col2), right, attr);
  };
  draw_edge(row1, box.top_left, box.top_right);
  for (int row = row1 + 1; row < row2; ++row) {
    WriteCell(m, CellIndex(m, row, col1), box.vertical, attr);
    WriteCell(m, CellIndex(m, row, col2), box.vertical, attr);
  }
  draw_edge(row2, box.bottom_left, box.bottom_right);
}

void FillRect(Machine& m, int row1, int col1, int row2, int col2,
              int attribute) {
  DetectVideo(m);
  for (int row = row1; row <= row2; ++row) {
    for (int col = col1; col <= col2; ++col) {
      WriteCell(m, CellIndex(m, row, col), kBlank, attribute & 0xFF);
    }
  }
}

void PrintAt(Machine& m, std::string_view text, int row, int col,
             int attribute) {
  DetectVideo(m);
  StoreText(m, text, CellIndex(m, row, col), attribute);
}

void PrintAtCursor(Machine& m, std::string_view text, int attribute, int page) {
  DetectVideo(m);
  // The platform keeps one page; text for any other page has nowhere to go.
  if (page != -1 && page != m.pc.ActivePage()) return;
  const int index = m.pc.CursorRow() * m.pc.ColumnCount() + m.pc.CursorColumn();
  StoreText(m, text, index, attribute);
}

uint8_t PeekByte(Machine& m, uint16_t segment, uint16_t offset) {
  const uint32_t address = uint32_t{segment} * 16 + offset;
  if (address != kControllerByteAddress) return 0;
  DetectVideo(m);
  return m.video.video_segment == kMonochromeSegment ? kMonochromeController
                                                     : kColourController;
}

}  // namespace zq
