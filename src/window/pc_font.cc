/*
 * Reads PC screen fonts of both PSF versions into a block of glyph bitmaps plus a map from Unicode
 * code point to glyph index. It then assembles the 256-glyph code page 437 font from a list of
 * such fonts. Parse fills width, height, row size, the bitmap block and the map. Glyph slices one
 * bitmap out of that block by index. BuildPcFont asks each font, through Has and Glyph, for every
 * code page byte in turn.
 */
#include "window/pc_font.h"

#include <cstring>

#include "pc/cp437.h"

namespace zq {

namespace {

// Leading bytes that tell the two versions apart: the version 1 header is four bytes, and the
// version 2 header is at least kPsf2HeaderSize.
constexpr uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr uint8_t kPsf1Has512 = 0x01;
constexpr uint8_t kPsf1HasTable = 0x02;
// Version 1 table entries are 16-bit little-endian values: a sequence marker, an end-of-glyph
// marker, or else a code point.
constexpr uint16_t kPsf1Sequence = 0xFFFE;
constexpr uint16_t kPsf1End = 0xFFFF;
constexpr uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint32_t kPsf2HasTable = 0x01;
// Version 2 table entries are UTF-8, separated by these single bytes, which never begin a valid
// UTF-8 character.
constexpr uint8_t kPsf2Sequence = 0xFE;
constexpr uint8_t kPsf2End = 0xFF;
constexpr size_t kPsf2HeaderSize = 32;

// Reads four bytes at `offset` as a little-endian number, highest byte shifted in first: bytes 01
// 02 00 00 give 0x0201. The caller ensures that offset + 4 fits.
uint32_t Le32(std::string_view bytes, size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<uint8_t>(bytes[offset + i]);
  }
  return value;
}

}  // namespace

// Both branches set glyph_start and table_start, so the shared code below copies the bitmaps and
// walks the table the same way. A font without a Unicode table is refused, since glyphs are found
// only through it.
ScreenFont ScreenFont::Parse(std::string_view bytes, const std::string& name) {
  auto bad = [&](const std::string& why) {
    return FontError("the console font " + name + " " + why);
  };
  ScreenFont font;
  size_t glyph_count = 0;
  size_t glyph_start = 0;
  size_t table_start = 0;
  bool utf8_table = false;
  if (bytes.size() >= 4 &&
      std::memcmp(bytes.data(), kPsf1Magic, sizeof kPsf1Magic) == 0) {
    // Byte 2 holds the mode flags and byte 3 the glyph height; version 1 glyphs are always 8
    // pixels wide, so each row is one byte.
    const uint8_t mode = static_cast<uint8_t>(bytes[2]);
    if ((mode & kPsf1HasTable) == 0) throw bad("has no Unicode table");
    font.width_ = 8;
    font.height_ = static_cast<uint8_t>(bytes[3]);
    font.bytes_per_row_ = 1;
    glyph_count = (mode & kPsf1Has512) ? 512 : 256;
    glyph_start = 4;
    // With height 16 and 256 glyphs, the table starts at 4 + 4096 = 4100.
    table_start = glyph_start + glyph_count * font.height_;
  } else if (bytes.size() >= kPsf2HeaderSize &&
             std::memcmp(bytes.data(), kPsf2Magic, sizeof kPsf2Magic) == 0) {
    // The fixed fields sit at offsets 8 to 28 of the 32-byte header; the header may be longer, so
    // the glyphs start at its stated size.
    const uint32_t header_size = Le32(bytes, 8);
    const uint32_t flags = Le32(bytes, 12);
    glyph_count = Le32(bytes, 16);
    const uint32_t glyph_size = Le32(bytes, 20);
    font.height_ = static_cast<int>(Le32(bytes, 24));
    font.width_ = static_cast<int>(Le32(bytes, 28));
    if ((flags & kPsf2HasTable) == 0) throw bad("has no Unicode table");
    // Rows round up to whole bytes: width 8 gives 1, width 9 gives 2.
    font.bytes_per_row_ = (font.width_ + 7) / 8;
    // These bounds keep the table offset far from overflowing. The stated glyph size must agree
    // with width and height, or Glyph would slice the bitmaps at the wrong places.
    if (font.width_ <= 0 || font.height_ <= 0 || font.width_ > 64 ||
        font.height_ > 64 || glyph_count > 65536 ||
        glyph_size != static_cast<uint32_t>(font.bytes_per_row_) *
                          static_cast<uint32_t>(font.height_) ||
        header_size < kPsf2HeaderSize || header_size > bytes.size()) {
      throw bad("has a damaged header");
    }
    glyph_start = header_size;
    table_start = glyph_start + glyph_count * glyph_size;
    utf8_table = true;
  } else {
    throw bad("is not a PC screen font (PSF)");
  }
  // Checked before copying, so the bitmap range never runs past the end of the bytes.
  if (table_start > bytes.size()) throw bad("is cut short");
  font.bitmaps_.assign(bytes.begin() + glyph_start,
                       bytes.begin() + table_start);

  std::string_view table = bytes.substr(table_start);
  // Each glyph owns one run of table entries that ends in its end marker; a table that runs out
  // before every glyph's run has closed is refused.
  for (size_t glyph = 0; glyph < glyph_count; ++glyph) {
    bool in_sequence = false;  // sequences of combining characters: skipped
    for (;;) {
      if (table.empty()) throw bad("has a Unicode table that is cut short");
      char32_t code_point = 0;
      if (utf8_table) {
        const uint8_t byte = static_cast<uint8_t>(table.front());
        if (byte == kPsf2End) {
          table.remove_prefix(1);
          break;
        }
        if (byte == kPsf2Sequence) {
          table.remove_prefix(1);
          in_sequence = true;
          continue;
        }
        const std::optional<char32_t> decoded = TakeUtf8(table);
        if (!decoded) throw bad("has bad UTF-8 in its Unicode table");
        code_point = *decoded;
      } else {
        if (table.size() < 2)
          throw bad("has a Unicode table that is cut short");
        const uint16_t value =
            static_cast<uint16_t>(static_cast<uint8_t>(table[0]) |
                                  static_cast<uint8_t>(table[1]) << 8);
        table.remove_prefix(2);
        // Unlike version 2, the two bytes are consumed before the markers are checked.
        if (value == kPsf1End) break;
        if (value == kPsf1Sequence) {
          in_sequence = true;
          continue;
        }
        code_point = value;
      }
      // Once a sequence marker is seen, the rest of that glyph's entries are skipped. emplace
      // keeps an existing entry, so when two glyphs list the same code point, the earlier glyph
      // wins.
      if (!in_sequence) {
        font.glyph_of_.emplace(code_point, static_cast<int>(glyph));
      }
    }
  }
  return font;
}

std::vector<uint8_t> ScreenFont::Glyph(char32_t code_point) const {
  const auto found = glyph_of_.find(code_point);
  if (found == glyph_of_.end()) return {};
  // Glyphs lie back to back, each bytes_per_row_ x height_ bytes: glyph 3 of an 8 x 16 font starts
  // at byte 48.
  const size_t size = static_cast<size_t>(bytes_per_row_) * height_;
  const auto begin = bitmaps_.begin() + found->second * size;
  return std::vector<uint8_t>(begin, begin + size);
}

// For each byte, the exact character is tried in every font before the look-alike is, so a later
// font's exact glyph beats an earlier font's look-alike. Fonts of any size but 8 x 16 are passed
// over.
PcFont BuildPcFont(const std::vector<ScreenFont>& fonts) {
  PcFont pc;
  for (int code = 0; code < 256; ++code) {
    const char32_t wanted = Cp437ToUnicode(static_cast<uint8_t>(code));
    // Bytes 0 and 255 are blank cells, as is the space.
    if (wanted == U' ') continue;
    // Fonts name the pointers of bytes 16 and 17 by their triangle twins.
    const char32_t look_alike = wanted == 0x25BA   ? 0x25B6
                                : wanted == 0x25C4 ? 0x25C0
                                                   : wanted;
    bool found = false;
    for (char32_t candidate : {wanted, look_alike}) {
      for (const ScreenFont& font : fonts) {
        if (font.Width() != PcFont::kWidth ||
            font.Height() != PcFont::kHeight || !font.Has(candidate)) {
          continue;
        }
        const std::vector<uint8_t> rows = font.Glyph(candidate);
        // An 8 x 16 font has one-byte rows, so the glyph is exactly the cell's 16 bytes.
        std::copy(rows.begin(), rows.end(), pc.glyphs[code].begin());
        found = true;
        break;
      }
      if (found) break;
    }
    // Any byte that no font draws stops the whole build; the skipped blank bytes keep their zeroed
    // glyph.
    if (!found) {
      std::string glyph;
      AppendUtf8(wanted, glyph);
      throw FontError("no 8 x 16 console font draws '" + glyph +
                      "' (code page 437 byte " + std::to_string(code) + ")");
    }
  }
  return pc;
}

}  // namespace zq
