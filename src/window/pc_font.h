#ifndef ZEMBAQIX_WINDOW_PC_FONT_H_
#define ZEMBAQIX_WINDOW_PC_FONT_H_

#include <array>
#include <cstdint>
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

// A PC screen font (PSF version 1 or 2, as the Linux console uses them)
// with its Unicode table: which glyph draws which character. Made from the
// file's bytes; reading the file, compressed or not, is font_file.h's.
class ScreenFont {
 public:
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

// The code page 437 font made from 8 x 16 `fonts`, looked up through the
// code page's Unicode map (with the look-alike arrows ▶ ◀ where a font
// lacks ► ◄). Throws FontError naming a character none of them draws.
PcFont BuildPcFont(const std::vector<ScreenFont>& fonts);

}  // namespace zq

#endif  // ZEMBAQIX_WINDOW_PC_FONT_H_
