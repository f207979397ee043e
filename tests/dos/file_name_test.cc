#include "dos/file_name.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/bank/scratch_dir.h"

namespace zq {
namespace {

using fixture::PutFile;

TEST(FindFileNameTest, FindsTheFileWhateverTheCaseOfItsName) {
  fixture::ScratchDir dir;
  PutFile("zembaqix.ans", "");
  PutFile("ZEMBAQIX.QUE", "");
  PutFile("zembaqix.que", "");
  PutFile("zembaqix.cfg", "");
  PutFile("Zembaqix.Cfg", "");
  PutFile("ZEMBAQIX.ANS.new", "");
  symlink("missing-target", "ZEMBAQIX.WIN");
  mkdir("data", 0755);
  PutFile("data/zembaqix.scr", "");
  struct Case {
    const char* name;
    const char* found;
  };
  const Case cases[] = {
      {"ZEMBAQIX.ANS", "zembaqix.ans"},  // only a small-letter copy
      {"zembaqix.ans", "zembaqix.ans"},
      {"ZEMBAQIX.QUE", "ZEMBAQIX.QUE"},  // the exact name comes first
      {"Zembaqix.que", "ZEMBAQIX.QUE"},  // else the first in byte order
      {"ZEMBAQIX.CFG", "Zembaqix.Cfg"},
      {"ZEMBAQIX.WIN", "ZEMBAQIX.WIN"},  // a link, even one to nowhere
      {"ZEMBAQIX.OPN", "ZEMBAQIX.OPN"},  // none: the name as given
      {"ZEMBAQIX.AN", "ZEMBAQIX.AN"},    // the whole name must match
      {"ZEMBAQIX.ANS.NEW", "ZEMBAQIX.ANS.new"},
      {"data/ZEMBAQIX.SCR", "data/zembaqix.scr"},  // in another directory
      {"DATA/ZEMBAQIX.SCR", "DATA/ZEMBAQIX.SCR"},  // directories are exact
      {"nowhere/ZEMBAQIX.SCR", "nowhere/ZEMBAQIX.SCR"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindFileName(c.name), c.found) << c.name;
  }
}

}  // namespace
}  // namespace zq
