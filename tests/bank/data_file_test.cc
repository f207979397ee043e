#include "bank/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "scratch_dir.h"

namespace zq {
namespace {

using testing::FileBytes;
using testing::PutFile;

class DataFileTest : public ::testing::Test {
 protected:
  testing::ScratchDir dir;
};

TEST_F(DataFileTest, RangesStopAtTheEndAndUnreadableFilesGiveNothing) {
  PutFile("f", "abcdef");
  EXPECT_EQ(ReadFileRange("f", 2, 3), "cde");
  EXPECT_EQ(ReadFileRange("f", 4, 10), "ef");
  EXPECT_EQ(ReadFileRange("f", 9, 2), "");
  EXPECT_EQ(ReadWholeFile("f"), "abcdef");
  EXPECT_EQ(FileSize("f"), 6u);
  EXPECT_FALSE(ReadFileRange("missing", 0, 1));
  mkdir("d", 0755);
  EXPECT_FALSE(ReadFileRange("d", 0, 1));
  EXPECT_FALSE(ReadWholeFile("missing"));
}

TEST_F(DataFileTest, ReplacingKeepsThePermissionsAndLeavesNoTemporary) {
  PutFile("f", "old contents");
  chmod("f", 0640);
  EXPECT_TRUE(ReplaceFile("f", "new"));
  EXPECT_EQ(FileBytes("f"), "new");
  struct stat info;
  ASSERT_EQ(stat("f", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
  // A temporary left over by an earlier run is written over.
  PutFile("f.new", "stale");
  EXPECT_TRUE(ReplaceFile("f", "newer"));
  EXPECT_EQ(FileBytes("f"), "newer");
  EXPECT_FALSE(std::filesystem::exists("f.new"));
}

TEST_F(DataFileTest, SeveralFilesAreReplacedAllOrNone) {
  PutFile("a", "old a");
  PutFile("b", "old b");
  mkdir("b.new", 0755);
  PutFile("b.new/x", "");
  EXPECT_FALSE(ReplaceFiles({{"a", "new a"}, {"b", "new b"}}));
  EXPECT_EQ(FileBytes("a"), "old a");
  EXPECT_EQ(FileBytes("b"), "old b");
  EXPECT_FALSE(std::filesystem::exists("a.new"));
  std::filesystem::remove_all("b.new");
  EXPECT_TRUE(ReplaceFiles({{"a", "new a"}, {"b", "new b"}}));
  EXPECT_EQ(FileBytes("a"), "new a");
  EXPECT_EQ(FileBytes("b"), "new b");
}

TEST_F(DataFileTest, BytesWrittenInPlaceKeepTheRestOfTheFile) {
  PutFile("f", "0123456789");
  EXPECT_TRUE(WriteFileBytesAt("f", 3, "ab"));
  EXPECT_EQ(FileBytes("f"), "012ab56789");
  EXPECT_TRUE(WriteFileBytesAt("f", 9, "XYZ"));
  EXPECT_EQ(FileBytes("f"), "012ab5678XYZ");
  EXPECT_TRUE(WriteFileBytesAt("g", 0, "new"));
  EXPECT_EQ(FileBytes("g"), "new");
  mkdir("d", 0755);
  EXPECT_FALSE(WriteFileBytesAt("d", 0, "x"));
}

}  // namespace
}  // namespace zq
