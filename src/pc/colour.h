#ifndef ZEMBAQIX_PC_COLOUR_H_
#define ZEMBAQIX_PC_COLOUR_H_

#include <cstdint>

namespace zq {

// The sixteen colours of the PC text screen, numbered as an attribute byte
// holds them. Only the first eight can be a background.
enum class PcColour : uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

// The attribute byte of `fg` on `bg`: foreground in bits 0-3, background in
// bits 4-6 (a light background falls back to its dark half), blink in bit 7.
constexpr uint8_t Attr(PcColour fg, PcColour bg, bool blink = false) {
  return static_cast<uint8_t>((blink ? 0x80 : 0) |
                              (static_cast<int>(bg) & 7) << 4 |
                              static_cast<int>(fg));
}

}  // namespace zq

#endif  // ZEMBAQIX_PC_COLOUR_H_
