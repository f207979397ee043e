/*
 * Translates between code page 437 bytes, Unicode code points and UTF-8. Cp437ToUnicode reads two
 * glyph tables on either side of the printable ASCII range. UnicodeToCp437 inverts them through a
 * hash map built on first use. TakeUtf8 is the decoder that both Utf8ToCp437 and TypedCp437 use,
 * and AppendUtf8 is the encoder behind Cp437ToUtf8.
 */
#include "pc/cp437.h"

#include <array>
#include <unordered_map>

namespace zq {

namespace {

// Glyphs of bytes 0-31 and 127-255 as the PC draws them.
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// The index is the byte minus 127, so entry 0 is byte 127 and entry 128 is byte 255.
constexpr std::array<char32_t, 129> kHigh = {
    0x2302,                                                          // 127
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x0020};

const std::unordered_map<char32_t, uint8_t>& ReverseTable() {
  // The map is built once, on the first call, and never destroyed.
  static const auto* table = [] {
    auto* t = new std::unordered_map<char32_t, uint8_t>;
    // Bytes 0 and 255 are left out of both loops, so no code point maps back to them here. When
    // two bytes share a code point, emplace keeps the first entry.
    for (int code = 128; code < 255; ++code) {
      t->emplace(Cp437ToUnicode(static_cast<uint8_t>(code)),
                 static_cast<uint8_t>(code));
    }
    for (int code = 1; code < 32; ++code) {
      t->emplace(kLow[code], static_cast<uint8_t>(code));
    }
    // Byte 127 is added by hand because the loops cover only 1-31 and 128-254.
    t->emplace(0x2302, 127);
    t->emplace(0x00A0, kCp437NoBreakSpace);  // no-break space
    t->emplace(0x03B2, 225);                 // Greek beta drawn as sharp s
    return t;
  }();
  return *table;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t code) {
  if (code < 32) return kLow[code];
  if (code < 127) return code;
  return kHigh[code - 127];
}

std::optional<uint8_t> UnicodeToCp437(char32_t code_point) {
  // Printable ASCII is answered before the map is consulted, so the blank always gives 32.
  if (code_point >= 32 && code_point < 127) {
    return static_cast<uint8_t>(code_point);
  }
  const auto& table = ReverseTable();
  auto it = table.find(code_point);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

// Example: 0xE9 takes the two-byte branch and gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  for (char b : bytes) AppendUtf8(Cp437ToUnicode(static_cast<uint8_t>(b)), out);
  return out;
}

std::optional<char32_t> TakeUtf8(std::string_view& text) {
  if (text.empty()) return std::nullopt;
  const auto b0 = static_cast<uint8_t>(text[0]);
  int length = 0;
  char32_t c = 0;
  // The lead byte's high bits give the length and it keeps only its payload bits; C3 gives length
  // 2 and payload 3.
  if (b0 < 0x80) {
    text.remove_prefix(1);
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    c = b0 & 0x07;
  } else {
    text.remove_prefix(1);
    return std::nullopt;
  }
  // A truncated sequence at the end fails and drops only its lead byte, so decoding can resume at
  // the next byte.
  if (text.size() < static_cast<size_t>(length)) {
    text.remove_prefix(1);
    return std::nullopt;
  }
  for (int i = 1; i < length; ++i) {
    const auto b = static_cast<uint8_t>(text[i]);
    if ((b & 0xC0) != 0x80) {
      text.remove_prefix(1);
      return std::nullopt;
    }
    // With C3 A9, c becomes 3<<6 | 0x29 = 0xE9.
    c = (c << 6) | (b & 0x3F);
  }
  // Overlong forms and surrogates are not characters.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // kMin is indexed by length. C0 80 decodes to 0, which is below 0x80, so it is refused.
  if (c < kMin[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    text.remove_prefix(1);
    return std::nullopt;
  }
  text.remove_prefix(length);
  return c;
}

std::optional<std::string> Utf8ToCp437(std::string_view text,
                                       size_t* bad_offset) {
  std::string out;
  const size_t total = text.size();
  while (!text.empty()) {
    // The offset is taken before TakeUtf8 advances the view, so it marks where the failing
    // character starts.
    const size_t offset = total - text.size();
    auto c = TakeUtf8(text);
    std::optional<uint8_t> code;
    if (c) code = UnicodeToCp437(*c);
    // Both malformed UTF-8 and characters missing from the map end the conversion, and no partial
    // text is returned.
    if (!code) {
      if (bad_offset) *bad_offset = offset;
      return std::nullopt;
    }
    out += static_cast<char>(*code);
  }
  return out;
}

std::string TypedCp437(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    // ASCII bytes, control characters included, pass through unchanged without going through the
    // decoder.
    if (static_cast<uint8_t>(text[0]) < 0x80) {
      out += text[0];
      text.remove_prefix(1);
      continue;
    }
    const auto c = TakeUtf8(text);
    const auto code = c ? UnicodeToCp437(*c) : std::nullopt;
    // ASCII was taken above, so a byte below 0x80 here can only be a control-range glyph or 127;
    // such characters are dropped just like unknown ones.
    if (code && *code >= 0x80) out += static_cast<char>(*code);
  }
  return out;
}

}  // namespace zq
