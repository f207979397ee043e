/*
 * Checks that saving the question pointer rewrites only the configuration file's first 16-bit word
 * and keeps every later byte. It also checks that a missing file is made again, holding that word
 * alone. Each test gets its own ScratchDir and a fresh QuestionBank.
 */
#include "bank/config_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/bank/bank_fixture.h"
#include "tests/bank/scratch_dir.h"

namespace zq {
namespace {

using fixture::ConfigBytes;
using fixture::FileBytes;
using fixture::PutFile;

class ConfigFileTest : public ::testing::Test {
 protected:
  fixture::ScratchDir dir;
  QuestionBank bank;
};

TEST_F(ConfigFileTest, SavesRewriteTheFirstWordAndKeepEveryOtherByte) {
  // The length 11 is given explicitly because the tail holds a zero byte.
  const std::string rest = std::string("\0\xff extra \r\n", 11);
  PutFile(kConfigFileName, ConfigBytes(74, rest));
  for (int16_t pointer : {1, 250, -1, 32767}) {
    bank.question_pointer = pointer;
    EXPECT_TRUE(SaveQuestionPointer(bank));
    EXPECT_EQ(FileBytes(kConfigFileName), ConfigBytes(pointer, rest));
  }
  // A configuration file that has gone missing is made again.
  std::remove(kConfigFileName);
  EXPECT_TRUE(SaveQuestionPointer(bank));
  EXPECT_EQ(FileBytes(kConfigFileName), ConfigBytes(32767));
}

}  // namespace
}  // namespace zq
