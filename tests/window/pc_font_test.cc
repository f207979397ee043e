#include "window/pc_font.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "window/font_file.h"

namespace zq {
namespace {

// A small font: `count` glyphs of 16 rows, glyph g's rows all the byte g,
// so a wrong glyph shows.
std::string GlyphBytes(int count, int bytes_per_row) {
  std::string bytes;
  for (int g = 0; g < count; ++g) {
    bytes.append(static_cast<size_t>(16 * bytes_per_row), static_cast<char>(g));
  }
  return bytes;
}

void AppendLe16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void AppendLe32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i));
}

// A version 1 font of 256 glyphs: glyph 1 is the smiley, glyph 65 is "A"
// and also a sequence (A with a combining ring) that must not count, glyph
// 200 is the double box corner; the rest have no characters.
std::string Psf1Font() {
  std::string bytes = {'\x36', '\x04', '\x02', '\x10'};
  bytes += GlyphBytes(256, 1);
  for (int g = 0; g < 256; ++g) {
    if (g == 1) AppendLe16(bytes, 0x263A);
    if (g == 65) {
      AppendLe16(bytes, 'A');
      AppendLe16(bytes, 0xFFFE);
      AppendLe16(bytes, 'B');
      AppendLe16(bytes, 0x030A);
    }
    if (g == 200) AppendLe16(bytes, 0x255A);
    AppendLe16(bytes, 0xFFFF);
  }
  return bytes;
}

// A version 2 font of 4 glyphs of 8 x 16 with a UTF-8 table: glyph 2 is
// "é" and "e" with a sequence "Z" that must not count.
std::string Psf2Font(uint32_t width = 8) {
  const uint32_t bytes_per_row = (width + 7) / 8;
  std::string bytes = {'\x72', '\xB5', '\x4A', '\x86'};
  AppendLe32(bytes, 0);   // version
  AppendLe32(bytes, 32);  // header size
  AppendLe32(bytes, 1);   // has a Unicode table
  AppendLe32(bytes, 4);   // glyphs
  AppendLe32(bytes, 16 * bytes_per_row);
  AppendLe32(bytes, 16);
  AppendLe32(bytes, width);
  bytes += GlyphBytes(4, static_cast<int>(bytes_per_row));
  bytes +=
      "\xFF\xFF\xC3\xA9"
      "e\xFEZ\xFF\xFF";
  return bytes;
}

TEST(ScreenFontTest, ReadsBothVersionsThroughTheirUnicodeTables) {
  const ScreenFont v1 = ScreenFont::Parse(Psf1Font(), "v1");
  EXPECT_EQ(v1.Width(), 8);
  EXPECT_EQ(v1.Height(), 16);
  EXPECT_EQ(v1.Glyph(0x263A), std::vector<uint8_t>(16, 1));
  EXPECT_EQ(v1.Glyph('A'), std::vector<uint8_t>(16, 65));
  EXPECT_EQ(v1.Glyph(0x255A), std::vector<uint8_t>(16, 200));
  EXPECT_FALSE(v1.Has('B'));  // only in a sequence
  EXPECT_TRUE(v1.Glyph('B').empty());

  const ScreenFont v2 = ScreenFont::Parse(Psf2Font(), "v2");
  EXPECT_EQ(v2.Glyph(0xE9), std::vector<uint8_t>(16, 2));
  EXPECT_EQ(v2.Glyph('e'), std::vector<uint8_t>(16, 2));
  EXPECT_FALSE(v2.Has('Z'));
  const ScreenFont wide = ScreenFont::Parse(Psf2Font(12), "wide");
  EXPECT_EQ(wide.Width(), 12);
  EXPECT_EQ(wide.Glyph('e').size(), 32u);
}

TEST(ScreenFontTest, DamagedFilesAreErrorsThatNameTheFile) {
  std::string no_table = Psf1Font();
  no_table[2] = 0;
  std::string v2_no_table = Psf2Font();
  v2_no_table[12] = 0;
  std::string bad_utf8 = Psf2Font();
  bad_utf8[32 + 4 * 16 + 2] = '\xC3';
  bad_utf8[32 + 4 * 16 + 3] = '\x41';
  struct Case {
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"", "is not a PC screen font"},
      {"GIF89a-and-more-bytes-than-a-header-needs", "is not a PC screen font"},
      {no_table, "has no Unicode table"},
      {v2_no_table, "has no Unicode table"},
      {Psf1Font().substr(0, 4 + 100 * 16), "is cut short"},
      {Psf1Font().substr(0, Psf1Font().size() - 2), "cut short"},
      {Psf2Font().substr(0, Psf2Font().size() - 1), "cut short"},
      {bad_utf8, "bad UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      ScreenFont::Parse(c.bytes, "fonts/x.psf");
      ADD_FAILURE() << "no error";
    } catch (const FontError& error) {
      const std::string what = error.what();
      EXPECT_NE(what.find("fonts/x.psf"), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

TEST(ScreenFontTest, LoadsPlainAndCompressedFiles) {
  char pattern[] = "/tmp/zq-font-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  const std::string bytes = Psf1Font();
  {
    gzFile out = gzopen((dir / "f.psf.gz").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(out);
    FILE* plain = std::fopen((dir / "f.psf").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), plain);
    std::fclose(plain);
  }
  EXPECT_EQ(LoadScreenFont(dir / "f.psf.gz").Glyph(0x263A),
            std::vector<uint8_t>(16, 1));
  EXPECT_EQ(LoadScreenFont(dir / "f.psf").Glyph('A'),
            std::vector<uint8_t>(16, 65));
  EXPECT_THROW(LoadScreenFont(dir / "missing.psf"), FontError);
  std::filesystem::remove_all(dir);
}

TEST(PcFontTest, AByteNoFontDrawsIsAnErrorThatNamesIt) {
  // Between them the two small fonts draw "A", "é" and a few more, but
  // not most of the code page.
  const ScreenFont v1 = ScreenFont::Parse(Psf1Font(), "v1");
  const ScreenFont v2 = ScreenFont::Parse(Psf2Font(), "v2");
  try {
    BuildPcFont({v1, v2});
    ADD_FAILURE() << "a font set without most glyphs was accepted";
  } catch (const FontError& error) {
    // The first byte no font draws is 2, the black smiley.
    EXPECT_NE(std::string(error.what()).find("☻"), std::string::npos)
        << error.what();
  }
}

TEST(PcFontTest, TheConsoleFontsDrawEveryCodePageCharacter) {
  const PcFont font = LoadPcFont();
  const std::array<uint8_t, 16> blank{};
  for (int code = 0; code < 256; ++code) {
    const bool blank_cell = code == 0 || code == ' ' || code == 255;
    EXPECT_EQ(font.glyphs[code] == blank, blank_cell) << "byte " << code;
  }
  // Characters come from the fonts through the code page's Unicode map.
  const ScreenFont latin =
      LoadScreenFont(std::filesystem::path(kConsoleFontDir) / kPcFontFiles[0]);
  const std::vector<uint8_t> e_acute = latin.Glyph(0xE9);
  EXPECT_TRUE(
      std::equal(e_acute.begin(), e_acute.end(), font.glyphs[130].begin()));
  EXPECT_NE(font.glyphs['A'], font.glyphs['B']);
  // The full block is solid.
  for (uint8_t row : font.glyphs[219]) EXPECT_EQ(row, 0xFF);
}

TEST(PcFontTest, AMissingFontNamesTheFileAndThePackage) {
  try {
    LoadPcFont("/nonexistent/fonts");
    ADD_FAILURE() << "no error";
  } catch (const FontError& error) {
    const std::string what = error.what();
    EXPECT_NE(what.find("/nonexistent/fonts/Uni2-VGA16.psf.gz"),
              std::string::npos)
        << what;
    EXPECT_NE(what.find("console-setup-linux"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace zq
