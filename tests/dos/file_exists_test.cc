#include "dos/file_exists.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/bank/scratch_dir.h"

namespace zq {
namespace {

using fixture::PutFile;

class FileExistsTest : public ::testing::Test {
 protected:
  fixture::ScratchDir dir;
};

TEST_F(FileExistsTest, AnswersForFilesButNotForDirectoriesOrBadNames) {
  PutFile("ZEMBAQIX.CFG", "x");
  PutFile(".hidden", "");
  PutFile(std::string(64, 'a'), "");
  PutFile("odd[1].txt", "");
  mkdir("ZEMBAQIX.WIN", 0755);
  struct Case {
    std::string name;
    int expected;
  };
  const Case cases[] = {
      {"ZEMBAQIX.CFG", -1},
      {".hidden", -1},             // hidden files count
      {std::string(64, 'a'), -1},  // the longest name is searched
      {std::string(65, 'a'), 0},   // one more is refused unsearched
      {"", 0},
      {"ZEMBAQIX.WIN", 0},   // a directory
      {"zembaqix.cfg", -1},  // whatever the case of the letters
      {"Zembaqix.Cfg", -1},
      {"ZEMBAQIX.ANS", 0},
      {std::string("ZEMBAQIX.CFG\0x", 14), 0},
      {"odd[1].txt", -1},  // brackets are no wildcard
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.name), c.expected) << c.name;
  }
}

TEST_F(FileExistsTest, WildcardsMatchOrdinaryAndHiddenFilesOnly) {
  mkdir("ZEMBAQIX.DIR", 0755);
  EXPECT_EQ(FileExists("ZEMBAQIX.*"), 0);  // only a directory matches
  EXPECT_EQ(FileExists("*"), 0);
  PutFile(".ZEMBAQIX.QUE", "");
  EXPECT_EQ(FileExists("*.QUE"), -1);
  EXPECT_EQ(FileExists("?ZEMBAQIX.QU?"), -1);
  EXPECT_EQ(FileExists("*.ANS"), 0);
  EXPECT_EQ(FileExists("odd[1].*"), 0);
  PutFile("odd[1].txt", "");
  EXPECT_EQ(FileExists("odd[1].*"), -1);
  EXPECT_EQ(FileExists("odd1.*"), 0);
}

}  // namespace
}  // namespace zq
