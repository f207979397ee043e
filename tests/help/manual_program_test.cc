/*
 * Checks how the manual program is located. `ManualProgramIn` is given a directory and returns the
 * full path of an executable file named "zembadoc" in it, or an empty string when there is none.
 * `FindManualProgram` returns that path for the directory holding the running test binary, or the
 * bare name "zembadoc" when nothing is found there. Each case is set up in its own scratch
 * directory, which is created empty and removed when the case ends.
 */
#include "help/manual_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zq {
namespace {

namespace fs = std::filesystem;

// A scratch directory that is removed again after the test.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    // The gtest random seed and the current test's name go into the directory name, so separate
    // tests and separate runs get different directories; removing it first clears anything an
    // interrupted earlier run left behind.
    path_ =
        fs::temp_directory_path() /
        ("zq_manual_" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDirectory() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void MakeFile(const fs::path& path, fs::perms perms) {
  // The temporary stream is flushed and closed at the end of this statement, so the permissions
  // below are set on a file that already exists.
  std::ofstream(path) << "#!/bin/sh\n";
  fs::permissions(path, perms);
}

TEST(ManualProgramTest, FindsOnlyAnExecutableFileBesideTheGame) {
  struct Case {
    const char* name;
    bool make_file;
    bool make_directory;
    fs::perms perms;
    bool found;
  };
  // The second case shows that an execute bit for others alone is enough to count as executable,
  // even when the owner cannot execute the file; a directory with that name is never accepted,
  // whatever its permissions.
  const Case cases[] = {
      {"executable file", true, false, fs::perms::owner_all, true},
      {"executable for others only", true, false,
       fs::perms::owner_read | fs::perms::others_exec, true},
      {"file without execute permission", true, false,
       fs::perms::owner_read | fs::perms::owner_write, false},
      {"a directory of that name", false, true, fs::perms::owner_all, false},
      {"nothing there", false, false, fs::perms::none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    const fs::path program = dir.path() / "zembadoc";
    if (c.make_file) MakeFile(program, c.perms);
    if (c.make_directory) fs::create_directory(program);
    EXPECT_EQ(ManualProgramIn(dir.path()), c.found ? program.string() : "");
  }
}

TEST(ManualProgramTest, FallsBackToTheBareNameForAPathSearch) {
  // The test program sits beside the built programs; whether the manual
  // program is built there decides the answer.
  const fs::path self = fs::read_symlink("/proc/self/exe");
  // Reading /proc/self/exe ties this test to Linux; the expected answer follows whether a manual
  // program was built next to the test binary.
  const std::string beside = ManualProgramIn(self.parent_path());
  EXPECT_EQ(FindManualProgram(), beside.empty() ? "zembadoc" : beside);
}

}  // namespace
}  // namespace zq
