#include "bank/data_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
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

// A kind of file for the tests: at most 16 bytes, starting "T".
const FileKind kTestKind{"a test file", 16, [](std::string_view bytes) {
                           return bytes.starts_with("T");
                         }};

// A save through a symbolic link goes to the file it names only when that
// is a regular file of the player's that already holds a file of its
// kind; otherwise it is refused, the link named, and nothing is written
// anywhere.
TEST_F(DataFileTest, ALinkIsWrittenThroughOnlyToAFileOfItsKindOfThePlayers) {
  struct Case {
    const char* what;
    std::optional<std::string> target_bytes;  // nothing: no target
    bool target_is_directory;
    bool target_of_another_user;
    bool written;
  };
  const Case cases[] = {
      {"a file of its kind", "Told", false, false, true},
      {"a text file", "my notes", false, false, false},
      {"a script", "#!/bin/sh\nrm -rf ~\n", false, false, false},
      {"a file too large for its kind", "T" + std::string(40, 'x'), false,
       false, false},
      {"an empty file", "", false, false, false},
      {"nothing (a dangling link)", std::nullopt, false, false, false},
      {"a directory", std::nullopt, true, false, false},
      {"another user's file of its kind", "Told", false, true, false},
  };
  using Save = SaveResult (*)();
  const std::pair<const char*, Save> saves[] = {
      {"update",
       [] {
         return UpdateFile(
             "link", [](std::string_view) { return std::string("Tnew"); },
             kTestKind);
       }},
      {"bytes in place",
       [] { return WriteFileBytesAt("link", 0, "Tnew", kTestKind); }},
  };
  for (const auto& [how, save] : saves) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(how) + " through a link to " + c.what);
      if (c.target_of_another_user && geteuid() != 0) continue;
      fixture::ScratchDir scratch;
      mkdir("elsewhere", 0777);
      if (c.target_bytes) PutFile("elsewhere/target", *c.target_bytes);
      if (c.target_is_directory) mkdir("elsewhere/target", 0777);
      ASSERT_EQ(symlink("elsewhere/target", "link"), 0);
      SaveResult saved;
      if (c.target_of_another_user) {
        // Root hands the file to nobody; root may still write it, so the
        // save runs as a third user, with the file open to everyone.
        fixture::OpenToEveryone(scratch.path());
        chmod("elsewhere/target", 0666);
        ASSERT_EQ(chown("elsewhere/target", fixture::kOrdinaryUser + 1,
                        fixture::kOrdinaryGroup),
                  0);
        const std::string outcome = fixture::RunInChild(
            [&] { return Outcome(save()); }, {.as_ordinary_user = true});
        saved = outcome == "saved" ? SaveResult{}
                                   : SaveResult{FileFailure{"link", outcome}};
      } else {
        saved = save();
      }
      const bool expect_written = c.written;
      EXPECT_EQ(static_cast<bool>(saved), expect_written)
          << (saved ? "" : saved.failure->Line());
      if (!saved && !c.target_of_another_user) {
        EXPECT_EQ(saved.failure->Line(),
                  "link: a symbolic link, but not to a test file of yours: "
                  "nothing written through it");
      }
      EXPECT_TRUE(std::filesystem::is_symlink("link"));
      if (c.target_bytes) {
        const std::string now = FileBytes("elsewhere/target");
        EXPECT_EQ(now.starts_with("Tnew"), expect_written) << now;
        if (!expect_written) EXPECT_EQ(now, *c.target_bytes);
      }
      const std::set<std::string> in_elsewhere =
          c.target_bytes || c.target_is_directory
              ? std::set<std::string>{"target"}
              : std::set<std::string>{};
      EXPECT_EQ(Listing("elsewhere"), in_elsewhere);
      EXPECT_EQ(Listing("."), (std::set<std::string>{"elsewhere", "link"}));
    }
  }
}

// A file far larger than its kind can be is damaged: a read says so
// without reading it, and an update replaces it without reading it.
TEST_F(DataFileTest, AFileLargerThanItsKindIsNotReadAndIsReplacedWhole) {
  const auto make_huge = [] {
    PutFile("huge", "T");
    ASSERT_EQ(truncate("huge", off_t{1} << 30), 0);  // 1 GB, sparse
  };
  make_huge();
  FileFailure failure;
  EXPECT_FALSE(ReadWholeFile("huge", &failure, kTestKind.max_bytes));
  EXPECT_EQ(failure.Line(),
            "huge: 1073741824 bytes, more than the 16 it can hold");
  std::optional<std::string> seen;
  EXPECT_TRUE(UpdateFile(
      "huge",
      [&seen](std::string_view old_bytes) {
        seen = std::string(old_bytes);
        return std::string("Tnew");
      },
      kTestKind));
  EXPECT_EQ(seen, "");
  EXPECT_EQ(FileBytes("huge"), "Tnew");
  // Where no new file can be made beside it, it is left alone: its old
  // bytes could not be put back.
  make_huge();
  fixture::OpenToEveryone(dir.path());
  chmod(dir.path().c_str(), 0555);
  chmod("huge", 0666);
  const std::string outcome = fixture::RunInChild(
      [] {
        return Outcome(UpdateFile(
            "huge", [](std::string_view) { return std::string("Tnew"); },
            kTestKind));
      },
      {.as_ordinary_user = true});
  chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(outcome, "Permission denied");
  EXPECT_EQ(FileSize("huge"), uint64_t{1} << 30);
}

// A FIFO or a device in a data file's place is refused at once, never
// waited on; the game and the tools would otherwise hang on it.
TEST_F(DataFileTest, AFileThatIsNotARegularFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo("fifo", 0666), 0);
  using Try = std::optional<std::string> (*)(const char* name);
  const std::pair<const char*, Try> tries[] = {
      {"range",
       [](const char* name) {
         FileFailure why;
         return ReadFileRange(name, 0, 2, &why) ? std::nullopt
                                                : std::optional(why.reason);
       }},
      {"whole",
       [](const char* name) {
         FileFailure why;
         return ReadWholeFile(name, &why) ? std::nullopt
                                          : std::optional(why.reason);
       }},
      {"update",
       [](const char* name) {
         const SaveResult saved = UpdateFile(
             name, [](std::string_view) { return std::string("x"); });
         return saved ? std::nullopt : std::optional(saved.failure->reason);
       }},
      {"bytes in place",
       [](const char* name) {
         const SaveResult saved = WriteFileBytesAt(name, 0, "x");
         return saved ? std::nullopt : std::optional(saved.failure->reason);
       }},
  };
  for (const char* name : {"fifo", "/dev/null"}) {
    for (const auto& [how, attempt] : tries) {
      EXPECT_EQ(attempt(name), "not a regular file") << how << " " << name;
    }
  }
}

// A save killed between making its temporary and renaming it leaves the
// temporary; the next start removes those of its own names, and only
// while no save of the file holds its lock.
TEST_F(DataFileTest, StaleTemporariesOfASaveGoWhenNoSaveIsUnderWay) {
  PutFile("ZEMBAQIX.WIN", "scores");
  const std::vector<std::string> stale = {"ZEMBAQIX.WIN.a1B2c3",
                                          "ZEMBAQIX.WIN.XXXXXX"};
  const std::vector<std::string> kept = {
      "ZEMBAQIX.WIN.keep",     // not six letters
      "ZEMBAQIX.WIN.ab-d_f",   // not letters and digits
      "ZEMBAQIX.QUE.a1B2c3",   // another file's
      "notes.txt.a1B2c3",      // not the game's
      "ZEMBAQIX.WINXa1B2c3"};  // no dot
  for (const std::string& name : stale) PutFile(name, "half");
  for (const std::string& name : kept) PutFile(name, "mine");
  mkdir("ZEMBAQIX.WIN.dir123", 0755);
  ASSERT_EQ(symlink("ZEMBAQIX.WIN", "ZEMBAQIX.WIN.lnk456"), 0);

  // A save under way: its lock is held, nothing goes.
  const int held = open("ZEMBAQIX.WIN", O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  EXPECT_EQ(RemoveStaleTemporaries("ZEMBAQIX.WIN"), 0);
  close(held);
  for (const std::string& name : stale)
    EXPECT_TRUE(std::filesystem::exists(name)) << name;

  EXPECT_EQ(RemoveStaleTemporaries("zembaqix.win"), 2);
  std::set<std::string> left(kept.begin(), kept.end());
  left.insert({"ZEMBAQIX.WIN", "ZEMBAQIX.WIN.dir123", "ZEMBAQIX.WIN.lnk456"});
  EXPECT_EQ(Listing("."), left);
  // No file, or a link in its place: nothing is looked at.
  EXPECT_EQ(RemoveStaleTemporaries("ZEMBAQIX.QUE"), 0);
  ASSERT_EQ(symlink("ZEMBAQIX.WIN", "ZEMBAQIX.CFG"), 0);
  PutFile("ZEMBAQIX.CFG.a1B2c3", "half");
  EXPECT_EQ(RemoveStaleTemporaries("ZEMBAQIX.CFG"), 0);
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
         return static_cast<bool>(
             ReplaceFiles({{"ZEMBAQIX.WIN", std::string(bytes)}}));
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
