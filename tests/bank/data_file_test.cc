#include "bank/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/bank/child_process.h"
#include "tests/bank/scratch_dir.h"

namespace zq {
namespace {

using fixture::FileBytes;
using fixture::PutFile;

// The names in directory `dir`.
std::set<std::string> Listing(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

// "saved", or the reason the save failed.
std::string Outcome(const SaveResult& saved) {
  return saved ? "saved" : saved.failure->reason;
}

class DataFileTest : public ::testing::Test {
 protected:
  fixture::ScratchDir dir;
};

TEST_F(DataFileTest, RangesStopAtTheEndAndUnreadableFilesGiveNothing) {
  PutFile("f", "abcdef");
  EXPECT_EQ(ReadFileRange("f", 2, 3), "cde");
  EXPECT_EQ(ReadFileRange("f", 4, 10), "ef");
  EXPECT_EQ(ReadFileRange("f", 9, 2), "");
  EXPECT_EQ(ReadWholeFile("f"), "abcdef");
  EXPECT_EQ(FileSize("f"), 6u);
  FileFailure failure;
  EXPECT_FALSE(ReadFileRange("missing", 0, 1, &failure));
  EXPECT_EQ(failure.Line(), "missing: No such file or directory");
  mkdir("d", 0755);
  EXPECT_FALSE(ReadFileRange("d", 0, 1, &failure));
  EXPECT_EQ(failure.Line(), "d: Is a directory");
  EXPECT_FALSE(ReadWholeFile("missing"));
  EXPECT_EQ(AbsentFileFailure("d").Line(), "d: Is a directory");
  EXPECT_EQ(AbsentFileFailure("missing").Line(),
            "missing: No such file or directory");
}

TEST_F(DataFileTest, AnUpdateSeesTheOldBytesKeepsThePermissionsAndNoTemporary) {
  PutFile("f", "old contents");
  chmod("f", 0640);
  // Another process's temporary of the old fixed name is none of ours.
  PutFile("f.new", "someone else's");
  std::string seen;
  EXPECT_TRUE(UpdateFile("f", [&seen](std::string_view old_bytes) {
    seen = old_bytes;
    return std::string("new");
  }));
  EXPECT_EQ(seen, "old contents");
  EXPECT_EQ(FileBytes("f"), "new");
  struct stat info;
  ASSERT_EQ(stat("f", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(FileBytes("f.new"), "someone else's");
  EXPECT_EQ(Listing("."), (std::set<std::string>{"f", "f.new"}));

  // A missing file is an empty one.
  seen = "?";
  EXPECT_TRUE(UpdateFile("g", [&seen](std::string_view old_bytes) {
    seen = old_bytes;
    return std::string("made");
  }));
  EXPECT_EQ(seen, "");
  EXPECT_EQ(FileBytes("g"), "made");
}

TEST_F(DataFileTest, TwoProcessesUpdatingAtOnceLoseNothing) {
  // Each process adds 1 to a counter many times; a change lost to the
  // other process shows as a total short of the sum.
  constexpr int kRounds = 200;
  PutFile("counter", "0");
  auto count_up = [] {
    for (int i = 0; i < kRounds; ++i) {
      const SaveResult saved = UpdateFile("counter", [](std::string_view old) {
        return std::to_string(std::stoi(std::string(old)) + 1);
      });
      if (!saved) return saved.failure->Line();
    }
    return std::string("done");
  };
  const fixture::Child first = fixture::StartChild(count_up);
  const fixture::Child second = fixture::StartChild(count_up);
  EXPECT_EQ(fixture::FinishChild(first), "done");
  EXPECT_EQ(fixture::FinishChild(second), "done");
  EXPECT_EQ(FileBytes("counter"), std::to_string(2 * kRounds));
  EXPECT_EQ(Listing("."), std::set<std::string>{"counter"});
}

TEST_F(DataFileTest, ASymbolicLinkStaysAndItsTargetGetsTheNewContents) {
  mkdir("elsewhere", 0755);
  PutFile("elsewhere/real", "old");
  ASSERT_EQ(symlink("elsewhere/real", "link"), 0);
  EXPECT_TRUE(UpdateFile("link", [](std::string_view old_bytes) {
    return std::string(old_bytes) + " and new";
  }));
  EXPECT_TRUE(std::filesystem::is_symlink("link"));
  EXPECT_EQ(std::filesystem::read_symlink("link"), "elsewhere/real");
  EXPECT_EQ(FileBytes("elsewhere/real"), "old and new");
  EXPECT_EQ(Listing("."), (std::set<std::string>{"elsewhere", "link"}));
  EXPECT_EQ(Listing("elsewhere"), std::set<std::string>{"real"});
}

TEST_F(DataFileTest, WhatCannotBeSavedIsSaidAndTheOldFileStaysWhole) {
  struct Case {
    const char* what;
    mode_t dir_mode;
    std::optional<mode_t> file_mode;  // nothing: no file to begin with
    std::optional<rlim_t> size_limit;
    std::string outcome;
  };
  const Case cases[] = {
      {"read-only directory, writable file: written in place", 0555, 0666,
       std::nullopt, "saved"},
      {"read-only file", 0777, 0444, std::nullopt, "Permission denied"},
      {"read-only directory, no file", 0555, std::nullopt, std::nullopt,
       "Permission denied"},
      {"full disk", 0777, 0666, 20, "File too large"},
      {"full disk, read-only directory", 0555, 0666, 20, "File too large"},
  };
  fixture::OpenToEveryone(dir.path());
  const std::string old_bytes = "old contents";
  const std::string new_bytes(100, 'n');
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string case_dir = "case" + std::to_string(++n);
    const std::string file = case_dir + "/f";
    mkdir(case_dir.c_str(), 0777);
    if (c.file_mode) {
      PutFile(file, old_bytes);
      chmod(file.c_str(), *c.file_mode);
    }
    chmod(case_dir.c_str(), c.dir_mode);
    const std::string outcome = fixture::RunInChild(
        [&] {
          std::string seen = "(not called)";
          const SaveResult saved = UpdateFile(file, [&](std::string_view old) {
            seen = old;
            return new_bytes;
          });
          if (!saved && saved.failure->file != file) return std::string("?");
          return Outcome(saved) + " after seeing " + seen;
        },
        {.as_ordinary_user = true, .file_size_limit = c.size_limit});
    const std::string old_seen = c.file_mode ? old_bytes : "";
    EXPECT_EQ(outcome, c.outcome + " after seeing " + old_seen);
    if (c.outcome == "saved") {
      EXPECT_EQ(FileBytes(file), new_bytes);
    } else if (c.file_mode) {
      EXPECT_EQ(FileBytes(file), old_bytes);
    }
    const std::set<std::string> expected_names =
        c.file_mode ? std::set<std::string>{"f"} : std::set<std::string>{};
    EXPECT_EQ(Listing(case_dir), expected_names);
  }
}

TEST_F(DataFileTest, SeveralFilesAreReplacedAllOrNone) {
  PutFile("a", "old a");
  PutFile("b", "old b");
  EXPECT_FALSE(ReplaceFiles({{"a", "new a"}, {"no-such-dir/b", "new b"}}));
  EXPECT_EQ(FileBytes("a"), "old a");
  EXPECT_EQ(Listing("."), (std::set<std::string>{"a", "b"}));
  EXPECT_TRUE(ReplaceFiles({{"a", "new a"}, {"b", "new b"}}));
  EXPECT_EQ(FileBytes("a"), "new a");
  EXPECT_EQ(FileBytes("b"), "new b");
  EXPECT_EQ(Listing("."), (std::set<std::string>{"a", "b"}));
}

TEST_F(DataFileTest,
       ADirectoryInAFilesPlaceStopsTheReplacementBeforeAnyRename) {
  PutFile("a", "old a");
  mkdir("b", 0755);
  EXPECT_FALSE(ReplaceFiles({{"a", "new a"}, {"b", "new b"}}));
  EXPECT_EQ(FileBytes("a"), "old a");
  EXPECT_TRUE(std::filesystem::is_directory("b"));
  EXPECT_EQ(Listing("."), (std::set<std::string>{"a", "b"}));
}

// The replacement of a and b by an ordinary user in a sticky directory
// where b belongs to root: the rename over b is refused after a has been
// renamed, so a must get its old contents back (or go, when it was new).
TEST_F(DataFileTest, ARenameRefusedAfterTheFirstPutsTheFirstFileBack) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to own b";
  fixture::OpenToEveryone(".");
  for (const bool a_existed : {true, false}) {
    SCOPED_TRACE(a_existed ? "a existed" : "a was new");
    std::filesystem::remove_all("sticky");
    mkdir("sticky", 0);
    chmod("sticky", 01777);
    if (a_existed) {
      PutFile("sticky/a", "old a");
      ASSERT_EQ(
          chown("sticky/a", fixture::kOrdinaryUser, fixture::kOrdinaryGroup),
          0);
    }
    PutFile("sticky/b", "old b");
    chmod("sticky/b", 0666);
    const std::string result = fixture::RunInChild(
        [] {
          return ReplaceFiles({{"sticky/a", "new a"}, {"sticky/b", "new b"}})
                     ? "replaced"
                     : "refused";
        },
        {.as_ordinary_user = true});
    EXPECT_EQ(result, "refused");
    EXPECT_EQ(std::filesystem::exists("sticky/a"), a_existed);
    if (a_existed) {
      EXPECT_EQ(FileBytes("sticky/a"), "old a");
    }
    EXPECT_EQ(FileBytes("sticky/b"), "old b");
    const std::set<std::string> left = a_existed
                                           ? std::set<std::string>{"a", "b"}
                                           : std::set<std::string>{"b"};
    EXPECT_EQ(Listing("sticky"), left);
  }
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
  const SaveResult saved = WriteFileBytesAt("d", 0, "x");
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.failure->Line(), "d: Is a directory");
}

// The names of the files in the current directory, in order.
std::vector<std::string> DirectoryNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DataFileTest, TheFileThereIsReadAndWrittenWhateverTheCaseOfItsName) {
  struct Case {
    const char* on_disk;  // "" when the file is missing
    const char* written;  // the file that holds the new bytes
  };
  const Case cases[] = {
      {"ZEMBAQIX.WIN", "ZEMBAQIX.WIN"},
      {"zembaqix.win", "zembaqix.win"},
      {"Zembaqix.Win", "Zembaqix.Win"},
      {"", "ZEMBAQIX.WIN"},  // created under the name as the game spells it
  };
  using Write = bool (*)(std::string_view bytes);
  const std::pair<const char*, Write> writes[] = {
      {"updated",
       [](std::string_view bytes) {
         return static_cast<bool>(UpdateFile(
             "ZEMBAQIX.WIN",
             [bytes](std::string_view) { return std::string(bytes); }));
       }},
      {"written in place",
       [](std::string_view bytes) {
         return static_cast<bool>(WriteFileBytesAt("ZEMBAQIX.WIN", 0, bytes));
       }},
      {"replaced with others",
       [](std::string_view bytes) {
         return ReplaceFiles({{"ZEMBAQIX.WIN", std::string(bytes)}});
       }},
  };
  for (const auto& [how, write] : writes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(how) + " " + c.on_disk);
      fixture::ScratchDir scratch;
      if (*c.on_disk != '\0') {
        PutFile(c.on_disk, "old");
        EXPECT_EQ(ReadWholeFile("ZEMBAQIX.WIN"), "old");
        EXPECT_EQ(FileSize("ZEMBAQIX.WIN"), 3u);
        EXPECT_EQ(ReadFileRange("ZEMBAQIX.WIN", 1, 1), "l");
      }
      EXPECT_TRUE(write("new"));
      EXPECT_EQ(FileBytes(c.written), "new");
      EXPECT_EQ(DirectoryNames(), std::vector<std::string>{c.written});
    }
  }
}

}  // namespace
}  // namespace zq
