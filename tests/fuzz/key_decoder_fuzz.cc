// The terminal key decoder under any bytes, split anywhere and arriving at
// any times. Every keystroke it gives must be one the game can meet: a
// known extended key, a named key with its PC scan code, or a character
// with no scan code. Bytes that arrive close enough together decode the
// same whatever the split, and nothing stays held once the escape wait has
// passed.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "terminal/key_decoder.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using zq::KeyDecoder;
using zq::KeyStroke;
namespace scan = zq::scan;

const std::set<uint8_t>& ExtendedScanCodes() {
  static const std::set<uint8_t> codes = [] {
    std::set<uint8_t> c = {3,  // Ctrl+@
                           scan::kShiftTab, scan::kF11, scan::kF12};
    for (int f = 0; f < 10; ++f) {
      c.insert(static_cast<uint8_t>(scan::kF1 + f));
      c.insert(static_cast<uint8_t>(scan::kShiftF1 + f));
    }
    for (uint8_t s :
         {scan::kHome, scan::kUp, scan::kPageUp, scan::kLeft, scan::kRight,
          scan::kEnd, scan::kDown, scan::kPageDown, scan::kInsert,
          scan::kDelete, scan::kCtrlLeft, scan::kCtrlRight, scan::kCtrlEnd}) {
      c.insert(s);
    }
    c.insert({118, 119, 132});  // Ctrl+PageDown, Ctrl+Home, Ctrl+PageUp
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      c.insert(*zq::LetterScanCode(letter));
    }
    return c;
  }();
  return codes;
}

bool IsKnownKey(KeyStroke key) {
  if (key.character == 0) return ExtendedScanCodes().count(key.scan_code) > 0;
  constexpr KeyStroke kNamed[] = {zq::stroke::kEsc, zq::stroke::kBackspace,
                                  zq::stroke::kTab, zq::stroke::kEnter};
  if (key.scan_code != 0)
    return std::find(std::begin(kNamed), std::end(kNamed), key) !=
           std::end(kNamed);
  // Those four characters only ever come with their scan codes, and DEL
  // is Backspace.
  return key.character != 27 && key.character != 8 && key.character != 9 &&
         key.character != 13 && key.character != 127;
}

void RequireKnown(const std::vector<KeyStroke>& keys) {
  for (KeyStroke key : keys) {
    zq::fuzz::Require(IsKnownKey(key), "a key outside the key table");
  }
}

std::vector<KeyStroke> Drain(KeyDecoder& decoder, int64_t& now,
                             std::vector<KeyStroke> keys) {
  now += KeyDecoder::kEscapeWaitMicros;
  for (KeyStroke key : decoder.Feed("", now)) keys.push_back(key);
  zq::fuzz::Require(!decoder.PendingDeadline().has_value(),
                    "bytes still held after the escape wait");
  return keys;
}

// Feeds bytes to a decoder in pieces of 1 to 8 bytes, with gaps and polls
// drawn from a seed.
class Splitter {
 public:
  explicit Splitter(uint32_t seed) : state_(seed | 1) {}

  // The keys `bytes` give in pieces with gaps below `max_gap`, polled
  // between pieces now and then when `poll` is set.
  std::vector<KeyStroke> Decode(const std::string& bytes,
                                zq::FunctionKeyStyle style, int64_t max_gap,
                                bool poll) {
    KeyDecoder decoder(style);
    int64_t now = 1;
    std::vector<KeyStroke> keys;
    auto take = [&keys](const std::vector<KeyStroke>& more) {
      keys.insert(keys.end(), more.begin(), more.end());
    };
    for (size_t at = 0; at < bytes.size();) {
      const size_t piece = 1 + Next() % 8;
      take(decoder.Feed(bytes.substr(at, piece), now));
      at += piece;
      now += Next() % max_gap;
      if (poll && Next() % 2) take(decoder.Feed("", now));
    }
    return Drain(decoder, now, keys);
  }

 private:
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  uint32_t state_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const auto style = input.ConsumeBool() ? zq::FunctionKeyStyle::kLegacy
                                         : zq::FunctionKeyStyle::kXterm;
  const uint32_t split_seed = input.ConsumeIntegral<uint32_t>();
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  // All at once.
  KeyDecoder whole_decoder(style);
  int64_t whole_now = 1;
  const std::vector<KeyStroke> whole =
      Drain(whole_decoder, whole_now, whole_decoder.Feed(bytes, whole_now));
  RequireKnown(whole);

  // In pieces, each arriving within the escape wait of the one before:
  // the same keys.
  Splitter splitter(split_seed);
  zq::fuzz::Require(splitter.Decode(bytes, style, KeyDecoder::kEscapeWaitMicros,
                                    false) == whole,
                    "a split changed the keys");
  // In pieces with any gaps, polled at any times: only known keys, and
  // every byte decided in the end.
  RequireKnown(
      splitter.Decode(bytes, style, 3 * KeyDecoder::kEscapeWaitMicros, true));
  return 0;
}
