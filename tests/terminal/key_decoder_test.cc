#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

using Keys = std::vector<KeyStroke>;

constexpr KeyStroke Ext(uint8_t scan) { return ExtendedKey(scan); }
using stroke::kEsc;
constexpr int64_t kWait = KeyDecoder::kEscapeWaitMicros;

std::string Describe(const Keys& keys) {
  std::string out;
  for (const KeyStroke& k : keys) {
    out += "{" + std::to_string(k.character) + "," +
           std::to_string(k.scan_code) + "} ";
  }
  return out;
}

// Everything `bytes` gives when they arrive at once and nothing follows.
Keys DecodeAll(std::string_view bytes,
               FunctionKeyStyle style = FunctionKeyStyle::kXterm) {
  KeyDecoder decoder(style);
  Keys keys = decoder.Feed(bytes, 0);
  const Keys late = decoder.Feed({}, kWait);
  keys.insert(keys.end(), late.begin(), late.end());
  EXPECT_FALSE(decoder.PendingDeadline().has_value());
  return keys;
}

struct SequenceCase {
  const char* terminal;
  std::string bytes;
  Keys expected;
};

// What xterm, tmux, screen, rxvt and the Linux console send for each key.
TEST(KeyDecoderTest, DecodesTheSequencesOfCommonTerminals) {
  const SequenceCase cases[] = {
      {"xterm/tmux/screen F1", "\x1bOP", {Ext(59)}},
      {"xterm F4", "\x1bOS", {Ext(62)}},
      {"linux F1", "\x1b[[A", {Ext(59)}},
      {"linux F5", "\x1b[[E", {Ext(63)}},
      {"rxvt F1", "\x1b[11~", {Ext(59)}},
      {"rxvt F4", "\x1b[14~", {Ext(62)}},
      {"all F5", "\x1b[15~", {Ext(63)}},
      {"all F6", "\x1b[17~", {Ext(64)}},
      {"all F10", "\x1b[21~", {Ext(68)}},
      {"xterm F11", "\x1b[23~", {Ext(133)}},
      {"xterm F12", "\x1b[24~", {Ext(134)}},
      {"xterm Shift+F1", "\x1b[1;2P", {Ext(84)}},
      {"old xterm Shift+F2", "\x1bO2Q", {Ext(85)}},
      {"xterm Shift+F5", "\x1b[15;2~", {Ext(88)}},
      {"xterm Shift+F10", "\x1b[21;2~", {Ext(93)}},
      {"linux Shift+F3", "\x1b[25~", {Ext(86)}},
      {"linux Shift+F10", "\x1b[34~", {Ext(93)}},
      {"xterm Up", "\x1b[A", {Ext(72)}},
      {"application Up", "\x1bOA", {Ext(72)}},
      {"xterm Down", "\x1b[B", {Ext(80)}},
      {"xterm Right", "\x1b[C", {Ext(77)}},
      {"application Left", "\x1bOD", {Ext(75)}},
      {"tmux/linux Home", "\x1b[1~", {Ext(71)}},
      {"xterm Home", "\x1b[H", {Ext(71)}},
      {"application Home", "\x1bOH", {Ext(71)}},
      {"rxvt Home", "\x1b[7~", {Ext(71)}},
      {"tmux/linux End", "\x1b[4~", {Ext(79)}},
      {"xterm End", "\x1b[F", {Ext(79)}},
      {"application End", "\x1bOF", {Ext(79)}},
      {"rxvt End", "\x1b[8~", {Ext(79)}},
      {"Insert", "\x1b[2~", {Ext(82)}},
      {"Delete", "\x1b[3~", {Ext(83)}},
      {"PgUp", "\x1b[5~", {Ext(73)}},
      {"PgDn", "\x1b[6~", {Ext(81)}},
      {"xterm/tmux Ctrl+Left", "\x1b[1;5D", {Ext(115)}},
      {"rxvt Ctrl+Left", "\x1bOd", {Ext(115)}},
      {"old xterm Ctrl+Left", "\x1b[5D", {Ext(115)}},
      {"xterm Ctrl+Right", "\x1b[1;5C", {Ext(116)}},
      {"rxvt Ctrl+Right", "\x1bOc", {Ext(116)}},
      {"xterm Ctrl+End", "\x1b[1;5F", {Ext(117)}},
      {"rxvt Ctrl+End", "\x1b[8^", {Ext(117)}},
      {"Shift+Tab", "\x1b[Z", {Ext(15)}},
      {"keypad Enter", "\x1bOM", {stroke::kEnter}},
      {"Alt+N as ESC prefix", "\x1bn", {Ext(49)}},
      {"Alt+Shift+N", "\x1bN", {Ext(49)}},
      {"Alt+Q", "\x1bq", {Ext(16)}},
      {"Alt+M", "\x1bm", {Ext(50)}},
      {"Alt+Z", "\x1bz", {Ext(44)}},
      {"Alt+O alone", "\x1bO", {Ext(24)}},
      {"Alt+N as meta bit", "\xee", {Ext(49)}},
      {"Alt+C as meta bit", "\xe3", {Ext(46)}},
      {"Alt+R as meta bit", "\xf2", {Ext(19)}},
      {"lone ESC", "\x1b", {stroke::kEsc}},
      {"ESC twice", "\x1b\x1b", {stroke::kEsc, stroke::kEsc}},
      {"Enter", "\r", {stroke::kEnter}},
      {"Tab", "\t", {stroke::kTab}},
      {"Backspace as DEL", "\x7f", {stroke::kBackspace}},
      {"Backspace as ^H", "\x08", {stroke::kBackspace}},
      {"Ctrl+A", "\x01", {{1, 0}}},
      {"Ctrl+Z", "\x1a", {{26, 0}}},
      {"Ctrl+@", std::string(1, '\0'), {Ext(3)}},
      {"printable", "aZ ~", {{'a', 0}, {'Z', 0}, {' ', 0}, {'~', 0}}},
      {"UTF-8 e-acute", "\xc3\xa9", {{130, 0}}},
      {"UTF-8 box line", "\xe2\x94\x80", {{196, 0}}},
      {"UTF-8 pound sign", "\xc2\xa3", {{156, 0}}},
  };
  for (const SequenceCase& c : cases) {
    const Keys keys = DecodeAll(c.bytes);
    EXPECT_EQ(keys, c.expected) << c.terminal << ": got " << Describe(keys)
                                << "want " << Describe(c.expected);
  }
}

TEST(KeyDecoderTest, AllLettersTakeTheirScanCodesWithAlt) {
  const std::string letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  const uint8_t scans[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                           33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  for (size_t i = 0; i < letters.size(); ++i) {
    const char lower = static_cast<char>(letters[i] - 'A' + 'a');
    EXPECT_EQ(DecodeAll(std::string{'\x1b', lower}), Keys{Ext(scans[i])})
        << letters[i];
    EXPECT_EQ(DecodeAll(std::string(1, static_cast<char>(lower | 0x80))),
              Keys{Ext(scans[i])})
        << "meta " << letters[i];
  }
}

TEST(KeyDecoderTest, TheStyleDecidesBetweenF11AndShiftF1) {
  EXPECT_EQ(DecodeAll("\x1b[23~", FunctionKeyStyle::kLegacy), Keys{Ext(84)});
  EXPECT_EQ(DecodeAll("\x1b[24~", FunctionKeyStyle::kLegacy), Keys{Ext(85)});
  EXPECT_EQ(DecodeAll("\x1b[23~", FunctionKeyStyle::kXterm), Keys{Ext(133)});
  EXPECT_EQ(FunctionKeyStyleFor("linux"), FunctionKeyStyle::kLegacy);
  EXPECT_EQ(FunctionKeyStyleFor("rxvt-unicode-256color"),
            FunctionKeyStyle::kLegacy);
  EXPECT_EQ(FunctionKeyStyleFor("xterm-256color"), FunctionKeyStyle::kXterm);
  EXPECT_EQ(FunctionKeyStyleFor("tmux-256color"), FunctionKeyStyle::kXterm);
  EXPECT_EQ(FunctionKeyStyleFor(""), FunctionKeyStyle::kXterm);
}

TEST(KeyDecoderTest, KeysArrivingTogetherComeOutInOrder) {
  EXPECT_EQ(
      DecodeAll("\x1bOP\x1b[1;5Dx\x1b\x1bOQ\r"),
      (Keys{
          Ext(59), Ext(115), {'x', 0}, stroke::kEsc, Ext(60), stroke::kEnter}));
  // Alt+Up and a mouse-free unknown CSI are no keys, and take nothing else.
  EXPECT_EQ(DecodeAll("\x1b[1;3Aa\x1b[99xb\x1bOjc"),
            (Keys{{'a', 0}, {'b', 0}, {'c', 0}}));
}

TEST(KeyDecoderTest, CharactersOutsideTheCodePageAreDropped) {
  // Euro sign, a CJK character, an emoji, and the smiley that the code page
  // draws at byte 1 (which must not become Ctrl+A).
  EXPECT_EQ(DecodeAll("\xe2\x82\xac\xe4\xb8\xad\xf0\x9f\x98\x80\xe2\x98\xba!"),
            (Keys{{'!', 0}}));
}

TEST(KeyDecoderTest, ALoneEscWaitsForTheNextByteThenStandsAlone) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b", 1000).empty());
  ASSERT_TRUE(decoder.PendingDeadline().has_value());
  EXPECT_EQ(*decoder.PendingDeadline(), 1000 + kWait);
  EXPECT_TRUE(decoder.Feed({}, 1000 + kWait - 1).empty());
  EXPECT_EQ(decoder.Feed({}, 1000 + kWait), Keys{stroke::kEsc});
  EXPECT_FALSE(decoder.PendingDeadline().has_value());

  // ESC then a letter in time is Alt; too late it is ESC and the letter.
  EXPECT_EQ(decoder.Feed("\x1b", 100000), Keys{});
  EXPECT_EQ(decoder.Feed("n", 100000 + kWait - 1), Keys{Ext(49)});
  EXPECT_EQ(decoder.Feed("\x1b", 200000), Keys{});
  EXPECT_EQ(decoder.Feed({}, 200000 + kWait), Keys{stroke::kEsc});
  EXPECT_EQ(decoder.Feed("n", 200000 + kWait + 1), (Keys{{'n', 0}}));
}

TEST(KeyDecoderTest, SequencesSplitAcrossReadsAreJoined) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b", 0).empty());
  EXPECT_TRUE(decoder.Feed("[1;", 10000).empty());
  // The wait counts from the latest byte, so a slow link still works.
  EXPECT_TRUE(decoder.Feed({}, 10000 + kWait - 1).empty());
  EXPECT_EQ(decoder.Feed("5F", 20000), Keys{Ext(117)});
  EXPECT_TRUE(decoder.Feed("\xc3", 30000).empty());
  EXPECT_EQ(decoder.Feed("\xa9", 31000), (Keys{{130, 0}}));
}

TEST(KeyDecoderTest, BrokenSequencesGiveNoKeysAfterTheWait) {
  KeyDecoder decoder;
  // A cut-off CSI is dropped whole rather than read as Esc (which would end
  // a game) followed by stray characters.
  EXPECT_TRUE(decoder.Feed("\x1b[1;5", 0).empty());
  EXPECT_TRUE(decoder.Feed({}, kWait).empty());
  EXPECT_FALSE(decoder.PendingDeadline().has_value());
  // ESC and "[" typed quickly are two keys.
  EXPECT_TRUE(decoder.Feed("\x1b[", 0).empty());
  EXPECT_EQ(decoder.Feed({}, kWait), (Keys{stroke::kEsc, {'[', 0}}));
  // A lead byte followed by a non-continuation byte is Alt (meta bit).
  EXPECT_EQ(decoder.Feed("\xeex", 0), (Keys{Ext(49), {'x', 0}}));
  // An endless parameter list is thrown away once it grows too long, and
  // so is the rest of it as it comes, up to its final byte.
  EXPECT_TRUE(decoder.Feed("\x1b[" + std::string(40, '1'), 0).empty());
  EXPECT_FALSE(decoder.PendingDeadline().has_value());
  EXPECT_TRUE(decoder.Feed("2;3q", 1).empty());
  EXPECT_EQ(decoder.Feed("x", 2), (Keys{{'x', 0}}));
  // A pause ends it too: what comes after is typed.
  EXPECT_TRUE(decoder.Feed("\x1b[" + std::string(40, '1'), 10).empty());
  EXPECT_EQ(decoder.Feed("1q", 10 + kWait), (Keys{{'1', 0}, {'q', 0}}));
}

// However the bytes of an over-long sequence are split between reads, they
// give what they give at once: none of its bytes becomes a key, and what
// follows it does.
TEST(KeyDecoderTest, AnOverLongSequenceGivesTheSameKeysHoweverSplit) {
  const std::string params(40, '1');
  const std::vector<std::string> inputs = {
      "\x1b[" + params + "~q",       // ended by its final byte
      "\x1b[" + params + "\x1bOPx",  // cut by the next key (F1)
      "\x1b[" + params + "\rq",      // cut by a control byte
  };
  for (const std::string& bytes : inputs) {
    const Keys whole = DecodeAll(bytes);
    for (size_t split = 1; split < bytes.size(); ++split) {
      KeyDecoder decoder;
      Keys keys = decoder.Feed(bytes.substr(0, split), 0);
      const Keys rest = decoder.Feed(bytes.substr(split), 1000);
      keys.insert(keys.end(), rest.begin(), rest.end());
      const Keys late = decoder.Feed({}, 1000 + kWait);
      keys.insert(keys.end(), late.begin(), late.end());
      EXPECT_EQ(keys, whole) << "split at " << split << ": " << Describe(keys)
                             << "at once: " << Describe(whole);
    }
  }
  EXPECT_EQ(DecodeAll("\x1b[" + params + "~q"), (Keys{{'q', 0}}));
  EXPECT_EQ(DecodeAll("\x1b[" + params + "\x1bOPx"), (Keys{Ext(59), {'x', 0}}));
}

}  // namespace
}  // namespace zq
