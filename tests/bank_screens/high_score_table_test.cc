#include "bank_screens/high_score_table.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "screen/primitives.h"
#include "testing/headless.h"
#include "tests/bank/child_process.h"
#include "tests/bank/high_score_fixture.h"
#include "tests/bank/scratch_dir.h"

namespace zq {
namespace {

using fixture::FileBytes;
using fixture::PutFile;
using fixture::Table;

using Names = std::array<std::string, 4>;
using Scores = std::array<int16_t, 4>;

class UpdateHighScoresTest : public ::testing::Test {
 protected:
  fixture::ScratchDir dir;
  HeadlessPlatform pc;
  Machine m{pc};
};

TEST_F(UpdateHighScoresTest, WithoutAFileOneScorerMakesOneRowAndTheFile) {
  EXPECT_TRUE(UpdateHighScores(m, {"ANN", "BOB", "", ""}, {300, 0, 0, 0}));
  EXPECT_EQ(pc.ScreenText(1, 28, 25), "╔ High Scores to date. ═╗");
  EXPECT_EQ(pc.ScreenText(7, 28, 1), "╚");
  EXPECT_EQ(pc.ScreenText(7, 52, 1), "╝");
  EXPECT_EQ(pc.ScreenText(2, 28, 25), "║ ANN               300 ║");
  for (int row = 3; row <= 6; ++row)
    EXPECT_EQ(pc.ScreenText(row, 29, 23), std::string(23, ' ')) << row;
  for (int col : {28, 29, 30, 45, 50, 52})
    EXPECT_EQ(pc.AttributeAt(2, col), 12) << col;
  EXPECT_EQ(pc.AttributeAt(1, 40), 12);
  EXPECT_EQ(FileBytes(kHighScoreFileName),
            "ANN\r\n 300 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n");
}

TEST_F(UpdateHighScoresTest, ShowsScoringEntriesOnlyButWritesThemAll) {
  const std::string file =
      "Ann     \r\n 12345 \r\nBo\r\n 1500 \r\nCy\r\n 20 \r\nDi\r\n 10 \r\n"
      "Zed\r\n 0 \r\n";
  PutFile(kHighScoreFileName, file);
  EXPECT_TRUE(UpdateHighScores(m, {"Eve", "", "", ""}, {0, 0, 0, 0}));
  EXPECT_EQ(pc.ScreenText(2, 30, 21), "Ann            12,345");
  EXPECT_EQ(pc.ScreenText(3, 30, 21), "Bo              1,500");
  EXPECT_EQ(pc.ScreenText(4, 30, 21), "Cy                 20");
  EXPECT_EQ(pc.ScreenText(6, 29, 23), std::string(23, ' '));
  EXPECT_EQ(FileBytes(kHighScoreFileName), file);
}

// What a child process saw of one update: the outcome, the row under the
// table with its attribute, and the table's first row.
std::string UpdateSeenInChild(const Names& names, const Scores& scores) {
  HeadlessPlatform pc;
  Machine m{pc};
  const SaveResult saved = UpdateHighScores(m, names, scores);
  const std::string row8 = pc.RowText(8);
  const size_t first = row8.find_first_not_of(' ');
  const std::string under =
      first == std::string::npos
          ? "(blank)"
          : row8.substr(first, row8.find_last_not_of(' ') - first + 1) +
                " at " + std::to_string(first + 1) + " in " +
                std::to_string(pc.AttributeAt(8, static_cast<int>(first) + 1));
  return (saved ? std::string("saved") : saved.failure->Line()) + " | " +
         under + " | " + pc.ScreenText(2, 30, 21);
}

TEST_F(UpdateHighScoresTest, AFailedSaveIsShownUnderTheTableAndLosesNothing) {
  const std::string old = "Ann\r\n 100 \r\n";
  struct Case {
    const char* what;
    mode_t dir_mode;
    bool file;  // a file to begin with, else none
    mode_t file_mode;
    std::optional<rlim_t> size_limit;
    std::string seen;
  };
  const Case cases[] = {
      {"read-only file", 0777, true, 0444, std::nullopt,
       "ZEMBAQIX.WIN: Permission denied | Scores not saved: ZEMBAQIX.WIN: "
       "Permission denied at 16 in 12 | Bo                200"},
      {"read-only directory, no file", 0555, false, 0, std::nullopt,
       "ZEMBAQIX.WIN: Permission denied | Scores not saved: ZEMBAQIX.WIN: "
       "Permission denied at 16 in 12 | Bo                200"},
      {"full disk", 0777, true, 0666, 30,
       "ZEMBAQIX.WIN: File too large | Scores not saved: ZEMBAQIX.WIN: File "
       "too large at 17 in 12 | Bo                200"},
      {"full disk, read-only directory", 0555, true, 0666, 30,
       "ZEMBAQIX.WIN: File too large | Scores not saved: ZEMBAQIX.WIN: File "
       "too large at 17 in 12 | Bo                200"},
      {"read-only directory, writable file: saved in place", 0555, true, 0666,
       std::nullopt, "saved | (blank) | Bo                200"},
  };
  fixture::OpenToEveryone(dir.path());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string case_dir = "case" + std::to_string(++n);
    mkdir(case_dir.c_str(), 0777);
    const std::string file = case_dir + "/" + kHighScoreFileName;
    if (c.file) {
      PutFile(file, old);
      chmod(file.c_str(), c.file_mode);
    }
    chmod(case_dir.c_str(), c.dir_mode);
    const std::string seen = fixture::RunInChild(
        [&] {
          if (chdir(case_dir.c_str()) != 0) return std::string("no chdir");
          return UpdateSeenInChild({"Bo", "", "", ""}, {200, 0, 0, 0});
        },
        {.as_ordinary_user = true, .file_size_limit = c.size_limit});
    EXPECT_EQ(seen, c.seen);
    const bool saved = seen.starts_with("saved");
    if (c.file) {
      EXPECT_EQ(FileBytes(file),
                saved ? "Bo\r\n 200 \r\nAnn\r\n 100 \r\n\r\n 0 \r\n\r\n 0 "
                        "\r\n\r\n 0 \r\n"
                      : old);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(case_dir),
                            std::filesystem::directory_iterator()),
              c.file ? 1 : 0);
  }
}

TEST_F(UpdateHighScoresTest, ALinkedTableIsUpdatedThroughTheLink) {
  mkdir("shared", 0755);
  PutFile("shared/scores", "Ann\r\n 100 \r\n");
  ASSERT_EQ(symlink("shared/scores", kHighScoreFileName), 0);
  EXPECT_TRUE(UpdateHighScores(m, {"Bo", "", "", ""}, {200, 0, 0, 0}));
  EXPECT_TRUE(std::filesystem::is_symlink(kHighScoreFileName));
  EXPECT_EQ(ParseHighScoreFile(FileBytes("shared/scores")),
            Table({{"Bo", 200}, {"Ann", 100}}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("shared"),
                          std::filesystem::directory_iterator()),
            1);
}

// A high-score file that is a link to something else than a high-score
// table of the player's is never written through: the table shows, a line
// names the link, and the file it points to stays as it was.
TEST_F(UpdateHighScoresTest, ALinkToAnythingButATableIsNotWrittenThrough) {
  struct Case {
    const char* what;
    const char* target_bytes;  // null: no target
  };
  const Case cases[] = {
      {"a text file", "Dear diary,\nthe game must not write here.\n"},
      {"a script", "#!/bin/sh\necho hello\n"},
      {"a dangling link", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::ScratchDir scratch;
    mkdir("shared", 0755);
    if (c.target_bytes) PutFile("shared/notes", c.target_bytes);
    ASSERT_EQ(symlink("shared/notes", kHighScoreFileName), 0);
    const SaveResult saved =
        UpdateHighScores(m, {"Bo", "", "", ""}, {200, 0, 0, 0});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.failure->Line(),
              "ZEMBAQIX.WIN: a symbolic link, but not to a high-score file of "
              "yours: nothing written through it");
    EXPECT_EQ(pc.ScreenText(2, 30, 2), "Bo");
    if (c.target_bytes) {
      EXPECT_EQ(FileBytes("shared/notes"), c.target_bytes);
    } else {
      EXPECT_FALSE(std::filesystem::exists("shared/notes"));
    }
  }
}

// A high-score file far larger than its ten short lines is damaged: it is
// not read, and the game's scores make the new table.
TEST_F(UpdateHighScoresTest, AFileFarTooLargeIsReplacedByANewTable) {
  PutFile(kHighScoreFileName, "Ann\r\n 900 \r\n");
  ASSERT_EQ(truncate(kHighScoreFileName, off_t{1} << 30), 0);  // sparse
  EXPECT_TRUE(UpdateHighScores(m, {"Bo", "", "", ""}, {200, 0, 0, 0}));
  EXPECT_EQ(ParseHighScoreFile(FileBytes(kHighScoreFileName)),
            Table({{"Bo", 200}}));
  EXPECT_LE(FileBytes(kHighScoreFileName).size(), kMaxHighScoreFileBytes);
}

// Another game holds the file's lock (it is saving, or hangs): the game
// waits a tick at a time, and after about a second the bottom row says
// why; once the lock is free the scores are saved and the row comes back.
TEST_F(UpdateHighScoresTest, WaitingForAnotherGamesSaveIsShownOnTheBottomRow) {
  PutFile(kHighScoreFileName, "Ann\r\n 100 \r\n");
  PrintAt(m, "the bottom row", 25, 1, 7);
  const int other_game = open(kHighScoreFileName, O_RDONLY);
  ASSERT_EQ(flock(other_game, LOCK_EX), 0);
  const char* kNotice = "Waiting for another game to finish saving...";
  std::vector<std::string> rows_seen;
  int other_open = other_game;
  pc.SetWaitObserver([&](HeadlessPlatform::WaitKind) {
    rows_seen.push_back(pc.ScreenText(25, 1, 44));
    // The other game finishes after three seconds.
    if (pc.Ticks() >= 55 && other_open >= 0) {
      close(other_open);
      other_open = -1;
    }
  });
  EXPECT_TRUE(UpdateHighScores(m, {"Bo", "", "", ""}, {200, 0, 0, 0}));
  pc.SetWaitObserver(nullptr);
  ASSERT_GE(rows_seen.size(), 50u);
  EXPECT_EQ(rows_seen[5], pc.ScreenText(25, 1, 44)) << "shown too soon";
  EXPECT_EQ(rows_seen[30], kNotice);
  EXPECT_EQ(pc.ScreenText(25, 1, 14), "the bottom row");
  EXPECT_EQ(ParseHighScoreFile(FileBytes(kHighScoreFileName)),
            Table({{"Bo", 200}, {"Ann", 100}}));
}

TEST_F(UpdateHighScoresTest, TwoGamesEndingAtOnceBothKeepTheirScores) {
  // Each game records a rising score again and again, the two games' scores
  // never equal. Right after its own update a game must find its score in
  // the file, unless five higher ones (the other game's later ones) have
  // pushed it out since; and every time the file is whole.
  constexpr int kRounds = 150;
  auto play = [](int game) {
    HeadlessPlatform pc;
    Machine m{pc};
    const std::string name = "G" + std::to_string(game);
    for (int round = 1; round <= kRounds; ++round) {
      const auto score = static_cast<int16_t>(2 * round + game);
      const SaveResult saved =
          UpdateHighScores(m, {name, "", "", ""}, {score, 0, 0, 0});
      if (!saved) return saved.failure->Line();
      const std::string text = FileBytes(kHighScoreFileName);
      const HighScoreTable table = ParseHighScoreFile(text);
      if (FormatHighScoreFile(table) != text)
        return "round " + std::to_string(round) + ": a partial file";
      int higher = 0;
      bool found = false;
      for (const HighScoreEntry& entry : table) {
        found = found || (entry.name == name && entry.score == score);
        higher += entry.score > score ? 1 : 0;
      }
      if (!found && higher < 5)
        return "round " + std::to_string(round) + ": score " +
               std::to_string(score) + " lost";
    }
    return std::string("done");
  };
  const fixture::Child first = fixture::StartChild([&] { return play(1); });
  const fixture::Child second = fixture::StartChild([&] { return play(2); });
  EXPECT_EQ(fixture::FinishChild(first), "done");
  EXPECT_EQ(fixture::FinishChild(second), "done");
  // The last five scores of the two games, highest first.
  const int16_t top = 2 * kRounds + 2;
  EXPECT_EQ(ParseHighScoreFile(FileBytes(kHighScoreFileName)),
            Table({{"G2", top},
                   {"G1", static_cast<int16_t>(top - 1)},
                   {"G2", static_cast<int16_t>(top - 2)},
                   {"G1", static_cast<int16_t>(top - 3)},
                   {"G2", static_cast<int16_t>(top - 4)}}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(UpdateHighScoresTest, ADamagedFileIsReadAsFarAsItGoes) {
  PutFile(kHighScoreFileName, "Ann\r\nlots\r\nBob\r\n 50 \r\n");
  EXPECT_TRUE(UpdateHighScores(m, {"Cy", "", "", ""}, {60, 0, 0, 0}));
  EXPECT_EQ(ParseHighScoreFile(FileBytes(kHighScoreFileName)),
            Table({{"Cy", 60}, {"Bob", 50}}));
}

}  // namespace
}  // namespace zq
