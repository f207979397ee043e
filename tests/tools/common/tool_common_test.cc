#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tools/common/input_file.h"
#include "tools/common/message_text.h"

namespace zq {
namespace {

TEST(MessageTextTest, ControlsAndBadBytesAreEscapedAndLongTextIsCut) {
  struct Case {
    std::string text;
    std::string shown;
  };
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
  EXPECT_EQ(MessageText("abcdef", 5), "ab...");
}

TEST(ReadInputTest, ReadsPipesAndDevicesToTheEndOrTheLimit) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string sent = "Q?\nA. a\n";
  ASSERT_EQ(write(ends[1], sent.data(), sent.size()),
            static_cast<ssize_t>(sent.size()));
  close(ends[1]);
  std::string error;
  const auto piped =
      ReadInput("/dev/fd/" + std::to_string(ends[0]), 1000, error);
  close(ends[0]);
  ASSERT_TRUE(piped) << error;
  EXPECT_EQ(piped->bytes, sent);
  EXPECT_FALSE(piped->cut);

  const auto endless = ReadInput("/dev/zero", 4007, error);
  ASSERT_TRUE(endless) << error;
  EXPECT_EQ(endless->bytes, std::string(4007, '\0'));
  EXPECT_TRUE(endless->cut);

  EXPECT_FALSE(ReadInput("/nonexistent/file", 10, error));
  EXPECT_EQ(error, "cannot open: No such file or directory");
  EXPECT_FALSE(ReadInput("/", 10, error));
  EXPECT_EQ(error, "cannot read: Is a directory");
}

}  // namespace
}  // namespace zq
