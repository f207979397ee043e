/*
 * Checks ReadInput on three kinds of input. A pipe, opened through its /dev/fd path, is read to
 * its end. An endless device is stopped at the limit and flagged as cut. Open and read failures
 * come back as messages.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tools/common/input_file.h"

namespace zq {
namespace {

TEST(ReadInputTest, ReadsPipesAndDevicesToTheEndOrTheLimit) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string sent = "Q?\nA. a\n";
  ASSERT_EQ(write(ends[1], sent.data(), sent.size()),
            static_cast<ssize_t>(sent.size()));
  // Closing the write end lets the read meet end of input rather than wait for more.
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
