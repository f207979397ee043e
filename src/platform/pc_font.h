#ifndef ZEMBAQIX_PLATFORM_PC_FONT_H_
#define ZEMBAQIX_PLATFORM_PC_FONT_H_

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// A console font file that cannot be read or is not a PC screen font.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A PC screen font (PSF version 1 or 2, as the Linux console uses them,
// plain or gzip-compressed) with its Unicode table: which glyph draws
// which character.
class ScreenFont {
 public:
  // Reads `path`; throws FontError naming the file when it is missing,
  // damaged, or has no Unicode table.
  static ScreenFont Load(const std::filesystem::path& path);
  // Parses the bytes of a font file (already uncompressed); `name` is for
  // the messages.
  static ScreenFont Parse(std::string_view bytes, const std::string& name);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Whether the font draws `code_point`.
  bool Has(char32_t code_point) const { return glyph_of_.contains(code_point); }
  // The rows of the glyph for `code_point` (empty when the font lacks it),
  // each row one bit per pixel, leftmost pixel in the highest bit of the
  // row's first byte.
  std::vector<uint8_t> Glyph(char32_t code_point) const;

 private:
  int width_ = 0;
  int height_ = 0;
  int bytes_per_row_ = 0;
  std::vector<uint8_t> bitmaps_;
  std::map<char32_t, int> glyph_of_;
};

// The 8 x 16 PC text font: one glyph for each of the 256 code page 437
// codes, each row a byte with the leftmost pixel in bit 7.
struct PcFont {
  static constexpr int kWidth = 8;
  static constexpr int kHeight = 16;
  std::array<std::array<uint8_t, kHeight>, 256> glyphs{};
};

// Where Debian's console fonts are installed (the console-setup-linux
// package), and the two VGA fonts the window draws with: the first has
// the accented letters, the second the PC's pictures, Greek and maths
// signs. Each code page 437 character comes from the first that has it.
inline constexpr const char* kConsoleFontDir = "/usr/share/consolefonts";
inline constexpr const char* kPcFontFiles[] = {"Uni2-VGA16.psf.gz",
                                               "FullGreek-VGA16.psf.gz"};

// The code page 437 font made from 8 x 16 `fonts`, looked up through the
// code page's Unicode map (with the look-alike arrows ▶ ◀ where a font
// lacks ► ◄). Throws FontError naming a character none of them draws.
PcFont BuildPcFont(const std::vector<ScreenFont>& fonts);

// Reads kPcFontFiles from `directory` and builds the PC font; a missing
// file throws a FontError that names it and the package to install.
PcFont LoadPcFont(const std::filesystem::path& directory = kConsoleFontDir);

}  // namespace zq

#endif  // ZEMBAQIX_PLATFORM_PC_FONT_H_
