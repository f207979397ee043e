#include "bank/scrambler.h"

#include <array>

namespace zq {

void FieldScrambler(std::string& field, std::string_view key) {
  if (key.empty() || key.size() > kMaxScramblerKeyLength) return;
  // A running copy of the key: every call starts again from the key itself.
  std::array<uint8_t, kMaxScramblerKeyLength> work{};
  for (size_t i = 0; i < key.size(); ++i) {
    work[i] = static_cast<uint8_t>(key[i]);
  }
  size_t k = 0;
  for (char& byte : field) {
    work[k] = static_cast<uint8_t>(work[k] + kScramblerAddend);
    byte = static_cast<char>(static_cast<uint8_t>(byte) ^ work[k]);
    if (++k == key.size()) k = 0;
  }
}

}  // namespace zq
