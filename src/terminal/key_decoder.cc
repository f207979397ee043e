#include "terminal/key_decoder.h"

#include <algorithm>
#include <array>

#include "pc/cp437.h"

namespace zq {

namespace {

constexpr char kEscByte = 0x1B;
constexpr uint8_t kDelByte = 0x7F;
constexpr uint8_t kHighBit = 0x80;
// Ctrl+@ (a NUL byte) is the PC's extended key 3.
constexpr uint8_t kCtrlAtScan = 3;
constexpr uint8_t kCtrlHomeScan = scan_codes::kHome.ctrl;
constexpr uint8_t kCtrlPageDownScan = scan_codes::kPageDown.ctrl;
constexpr uint8_t kCtrlPageUpScan = scan_codes::kPageUp.ctrl;
// A sequence longer than this is garbage, not a key.
constexpr size_t kMaxSequenceBytes = 32;

struct Sequence {
  const char* bytes;
  KeyStroke key;
};

constexpr KeyStroke Ext(uint8_t scan) { return ExtendedKey(scan); }

// The escape sequences of xterm, tmux, screen, rxvt and the Linux console
// that mean the same key on all of them.
constexpr Sequence kCommonSequences[] = {
    // F1-F4: SS3 (xterm, tmux, screen), CSI n ~ (rxvt), CSI [ (Linux).
    {"\x1bOP", Ext(scan::kF1)},
    {"\x1bOQ", Ext(scan::kF1 + 1)},
    {"\x1bOR", Ext(scan::kF1 + 2)},
    {"\x1bOS", Ext(scan::kF1 + 3)},
    {"\x1b[11~", Ext(scan::kF1)},
    {"\x1b[12~", Ext(scan::kF1 + 1)},
    {"\x1b[13~", Ext(scan::kF1 + 2)},
    {"\x1b[14~", Ext(scan::kF1 + 3)},
    {"\x1b[[A", Ext(scan::kF1)},
    {"\x1b[[B", Ext(scan::kF1 + 1)},
    {"\x1b[[C", Ext(scan::kF1 + 2)},
    {"\x1b[[D", Ext(scan::kF1 + 3)},
    {"\x1b[[E", Ext(scan::kF1 + 4)},
    // F5-F10.
    {"\x1b[15~", Ext(scan::kF1 + 4)},
    {"\x1b[17~", Ext(scan::kF1 + 5)},
    {"\x1b[18~", Ext(scan::kF1 + 6)},
    {"\x1b[19~", Ext(scan::kF1 + 7)},
    {"\x1b[20~", Ext(scan::kF1 + 8)},
    {"\x1b[21~", Ext(scan::kF1 + 9)},
    // Shift+F1-F10 with xterm's modifier parameter (2 = Shift).
    {"\x1b[1;2P", Ext(scan::kShiftF1)},
    {"\x1b[1;2Q", Ext(scan::kShiftF1 + 1)},
    {"\x1b[1;2R", Ext(scan::kShiftF1 + 2)},
    {"\x1b[1;2S", Ext(scan::kShiftF1 + 3)},
    {"\x1bO2P", Ext(scan::kShiftF1)},
    {"\x1bO2Q", Ext(scan::kShiftF1 + 1)},
    {"\x1bO2R", Ext(scan::kShiftF1 + 2)},
    {"\x1bO2S", Ext(scan::kShiftF1 + 3)},
    {"\x1b[15;2~", Ext(scan::kShiftF1 + 4)},
    {"\x1b[17;2~", Ext(scan::kShiftF1 + 5)},
    {"\x1b[18;2~", Ext(scan::kShiftF1 + 6)},
    {"\x1b[19;2~", Ext(scan::kShiftF1 + 7)},
    {"\x1b[20;2~", Ext(scan::kShiftF1 + 8)},
    {"\x1b[21;2~", Ext(scan::kShiftF1 + 9)},
    // Shift+F3-F10 as the Linux console and rxvt number them.
    {"\x1b[25~", Ext(scan::kShiftF1 + 2)},
    {"\x1b[26~", Ext(scan::kShiftF1 + 3)},
    {"\x1b[28~", Ext(scan::kShiftF1 + 4)},
    {"\x1b[29~", Ext(scan::kShiftF1 + 5)},
    {"\x1b[31~", Ext(scan::kShiftF1 + 6)},
    {"\x1b[32~", Ext(scan::kShiftF1 + 7)},
    {"\x1b[33~", Ext(scan::kShiftF1 + 8)},
    {"\x1b[34~", Ext(scan::kShiftF1 + 9)},
    // Cursor keys in normal and in application mode.
    {"\x1b[A", Ext(scan::kUp)},
    {"\x1bOA", Ext(scan::kUp)},
    {"\x1b[B", Ext(scan::kDown)},
    {"\x1bOB", Ext(scan::kDown)},
    {"\x1b[C", Ext(scan::kRight)},
    {"\x1bOC", Ext(scan::kRight)},
    {"\x1b[D", Ext(scan::kLeft)},
    {"\x1bOD", Ext(scan::kLeft)},
    // The editing keys.
    {"\x1b[1~", Ext(scan::kHome)},
    {"\x1b[H", Ext(scan::kHome)},
    {"\x1bOH", Ext(scan::kHome)},
    {"\x1b[7~", Ext(scan::kHome)},
    {"\x1b[4~", Ext(scan::kEnd)},
    {"\x1b[F", Ext(scan::kEnd)},
    {"\x1bOF", Ext(scan::kEnd)},
    {"\x1b[8~", Ext(scan::kEnd)},
    {"\x1b[2~", Ext(scan::kInsert)},
    {"\x1b[3~", Ext(scan::kDelete)},
    {"\x1b[5~", Ext(scan::kPageUp)},
    {"\x1b[6~", Ext(scan::kPageDown)},
    // Ctrl with the cursor and editing keys: xterm's modifier parameter
    // (5 = Ctrl), older xterms, rxvt's lower-case SS3 and "^" endings.
    {"\x1b[1;5D", Ext(scan::kCtrlLeft)},
    {"\x1b[5D", Ext(scan::kCtrlLeft)},
    {"\x1bO5D", Ext(scan::kCtrlLeft)},
    {"\x1bOd", Ext(scan::kCtrlLeft)},
    {"\x1b[1;5C", Ext(scan::kCtrlRight)},
    {"\x1b[5C", Ext(scan::kCtrlRight)},
    {"\x1bO5C", Ext(scan::kCtrlRight)},
    {"\x1bOc", Ext(scan::kCtrlRight)},
    {"\x1b[1;5F", Ext(scan::kCtrlEnd)},
    {"\x1b[4;5~", Ext(scan::kCtrlEnd)},
    {"\x1b[8^", Ext(scan::kCtrlEnd)},
    {"\x1b[1;5H", Ext(kCtrlHomeScan)},
    {"\x1b[7^", Ext(kCtrlHomeScan)},
    {"\x1b[5;5~", Ext(kCtrlPageUpScan)},
    {"\x1b[5^", Ext(kCtrlPageUpScan)},
    {"\x1b[6;5~", Ext(kCtrlPageDownScan)},
    {"\x1b[6^", Ext(kCtrlPageDownScan)},
    {"\x1b[Z", Ext(scan::kShiftTab)},
    // Enter on the keypad in application mode.
    {"\x1bOM", stroke::kEnter},
};

// "ESC [ 23 ~" and "ESC [ 24 ~" in each style.
constexpr Sequence kXtermSequences[] = {
    {"\x1b[23~", Ext(scan::kF11)},
    {"\x1b[24~", Ext(scan::kF12)},
};
constexpr Sequence kLegacySequences[] = {
    {"\x1b[23~", Ext(scan::kShiftF1)},
    {"\x1b[24~", Ext(scan::kShiftF1 + 1)},
};

// The length of the UTF-8 sequence that `lead` begins, or 0 when `lead`
// cannot begin one.
size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsContinuation(char byte) {
  return (static_cast<uint8_t>(byte) & 0xC0) == 0x80;
}

bool IsParameterByte(char byte) { return byte >= 0x30 && byte <= 0x3F; }

// rxvt ends Shift+editing keys with "$".
bool IsFinalByte(char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || byte == '$';
}

// The length of the ESC, the introducer and the parameter bytes of the
// CSI ("ESC [") or SS3 ("ESC O") sequence at the front of `held`.
size_t ParameterEnd(std::string_view held) {
  size_t i = 2;
  while (i < held.size() && IsParameterByte(held[i])) ++i;
  return i;
}

// Where a CSI or SS3 sequence at the front of `held` ends: the length up
// to its final byte, npos when it has not ended yet, or 0 when a byte in
// it cannot belong to such a sequence.
size_t SequenceEnd(std::string_view held) {
  const size_t i = ParameterEnd(held);
  if (i == held.size()) return std::string_view::npos;
  if (IsFinalByte(held[i])) return i + 1;
  return 0;
}

}  // namespace

FunctionKeyStyle FunctionKeyStyleFor(std::string_view term) {
  if (term.starts_with("linux") || term.starts_with("rxvt")) {
    return FunctionKeyStyle::kLegacy;
  }
  return FunctionKeyStyle::kXterm;
}

KeyDecoder::KeyDecoder(FunctionKeyStyle style) {
  for (const Sequence& s : kCommonSequences) table_.push_back({s.bytes, s.key});
  const auto& styled =
      style == FunctionKeyStyle::kLegacy ? kLegacySequences : kXtermSequences;
  for (const Sequence& s : styled) table_.push_back({s.bytes, s.key});
  // Alt+letter sent as an ESC prefix, in either case.
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const KeyStroke alt = ExtendedKey(*LetterScanCode(letter));
    table_.push_back({std::string{kEscByte, letter}, alt});
    table_.push_back(
        {std::string{kEscByte, static_cast<char>(letter - 'a' + 'A')}, alt});
  }
}

std::vector<KeyStroke> KeyDecoder::Feed(std::string_view bytes,
                                        int64_t now_micros) {
  // A pause ends an over-long sequence: what comes after it is typed.
  if (now_micros - last_input_micros_ >= kEscapeWaitMicros) discarding_ = false;
  if (!bytes.empty()) {
    held_.append(bytes);
    last_input_micros_ = now_micros;
  }
  const bool timed_out = now_micros - last_input_micros_ >= kEscapeWaitMicros;
  std::vector<KeyStroke> keys;
  while (!held_.empty()) {
    if (discarding_ && (!DiscardLongSequence() || held_.empty())) break;
    const Match match = MatchFront(held_, timed_out);
    if (match.kind == Match::Kind::kNeedMore) break;
    if (match.kind == Match::Kind::kKey) keys.push_back(match.key);
    held_.erase(0, match.length);
  }
  return keys;
}

std::optional<int64_t> KeyDecoder::PendingDeadline() const {
  if (held_.empty()) return std::nullopt;
  return last_input_micros_ + kEscapeWaitMicros;
}

bool KeyDecoder::DiscardLongSequence() {
  size_t i = 0;
  while (i < held_.size() && IsParameterByte(held_[i])) ++i;
  if (i < held_.size()) {
    discarding_ = false;
    if (IsFinalByte(held_[i])) ++i;
  }
  held_.erase(0, i);
  return !discarding_;
}

KeyDecoder::Match KeyDecoder::MatchFront(std::string_view held,
                                         bool timed_out) {
  const auto byte = static_cast<uint8_t>(held[0]);
  if (byte == kEscByte) return MatchEscape(held, timed_out);
  if (byte >= kHighBit) return MatchHighByte(held, timed_out);
  switch (byte) {
    case kDelByte:
    case 8:
      return Match::Key(1, stroke::kBackspace);
    case 9:
      return Match::Key(1, stroke::kTab);
    case 13:
      return Match::Key(1, stroke::kEnter);
    case 0:
      return Match::Key(1, ExtendedKey(kCtrlAtScan));
    default:
      return Match::Key(1, {byte, 0});
  }
}

KeyDecoder::Match KeyDecoder::MatchEscape(std::string_view held,
                                          bool timed_out) {
  const Entry* exact = nullptr;
  bool longer_possible = false;
  for (const Entry& e : table_) {
    if (held.starts_with(e.bytes)) {
      if (!exact || e.bytes.size() > exact->bytes.size()) exact = &e;
    } else if (std::string_view(e.bytes).starts_with(held)) {
      longer_possible = true;
    }
  }
  if (longer_possible && !timed_out) return Match::NeedMore();
  // "ESC O" with a byte after it is a sequence the table lacks, not Alt+O.
  const bool ss3_not_alt =
      exact && exact->bytes.size() == 2 && held[1] == 'O' && held.size() > 2;
  if (exact && !ss3_not_alt) {
    return Match::Key(exact->bytes.size(), exact->key);
  }
  if (held.size() == 1) {
    if (!timed_out) return Match::NeedMore();
    return Match::Key(1, stroke::kEsc);
  }
  if (held[1] == '[' || held[1] == 'O') {
    const size_t end = SequenceEnd(held);
    // A sequence with more parameters than any key has is garbage: its
    // parameters and its final byte are dropped, the same whether they
    // came at once or a few at a time.
    const size_t parameters_end = ParameterEnd(held);
    if (parameters_end > kMaxSequenceBytes) {
      if (end == std::string_view::npos) {
        discarding_ = true;
        return Match::Skip(held.size());
      }
      return Match::Skip(end > 0 ? end : parameters_end);
    }
    if (end == std::string_view::npos) {
      if (!timed_out) return Match::NeedMore();
      // A sequence cut short: ESC and one byte were likely typed as keys;
      // anything longer is a broken sequence and no key at all.
      if (held.size() > 2) return Match::Skip(held.size());
    } else if (end > 0) {
      return Match::Skip(end);  // a key this table does not know
    }
  }
  return Match::Key(1, stroke::kEsc);
}

KeyDecoder::Match KeyDecoder::MatchHighByte(std::string_view held,
                                            bool timed_out) const {
  const auto lead = static_cast<uint8_t>(held[0]);
  // A byte that is no UTF-8 character carries Alt as its high bit.
  const auto meta = [lead]() -> Match {
    const auto scan = LetterScanCode(static_cast<char>(lead & ~kHighBit));
    if (!scan) return Match::Skip(1);
    return Match::Key(1, ExtendedKey(*scan));
  };
  const size_t length = Utf8Length(lead);
  if (length == 0) return meta();
  const size_t present = std::min(length, held.size());
  for (size_t i = 1; i < present; ++i) {
    if (!IsContinuation(held[i])) return meta();
  }
  if (held.size() < length) {
    if (!timed_out) return Match::NeedMore();
    return meta();
  }
  std::string_view text = held.substr(0, length);
  if (!TakeUtf8(text)) return meta();
  // Characters the code page draws as pictures in 1-31 and 127 are not
  // control keys: only the upper half comes from multi-byte characters.
  const std::string code = TypedCp437(held.substr(0, length));
  if (code.empty()) return Match::Skip(length);
  return Match::Key(length, {static_cast<uint8_t>(code[0]), 0});
}

}  // namespace zq
