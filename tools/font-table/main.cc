// zembaqix-font-table: writes the 8 x 16 PC font that the window draws
// with (built from Debian's console fonts) as a C++ source file defining
// zq::kPcFontGlyphs, for a build that cannot read the compressed fonts.
//
//   zembaqix-font-table OUTPUT.cc [FONT-DIRECTORY]

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "window/font_file.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr,
                 "usage: zembaqix-font-table OUTPUT.cc [FONT-DIRECTORY]\n");
    return 2;
  }
  zq::PcFont font;
  try {
    font = argc == 3 ? zq::LoadPcFont(argv[2]) : zq::LoadPcFont();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zembaqix-font-table: %s\n", error.what());
    return 1;
  }
  std::string text =
      "// Made by zembaqix-font-table from the console fonts; do not edit.\n"
      "#include \"web/pc_font_table.h\"\n\n"
      "namespace zq {\n\n"
      "const uint8_t kPcFontGlyphs[256][16] = {\n";
  char row[8];
  for (const auto& glyph : font.glyphs) {
    text += "    {";
    for (size_t i = 0; i < glyph.size(); ++i) {
      std::snprintf(row, sizeof row, "%s0x%02x", i ? ", " : "", glyph[i]);
      text += row;
    }
    text += "},\n";
  }
  text += "};\n\n}  // namespace zq\n";
  const std::string temporary = std::string(argv[1]) + ".new";
  std::ofstream out(temporary, std::ios::binary);
  out << text;
  out.close();
  if (!out || std::rename(temporary.c_str(), argv[1]) != 0) {
    std::fprintf(stderr, "zembaqix-font-table: cannot write %s\n", argv[1]);
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
