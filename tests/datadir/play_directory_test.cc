// The choice of the directory a run plays in, on real directories.

#include "datadir/play_directory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/bank/child_process.h"
#include "tests/bank/scratch_dir.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using fixture::DirectoryNames;
using fixture::FileBytes;

void Put(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A scratch tree: a start directory, a home with no data yet, and an
// installed data directory with a bank and both screens.
class PlayDirectoryTest : public ::testing::Test {
 protected:
  PlayDirectoryTest() {
    fs::create_directories(start_);
    for (const char* name :
         {"ZEMBAQIX.ANS", "ZEMBAQIX.QUE", "ZEMBAQIX.SCR", "ZEMBAQIX.OPN"})
      Put(installed_ / name, std::string("installed ") + name);
  }
  ~PlayDirectoryTest() override { fs::remove_all(root_); }

  fs::path root_ = fixture::MakeTemporaryDirectory("zq-datadir");
  fs::path start_ = root_ / "start";
  fs::path own_ = root_ / "home" / ".local" / "share" / "zembaqix";
  fs::path installed_ = root_ / "usr" / "share" / "zembaqix";
};

TEST_F(PlayDirectoryTest, ABankInTheStartDirectoryPlaysThere) {
  Put(start_ / "ZEMBAQIX.ANS", "mine");
  Put(start_ / "ZEMBAQIX.QUE", "mine");
  Put(start_ / "ZEMBAQIX.OPN", "my opening");
  const PlayDirectory chosen = ChoosePlayDirectory(start_, own_, installed_);
  EXPECT_EQ(chosen.directory, start_);
  // Its own opening screen, the installed backdrop, nothing copied.
  EXPECT_EQ(chosen.opening_screen_file, "ZEMBAQIX.OPN");
  EXPECT_EQ(chosen.game_screen_file, (installed_ / "ZEMBAQIX.SCR").string());
  EXPECT_EQ(DirectoryNames(start_),
            (std::vector<std::string>{"ZEMBAQIX.ANS", "ZEMBAQIX.OPN",
                                      "ZEMBAQIX.QUE"}));
  EXPECT_FALSE(fs::exists(own_));
}

TEST_F(PlayDirectoryTest, FileNamesMatchWhateverTheirCase) {
  Put(start_ / "zembaqix.ans", "mine");
  Put(start_ / "Zembaqix.Scr", "my backdrop");
  const PlayDirectory chosen = ChoosePlayDirectory(start_, own_, installed_);
  EXPECT_EQ(chosen.directory, start_);
  EXPECT_EQ(chosen.game_screen_file, "ZEMBAQIX.SCR");
  EXPECT_EQ(chosen.opening_screen_file, (installed_ / "ZEMBAQIX.OPN").string());
  EXPECT_FALSE(fs::exists(own_));
}

TEST_F(PlayDirectoryTest, ElsewhereTheOwnDirectoryIsMadeAndGivenTheBank) {
  const PlayDirectory chosen = ChoosePlayDirectory(start_, own_, installed_);
  EXPECT_EQ(chosen.directory, own_);
  EXPECT_EQ(DirectoryNames(own_),
            (std::vector<std::string>{".installed-bank", "ZEMBAQIX.ANS",
                                      "ZEMBAQIX.QUE"}));
  EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.ANS"), "installed ZEMBAQIX.ANS");
  EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.QUE"), "installed ZEMBAQIX.QUE");
  EXPECT_EQ(chosen.game_screen_file, (installed_ / "ZEMBAQIX.SCR").string());
  EXPECT_EQ(chosen.opening_screen_file, (installed_ / "ZEMBAQIX.OPN").string());
  EXPECT_TRUE(DirectoryNames(start_).empty());
}

TEST_F(PlayDirectoryTest, AnOwnDirectoryInUseKeepsEverything) {
  Put(own_ / "ZEMBAQIX.ANS", "own bank");
  Put(own_ / "ZEMBAQIX.QUE", "own order");
  Put(own_ / "ZEMBAQIX.CFG", "position");
  Put(own_ / "ZEMBAQIX.WIN", "scores");
  Put(own_ / "ZEMBAQIX.SCR", "own backdrop");
  const PlayDirectory chosen = ChoosePlayDirectory(start_, own_, installed_);
  EXPECT_EQ(chosen.directory, own_);
  EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.ANS"), "own bank");
  EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.QUE"), "own order");
  EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.CFG"), "position");
  EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.WIN"), "scores");
  EXPECT_EQ(chosen.game_screen_file, "ZEMBAQIX.SCR");
  // The game then plays in its own data even without installed data.
  EXPECT_EQ(ChoosePlayDirectory(start_, own_, std::nullopt).directory, own_);
}

// A later version's bank reaches a player whose copy is still the one that
// was copied; a bank the player changed or built is never touched.
TEST_F(PlayDirectoryTest, ANewInstalledBankReplacesAnUntouchedCopyOnly) {
  struct Case {
    const char* name;
    // Before the installed bank changes: what the player did to the copy.
    std::string own_bank;  // empty: kept the copy as it was
    bool fingerprint_kept = true;
    bool replaced = false;
  };
  const Case cases[] = {
      {"an untouched copy", "", true, true},
      {"a bank the player built over it", "my own bank", true, false},
      {"a copy from before fingerprints, unchanged", "", false, true},
      {"a bank of the player's own, no fingerprint", "my own bank", false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(own_);
    Put(installed_ / "ZEMBAQIX.ANS", "bank 1");
    Put(installed_ / "ZEMBAQIX.QUE", "order 1");
    ChoosePlayDirectory(start_, own_, installed_);
    // A game played: position and scores saved.
    Put(own_ / "ZEMBAQIX.CFG", "position");
    Put(own_ / "ZEMBAQIX.WIN", "scores");
    if (!c.own_bank.empty()) {
      Put(own_ / "ZEMBAQIX.ANS", c.own_bank);
      Put(own_ / "ZEMBAQIX.QUE", "my order");
    }
    if (!c.fingerprint_kept) fs::remove(own_ / ".installed-bank");
    // Unchanged installed data changes nothing.
    ChoosePlayDirectory(start_, own_, installed_);
    EXPECT_TRUE(fs::exists(own_ / "ZEMBAQIX.CFG"));

    Put(installed_ / "ZEMBAQIX.ANS", "bank 2");
    Put(installed_ / "ZEMBAQIX.QUE", "order 2");
    EXPECT_EQ(ChoosePlayDirectory(start_, own_, installed_).directory, own_);
    EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.WIN"), "scores");
    if (c.replaced) {
      EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.ANS"), "bank 2");
      EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.QUE"), "order 2");
      EXPECT_FALSE(fs::exists(own_ / "ZEMBAQIX.CFG"));
    } else {
      EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.ANS"), c.own_bank);
      EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.QUE"), "my order");
      EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.CFG"), "position");
    }
    for (const std::string& name : DirectoryNames(own_))
      EXPECT_EQ(name.find(".renew"), std::string::npos) << name;

    // The replaced bank is again an untouched copy: the next one replaces
    // it too.
    if (c.replaced) {
      Put(installed_ / "ZEMBAQIX.ANS", "bank 3");
      ChoosePlayDirectory(start_, own_, installed_);
      EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.ANS"), "bank 3");
    }
  }
}

// A new bank that cannot be copied whole leaves the old one to play.
TEST_F(PlayDirectoryTest, ABankThatCannotBeRenewedIsKept) {
  ChoosePlayDirectory(start_, own_, installed_);
  Put(own_ / "ZEMBAQIX.CFG", "position");
  Put(installed_ / "ZEMBAQIX.ANS", "bank 2");
  fs::remove(installed_ / "ZEMBAQIX.QUE");
  EXPECT_EQ(ChoosePlayDirectory(start_, own_, installed_).directory, own_);
  EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.ANS"), "installed ZEMBAQIX.ANS");
  EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.QUE"), "installed ZEMBAQIX.QUE");
  EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.CFG"), "position");
  EXPECT_EQ(DirectoryNames(own_),
            (std::vector<std::string>{".installed-bank", "ZEMBAQIX.ANS",
                                      "ZEMBAQIX.CFG", "ZEMBAQIX.QUE"}));
}

TEST_F(PlayDirectoryTest, NoBankAnywhereIsAnErrorThatMakesNothing) {
  EXPECT_THROW(ChoosePlayDirectory(start_, own_, std::nullopt),
               PlayDirectoryError);
  EXPECT_THROW(ChoosePlayDirectory(start_, std::nullopt, installed_),
               PlayDirectoryError);
  EXPECT_FALSE(fs::exists(own_));
  EXPECT_TRUE(DirectoryNames(start_).empty());
}

TEST_F(PlayDirectoryTest, AnOwnDirectoryThatCannotBeMadeIsAnError) {
  Put(root_ / "home" / ".local", "a file in the way");
  try {
    ChoosePlayDirectory(start_, own_, installed_);
    FAIL() << "no error";
  } catch (const PlayDirectoryError& error) {
    EXPECT_NE(std::string(error.what()).find(own_.string()), std::string::npos)
        << error.what();
  }
}

TEST_F(PlayDirectoryTest, AFailedFillLeavesNoBankBehind) {
  // Installed data with an answer file but no order file: nothing half
  // made counts as a bank on the next run.
  fs::remove(installed_ / "ZEMBAQIX.QUE");
  EXPECT_THROW(ChoosePlayDirectory(start_, own_, installed_),
               PlayDirectoryError);
  EXPECT_FALSE(fs::exists(own_ / "ZEMBAQIX.ANS"));
  for (const std::string& name : DirectoryNames(own_))
    EXPECT_EQ(name.find(".new"), std::string::npos) << name;
}

// Several first runs at the same moment: every one plays in the own
// directory, with the whole installed bank and its fingerprint, and no
// temporary is left.
TEST_F(PlayDirectoryTest, FirstRunsStartingTogetherAllGetTheWholeBank) {
  Put(installed_ / "ZEMBAQIX.ANS", std::string(200000, 'a'));
  Put(installed_ / "ZEMBAQIX.QUE", std::string(2400, 'q'));
  constexpr int kRounds = 15;
  constexpr int kRuns = 8;
  for (int round = 0; round < kRounds; ++round) {
    fs::remove_all(root_ / "home");
    // The runs wait at a pipe, so they start as one.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<fixture::Child> runs;
    for (int i = 0; i < kRuns; ++i) {
      runs.push_back(fixture::StartChild([&] {
        close(go[1]);
        char byte;
        (void)!read(go[0], &byte, 1);
        return ChoosePlayDirectory(start_, own_, installed_).directory == own_
                   ? std::string("own")
                   : std::string("elsewhere");
      }));
    }
    close(go[0]);
    close(go[1]);
    for (const fixture::Child& run : runs)
      EXPECT_EQ(fixture::FinishChild(run), "own") << "round " << round;
    EXPECT_EQ(DirectoryNames(own_),
              (std::vector<std::string>{".installed-bank", "ZEMBAQIX.ANS",
                                        "ZEMBAQIX.QUE"}));
    EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.ANS"), std::string(200000, 'a'));
    if (HasFailure()) break;
  }
}

TEST_F(PlayDirectoryTest, InstalledDataIsTheFirstCandidateHoldingABank) {
  const fs::path bin = root_ / "usr" / "bin";
  fs::create_directories(bin);
  EXPECT_EQ(FindInstalledData(bin, {"../share/zembaqix", "../data"}),
            installed_);
  Put(root_ / "usr" / "data" / "ZEMBAQIX.ANS", "build tree");
  EXPECT_EQ(FindInstalledData(bin, {"../lib", "../data"}),
            root_ / "usr" / "data");
  EXPECT_EQ(FindInstalledData(bin, {"../lib", "."}), std::nullopt);
}

TEST(OwnDataDirectoryTest, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<fs::path> expected;
  };
  const Case cases[] = {
      {"/data", "/home/ann", fs::path("/data/zembaqix")},
      {nullptr, "/home/ann", fs::path("/home/ann/.local/share/zembaqix")},
      // Empty or relative XDG_DATA_HOME is ignored.
      {"", "/home/ann", fs::path("/home/ann/.local/share/zembaqix")},
      {"data", "/home/ann", fs::path("/home/ann/.local/share/zembaqix")},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},
      // So is a relative HOME: it would make the data wherever the game
      // was started.
      {nullptr, "relhome", std::nullopt},
      {"data", "./home", std::nullopt},
      {"/data", "relhome", fs::path("/data/zembaqix")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OwnDataDirectory(c.xdg, c.home), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace zq
