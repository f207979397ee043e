/*
 * Checks the field scrambler. Its key must be 18 lowercase letters, and two passes with the same
 * key must restore any field. Its stream must step each key byte up by kScramblerAddend once per
 * pass through the key. Keys of no bytes or more than 44 must leave a field alone, and equal text
 * must scramble to equal bytes wherever it sits in an encoded question record.
 */
#include "bank/scrambler.h"

#include <gtest/gtest.h>

#include <string>

#include "bank/answer_file.h"
#include "tests/bank/bank_fixture.h"

namespace zq {
namespace {

TEST(ScramblerTest, KeyIsEighteenLowerCaseLetters) {
  ASSERT_EQ(kScramblerKey.size(), 18u);
  for (char c : kScramblerKey) EXPECT_TRUE(c >= 'a' && c <= 'z') << c;
}

// XOR with one stream undoes itself, so the second pass must restore every case: the empty field,
// spaces, text and all 256 byte values.
TEST(ScramblerTest, ScramblingTwiceGivesTheFieldBack) {
  std::string all_bytes;
  for (int b = 0; b < 256; ++b) all_bytes += static_cast<char>(b);
  const std::string fields[] = {"", "A", std::string(24, ' '),
                                "What is the capital city of France?",
                                all_bytes};
  for (const std::string& plain : fields) {
    std::string field = plain;
    FieldScrambler(field, kScramblerKey);
    // An empty field has nothing to change, so only non-empty fields must differ after one pass.
    if (!plain.empty()) {
      EXPECT_NE(field, plain);
    }
    FieldScrambler(field, kScramblerKey);
    EXPECT_EQ(field, plain);
  }
}

// A field of zero bytes comes out as the stream it is XORed with.
TEST(ScramblerTest, EachPassThroughTheKeyAdvancesItsBytesOnceMore) {
  std::string line(36, '\0');
  FieldScrambler(line, kScramblerKey);
  for (size_t i = 0; i < 36; ++i) {
    // Worked example: i = 20 lies in pass 20 / 18 + 1 = 2, so byte 20 must be key byte 2 plus
    // twice the addend, cut to eight bits.
    const int pass = static_cast<int>(i / 18) + 1;
    const auto expected = static_cast<uint8_t>(
        static_cast<uint8_t>(kScramblerKey[i % 18]) + kScramblerAddend * pass);
    EXPECT_EQ(static_cast<uint8_t>(line[i]), expected) << i;
  }
}

TEST(ScramblerTest, KeysOfNoBytesOrOverFortyFourLeaveTheFieldAlone) {
  const std::string plain = "Paris";
  struct Case {
    size_t key_length;
    bool changes;
  };
  // Lengths 1 and 44 are the outermost key lengths that scramble; 0 and 45 sit just outside and
  // must leave "Paris" unchanged.
  const Case cases[] = {{0, false}, {1, true}, {44, true}, {45, false}};
  for (const Case& c : cases) {
    std::string field = plain;
    FieldScrambler(field, std::string(c.key_length, 'k'));
    EXPECT_EQ(field != plain, c.changes) << c.key_length;
  }
  // All 44 key bytes are used: byte 44 starts the second pass.
  std::string field(45, '\0');
  // 43 'a' bytes and then 'z': field byte 43 takes the last key byte on the first pass, and byte
  // 44 wraps to key byte 0 on pass two.
  const std::string key = std::string(43, 'a') + "z";
  FieldScrambler(field, key);
  EXPECT_EQ(static_cast<uint8_t>(field[43]),
            static_cast<uint8_t>('z' + kScramblerAddend));
  EXPECT_EQ(static_cast<uint8_t>(field[44]),
            static_cast<uint8_t>('a' + 2 * kScramblerAddend));
}

TEST(ScramblerTest, SameTextIsStoredAlikeInAnyFieldOrRecord) {
  QuestionRecord first = fixture::NumberedRecord(1);
  QuestionRecord second = fixture::NumberedRecord(2);
  first.answers[0] = first.answers[2] = second.answers[1] =
      fixture::Padded("Paris", kAnswerWidth);
  const std::string a = EncodeQuestionRecord(first);
  const std::string b = EncodeQuestionRecord(second);
  // Read as answers 0, 1 and 2 of 24 bytes each from offset 108, equal padded text must encode
  // alike at different offsets and in different records, so the stream starts again for each
  // field.
  EXPECT_EQ(a.substr(108, 24), a.substr(156, 24));
  EXPECT_EQ(a.substr(108, 24), b.substr(132, 24));
  EXPECT_NE(a.substr(108, 24), a.substr(132, 24));
}

}  // namespace
}  // namespace zq
