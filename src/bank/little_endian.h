#ifndef ZEMBAQIX_BANK_LITTLE_ENDIAN_H_
#define ZEMBAQIX_BANK_LITTLE_ENDIAN_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace zq {

// The data files are little-endian whatever the machine: these read and
// write their 16-bit words and 4-byte single-precision reals byte by byte.
// A real's bits are copied with memcpy (the browser build's standard
// library has no std::bit_cast).
static_assert(sizeof(float) == sizeof(uint32_t) &&
                  std::numeric_limits<float>::is_iec559,
              "the data files hold IEEE single-precision reals");

// The 16-bit signed word at `offset` of `bytes` (two bytes must be there).
inline int16_t Int16At(std::string_view bytes, size_t offset) {
  const auto low = static_cast<uint8_t>(bytes[offset]);
  const auto high = static_cast<uint8_t>(bytes[offset + 1]);
  return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

// Appends `value` as a 16-bit little-endian word.
inline void AppendInt16(std::string& out, int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  out += static_cast<char>(bits & 0xFF);
  out += static_cast<char>(bits >> 8);
}

// The single-precision real at `offset` of `bytes` (four bytes must be
// there).
inline float FloatAt(std::string_view bytes, size_t offset) {
  uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) {
    bits = (bits << 8) | static_cast<uint8_t>(bytes[offset + i]);
  }
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Appends `value` as a 4-byte little-endian single-precision real.
inline void AppendFloat(std::string& out, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) {
    out += static_cast<char>(bits & 0xFF);
    bits >>= 8;
  }
}

}  // namespace zq

#endif  // ZEMBAQIX_BANK_LITTLE_ENDIAN_H_
