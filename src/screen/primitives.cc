#include "screen/primitives.h"

namespace zq {

int16_t DetectVideo(Machine& m) {
  if (m.video.display_class != 0) return m.video.display_class;
  const bool mono = m.pc.MonochromeDisplay();
  m.video.video_segment = mono ? 0xB000 : 0xB800;
  m.video.retrace_port = 0;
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

void PrintAt(Machine& m, std::string_view text, int row, int col,
             int attribute) {
  if (m.video.video_segment == 0) DetectVideo(m);
  int index = (row - 1) * m.pc.ColumnCount() + (col - 1);
  for (char c : text) {
    WriteCell(m, index++, static_cast<uint8_t>(c), attribute & 0xFF);
  }
}

}  // namespace zq
