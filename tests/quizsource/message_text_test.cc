/*
 * Checks how MessageText makes any bytes fit for a one-line message. Controls, C1 codes and the
 * right-to-left override become U+XXXX, bytes that are not UTF-8 become \xNN, and text past the
 * width (40 unless given) is cut to leave room for "...".
 */
#include "quizsource/message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

TEST(MessageTextTest, ControlsAndBadBytesAreEscapedAndLongTextIsCut) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // The cut counts the shown output in characters. Thirty-nine w plus é is 40 characters and still
  // fits. Thirty-six w plus a six-character escape would be 42, so the escape goes whole. Thirty
  // nulls keep six escapes (36) and then "...".
  const Case cases[] = {
      {"purple", "purple"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"a\x1B[2Jb", "aU+001B[2Jb"},
      {std::string("x\0y", 3), "xU+0000y"},
      {"tab\there\r\n", "tabU+0009hereU+000DU+000A"},
      {"\x7F\xC2\x85", "U+007FU+0085"},  // DEL and a C1 control
      {"\xE2\x80\xAE"
       "abc",
       "U+202Eabc"},                                 // right-to-left override
      {"\xFF\xFEok\xC3", "\\xFF\\xFEok\\xC3"},       // not UTF-8
      {std::string(40, 'w'), std::string(40, 'w')},  // fits exactly
      {std::string(41, 'w'), std::string(37, 'w') + "..."},
      {std::string(5'000'000, 'w'), std::string(37, 'w') + "..."},
      {std::string(39, 'w') + "\xC3\xA9", std::string(39, 'w') + "\xC3\xA9"},
      {std::string(36, 'w') + "\x1B", std::string(36, 'w') + "..."},
      {std::string(30, '\0'), "U+0000U+0000U+0000U+0000U+0000U+0000..."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MessageText(c.text), c.shown) << c.shown;
  // A width of 5 leaves two characters before the three dots.
  EXPECT_EQ(MessageText("abcdef", 5), "ab...");
}

}  // namespace
}  // namespace zq
