#ifndef ZEMBAQIX_BANK_SCRAMBLER_H_
#define ZEMBAQIX_BANK_SCRAMBLER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq {

// The key and addend every text field of the answer file is scrambled
// with. The game and the bank tool both take them from here, so a bank the
// tool writes is one the game reads.
inline constexpr std::string_view kScramblerKey = "vortexplumbingjazk";
inline constexpr uint8_t kScramblerAddend = 0x35;

// The longest key the scrambler accepts (the size of its work buffer).
inline constexpr size_t kMaxScramblerKeyLength = 44;

// Scrambles `field` in place with `key` and kScramblerAddend, or turns a
// scrambled field back into plain text: byte i is XORed with key byte
// i mod L advanced by the addend once per pass through the key. A key that
// is empty or longer than 44 bytes leaves the field as it is.
void FieldScrambler(std::string& field, std::string_view key);

}  // namespace zq

#endif  // ZEMBAQIX_BANK_SCRAMBLER_H_
