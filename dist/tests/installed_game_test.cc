// The installed game as a player starts it, on a terminal of its own: where
// it plays depends on the directory it is started from.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testing/pty_process.h"
#include "tests/bank/scratch_dir.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using fixture::DirectoryNames;
using fixture::FileBytes;

constexpr int kPatienceMillis = 20000;
constexpr int kRetryMillis = 2500;

fs::path Prefix() {
  const char* prefix = std::getenv("ZQ_INSTALL_PREFIX");
  return prefix != nullptr ? prefix : "";
}

// The installed game, in the games' directory of the installation.
fs::path InstalledGame() { return Prefix() / ZQ_GAMES_DIR / "zembaqix"; }

// The end of what the game wrote, for a failure message.
std::string Tail(const PtyProcess& game) {
  const std::string& output = game.Output();
  return output.size() <= 1500 ? output : output.substr(output.size() - 1500);
}

class InstalledGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(InstalledGame()))
        << "ZQ_INSTALL_PREFIX names no installation: " << Prefix();
    fs::create_directories(home_);
    fs::create_directories(start_);
  }
  ~InstalledGameTest() override { fs::remove_all(root_); }

  // The installed game started in `dir` with a home of its own and one
  // player, ANN, for one round.
  std::unique_ptr<PtyProcess> StartGame(const fs::path& dir) {
    const std::string program = InstalledGame().string();
    const std::string home = home_.string();
    const std::string where = dir.string();
    return std::make_unique<PtyProcess>(
        [program](int) {
          execl(program.c_str(), program.c_str(), "NOSOUND", "Q:1", "P:ANN",
                static_cast<char*>(nullptr));
          return 127;
        },
        25, 80, "xterm-256color",
        [home, where] {
          setenv("HOME", home.c_str(), 1);
          unsetenv("XDG_DATA_HOME");
          setenv("SDL_AUDIODRIVER", "dummy", 1);
          if (chdir(where.c_str()) != 0) _exit(126);
        });
  }

  // Ends the game from the turn prompt or after its round: no second game,
  // leave, past the high scores; the program ends with status 0.
  void LeaveTheGame(PtyProcess& game) {
    ASSERT_TRUE(game.CollectUntil("(Y/N)", kPatienceMillis)) << Tail(game);
    if (game.Output().find("Play again") != std::string::npos) {
      game.ClearOutput();
      game.Type("n");
      ASSERT_TRUE(game.CollectUntil("Exit to DOS", kPatienceMillis));
    }
    ASSERT_TRUE(PressUntil(game, "y", "say goodbye")) << Tail(game);
    // The goodbye key, typed again until the game ends: a key typed the
    // moment the text shows is thrown away with the type-ahead.
    std::optional<int> status;
    for (int tries = 0; !status && tries < kPatienceMillis / kRetryMillis;
         ++tries) {
      game.Type("x");
      status = game.WaitExit(kRetryMillis);
    }
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);
  }

  // Types `key` until `text` shows up: a key typed while the game is still
  // busy before a prompt is thrown away with the rest of the type-ahead.
  static bool PressUntil(PtyProcess& game, const std::string& key,
                         const std::string& text) {
    for (int tries = 0; tries < kPatienceMillis / kRetryMillis; ++tries) {
      game.Type(key);
      if (game.CollectUntil(text, kRetryMillis)) return true;
    }
    return false;
  }

  // Collects output until `text` shows up after `mark`.
  static bool CollectAfter(PtyProcess& game, const std::string& mark,
                           const std::string& text) {
    for (int waited = 0; waited < kPatienceMillis; waited += 100) {
      const std::string& output = game.Output();
      const size_t at = output.find(mark);
      if (at != std::string::npos &&
          output.find(text, at + mark.size()) != std::string::npos) {
        return true;
      }
      game.CollectFor(100);
    }
    return false;
  }

  fs::path root_ = fixture::MakeTemporaryDirectory("zq-installed");
  fs::path home_ = root_ / "home";
  fs::path own_ = home_ / ".local" / "share" / "zembaqix";
  fs::path start_ = root_ / "start";
};

TEST_F(InstalledGameTest, FromAnEmptyDirectoryItPlaysInTheOwnDataDirectory) {
  auto game = StartGame(start_);
  ASSERT_TRUE(game->CollectUntil("Press any key to begin", kPatienceMillis))
      << Tail(*game);
  ASSERT_TRUE(PressUntil(*game, "x", "start spinner")) << Tail(*game);
  game->ClearOutput();
  ASSERT_TRUE(PressUntil(*game, "\x1b", "(Y/N)")) << Tail(*game);
  LeaveTheGame(*game);

  EXPECT_TRUE(DirectoryNames(start_).empty());
  // The copy's fingerprint beside it lets a later installed bank replace it.
  EXPECT_EQ(DirectoryNames(own_),
            (std::vector<std::string>{".installed-bank", "ZEMBAQIX.ANS",
                                      "ZEMBAQIX.CFG", "ZEMBAQIX.QUE",
                                      "ZEMBAQIX.WIN"}));
  EXPECT_EQ(FileBytes(own_ / "ZEMBAQIX.ANS"),
            FileBytes(Prefix() / ZQ_GAME_DATA_DIR / "ZEMBAQIX.ANS"));
}

TEST_F(InstalledGameTest, InABankDirectoryItPlaysThatBank) {
  {
    std::ofstream quiz(start_ / "quiz.txt");
    quiz << "Which animal is this bank's own?\n"
            "A. Quokka\nB. Wombat\nC. Numbat\nD. Bilby\nANSWER: A\n";
  }
  const std::string build =
      "cd '" + start_.string() + "' && '" +
      (Prefix() / ZQ_GAMES_DIR / "zembaqix-bank").string() +
      "' build quiz.txt -o myquiz > built.txt";
  ASSERT_EQ(std::system(build.c_str()), 0);
  EXPECT_EQ(FileBytes(start_ / "built.txt"),
            "1 question written to myquiz/ZEMBAQIX.ANS and "
            "myquiz/ZEMBAQIX.QUE\nTo play them: cd myquiz && zembaqix\n");
  const fs::path bank = start_ / "myquiz";

  auto game = StartGame(bank);
  // The opening screen comes from the installed data.
  ASSERT_TRUE(game->CollectUntil("Press any key to begin", kPatienceMillis))
      << Tail(*game);
  ASSERT_TRUE(PressUntil(*game, "x", "start spinner")) << Tail(*game);
  ASSERT_TRUE(PressUntil(*game, "x", "stop spinner")) << Tail(*game);
  game->CollectFor(500);
  ASSERT_TRUE(PressUntil(*game, "x", "Quokka")) << Tail(*game);
  ASSERT_TRUE(game->CollectUntil("this bank's own", kPatienceMillis));
  // An answer counts from the countdown on, once its bar is drawn; the game
  // then reads a small letter as a capital.
  ASSERT_TRUE(CollectAfter(*game, "this bank's own", "\u2588")) << Tail(*game);
  game->ClearOutput();
  game->Type("a");
  ASSERT_TRUE(game->CollectUntil("CORRECT", kPatienceMillis)) << Tail(*game);
  LeaveTheGame(*game);

  EXPECT_EQ(DirectoryNames(bank),
            (std::vector<std::string>{"ZEMBAQIX.ANS", "ZEMBAQIX.CFG",
                                      "ZEMBAQIX.QUE", "ZEMBAQIX.WIN"}));
  EXPECT_NE(FileBytes(bank / "ZEMBAQIX.WIN").find("ANN"), std::string::npos)
      << FileBytes(bank / "ZEMBAQIX.WIN");
  EXPECT_FALSE(fs::exists(home_ / ".local"));
}

}  // namespace
}  // namespace zq
