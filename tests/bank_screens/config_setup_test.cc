/*
 * Tests the configuration file in a scratch directory on a headless platform. A first run shows a
 * yellow notice, waits 35 or 36 ticks and writes the word 74. Reading keeps only the first 16-bit
 * word, and a file under two bytes gives 0. A missing file ends the program on the missing-data
 * screen, and creating over an old file replaces only its first word.
 */
#include "bank_screens/config_setup.h"

#include <gtest/gtest.h>

#include <string>

#include "bank/config_file.h"
#include "dos/program_end.h"
#include "testing/headless.h"
#include "tests/bank/bank_fixture.h"
#include "tests/bank/scratch_dir.h"

namespace zq {
namespace {

using fixture::ConfigBytes;
using fixture::FileBytes;
using fixture::PutFile;

class ConfigSetupTest : public ::testing::Test {
 protected:
  fixture::ScratchDir dir;
  HeadlessPlatform pc;
  Machine m{pc};
  QuestionBank bank;
};

TEST_F(ConfigSetupTest, FirstRunShowsTheNoticeThenWritesSeventyFour) {
  const uint32_t start = pc.Ticks();
  EXPECT_TRUE(CreateConfigFile(m));
  EXPECT_EQ(pc.ScreenText(14, 1, 26), "Initializing Zembaqix.....");
  EXPECT_EQ(pc.AttributeAt(14, 1), 14);
  EXPECT_EQ(pc.RowText(1), std::string(80, ' '));
  const uint32_t waited = pc.Ticks() - start;
  // The wait can start on either side of a tick boundary, so one tick of slack is allowed.
  EXPECT_GE(waited, 35u);
  EXPECT_LE(waited, 36u);
  EXPECT_EQ(FileBytes(kConfigFileName), ConfigBytes(74));
}

TEST_F(ConfigSetupTest, ReadsTheFirstWordOnly) {
  struct Case {
    std::string bytes;
    int16_t saved;
  };
  const Case cases[] = {
      {ConfigBytes(74), 74},
      {ConfigBytes(300, "more bytes"), 300},
      {ConfigBytes(-2), -2},
      {std::string("\x05", 1), 0},  // too short to hold a word
      {"", 0},
  };
  for (const Case& c : cases) {
    PutFile(kConfigFileName, c.bytes);
    // Setting 99 first shows that each read stores its own result, including the 0 for short or
    // empty files.
    bank.saved_pointer = 99;
    ReadConfigFile(m, bank);
    EXPECT_EQ(bank.saved_pointer, c.saved);
  }
}

TEST_F(ConfigSetupTest, AMissingFileEndsWithTheMissingDataMessage) {
  // ReadConfigFile does not create the file when it is missing, as the empty FileBytes afterwards
  // shows.
  EXPECT_THROW(ReadConfigFile(m, bank), EndProgram);
  EXPECT_EQ(pc.ScreenText(2, 19, 41),
            "Zembaqix has not been properly installed.");
  EXPECT_EQ(FileBytes(kConfigFileName), "");
}

TEST_F(ConfigSetupTest, CreatingOverAnOldFileKeepsItsOtherBytes) {
  PutFile(kConfigFileName, ConfigBytes(300, "tail"));
  EXPECT_TRUE(CreateConfigFile(m));
  EXPECT_EQ(FileBytes(kConfigFileName), ConfigBytes(74, "tail"));
}

}  // namespace
}  // namespace zq
