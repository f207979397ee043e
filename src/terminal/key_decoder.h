#ifndef ZEMBAQIX_TERMINAL_KEY_DECODER_H_
#define ZEMBAQIX_TERMINAL_KEY_DECODER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/key_stroke.h"

namespace zq {

// How a terminal numbers the function keys it sends as "ESC [ n ~". Most
// terminals send F11 and F12 as 23 and 24; the Linux console and rxvt send
// Shift+F1 and Shift+F2 that way (and their F11 and F12 look the same).
enum class FunctionKeyStyle { kXterm, kLegacy };

// The style that suits the terminal named by a TERM value.
FunctionKeyStyle FunctionKeyStyleFor(std::string_view term);

// Turns the bytes a terminal sends into PC keystrokes. Escape sequences are
// looked up in a table of the sequences that common terminals send; Alt
// arrives either as an ESC prefix or as the high bit of a byte; other bytes
// are UTF-8 and become code page 437 characters (characters the code page
// lacks are dropped). A lone ESC becomes the Esc key once no further byte
// has followed it for kEscapeWaitMicros. Time is an input, so the caller
// (and a test) decides when that is.
class KeyDecoder {
 public:
  static constexpr int64_t kEscapeWaitMicros = 25000;

  explicit KeyDecoder(FunctionKeyStyle style = FunctionKeyStyle::kXterm);

  // Takes `bytes` that arrived at `now_micros` (none: time passed) and
  // returns the keystrokes decided by then, in typing order.
  std::vector<KeyStroke> Feed(std::string_view bytes, int64_t now_micros);

  // When the bytes still held (the start of a sequence) will be decided on
  // their own if nothing follows; nothing when no bytes are held.
  std::optional<int64_t> PendingDeadline() const;

 private:
  struct Entry {
    std::string bytes;
    KeyStroke key;
  };
  // What the front of the held bytes means.
  struct Match {
    enum class Kind { kKey, kSkip, kNeedMore } kind = Kind::kNeedMore;
    size_t length = 0;
    KeyStroke key;

    // `length` bytes that make `key`.
    static Match Key(size_t length, KeyStroke key) {
      return {Kind::kKey, length, key};
    }
    // `length` bytes that make no key.
    static Match Skip(size_t length) { return {Kind::kSkip, length, {}}; }
    // Too few bytes to tell yet.
    static Match NeedMore() { return {Kind::kNeedMore, 0, {}}; }
  };

  Match MatchFront(std::string_view held, bool timed_out);
  Match MatchEscape(std::string_view held, bool timed_out);
  Match MatchHighByte(std::string_view held, bool timed_out) const;
  // Drops the rest of an over-long sequence from the front of held_; true
  // once it has ended.
  bool DiscardLongSequence();

  std::vector<Entry> table_;
  std::string held_;
  int64_t last_input_micros_ = 0;
  // Within a sequence too long to be a key: its parameter bytes and its
  // final byte are dropped as they come, however they are split.
  bool discarding_ = false;
};

}  // namespace zq

#endif  // ZEMBAQIX_TERMINAL_KEY_DECODER_H_
