#ifndef ZEMBAQIX_WEB_PC_FONT_TABLE_H_
#define ZEMBAQIX_WEB_PC_FONT_TABLE_H_

#include <cstdint>

namespace zq {

// The window's 8 x 16 PC font, one glyph per code page 437 code, each row a
// byte with the leftmost pixel in bit 7; written at build time by
// zembaqix-font-table.
extern const uint8_t kPcFontGlyphs[256][16];

}  // namespace zq

#endif  // ZEMBAQIX_WEB_PC_FONT_TABLE_H_
