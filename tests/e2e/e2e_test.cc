// The real zembaqix in a terminal of 80 x 25 (tmux), played with keys as a
// player types them, on the default data.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bank/answer_file.h"
#include "bank/high_scores.h"
#include "tests/e2e/play_files.h"
#include "tests/e2e/tmux_terminal.h"

namespace zq::e2e {
namespace {

namespace fs = std::filesystem;

// Every ZEMBAQIX.* file of `dir` and its bytes.
std::map<std::string, std::string> DataFiles(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("ZEMBAQIX.")) files[name] = *ReadFile(entry.path());
  }
  return files;
}

int16_t FirstWord(const std::string& bytes) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes.at(0)) |
                              static_cast<uint8_t>(bytes.at(1)) << 8);
}

// A play directory with the default data, and the game in a terminal.
class GameInTerminal : public ::testing::Test {
 protected:
  GameInTerminal() { CopyBuiltFiles(dir.path()); }

  // Starts the game with `args` in a terminal of `width` x `height`,
  // through the programs and arguments of `wrap` when given.
  TmuxTerminal& Start(const std::vector<std::string>& args,
                      std::map<std::string, std::string> env = {},
                      int width = 80, int height = 25,
                      std::vector<std::string> wrap = {}) {
    std::vector<std::string> argv = std::move(wrap);
    argv.push_back(GamePath());
    argv.insert(argv.end(), args.begin(), args.end());
    // No colour unless a test asks for it; sound to no device; a home of
    // its own, so no run ever reaches the player's data directory.
    env.emplace("NO_COLOR", "");
    env.emplace("SDL_AUDIODRIVER", "dummy");
    env.emplace("HOME", dir.path().string());
    env.emplace("XDG_DATA_HOME", (dir / "data-home").string());
    terminal =
        std::make_unique<TmuxTerminal>(dir.path(), argv, env, width, height);
    return *terminal;
  }

  // The terminal modes after the game are those before it.
  void ExpectTerminalRestored() {
    const auto before = ReadFile(dir / "stty.before");
    const auto after = ReadFile(dir / "stty.after");
    ASSERT_TRUE(before && after);
    EXPECT_EQ(*after, *before);
  }

  // The right letter of the question on the screen ("Question ###" on
  // row 24).
  char RightLetter() {
    const std::string row = terminal->Row(24);
    const size_t at = row.find("Question ");
    if (at == std::string::npos) {
      ADD_FAILURE() << "no question number\n" << terminal->Dump();
      return 'A';
    }
    const int number = std::atoi(row.c_str() + at + 9);
    QuestionRecord record;
    const auto bank = DecodeAnswerFile(*ReadFile(dir / "ZEMBAQIX.ANS"));
    if (!bank || number < 1 || number > static_cast<int>(bank->size())) {
      ADD_FAILURE() << "no record " << number;
      return 'A';
    }
    return (*bank)[number - 1].correct_letter;
  }

  TempDir dir;
  std::unique_ptr<TmuxTerminal> terminal;
};

// The countdown runs: its bar stands in the timer column.
bool CountdownRuns(const std::vector<std::string>& screen) {
  return screen.size() > 2 && screen[2].starts_with("       ║ █ ║");
}

TEST_F(GameInTerminal, FirstRunShowsTheNoticeAndCreatesTheConfiguration) {
  TmuxTerminal& t = Start({"NOSOUND"});
  // The notice shows for a moment only: it is looked for in what the
  // game wrote.
  ASSERT_TRUE(t.WaitForText("Press any key to begin")) << t.Dump();
  EXPECT_NE(t.Output().find("Initializing Zembaqix....."), std::string::npos);
  const auto config = ReadFile(dir / "ZEMBAQIX.CFG");
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(FirstWord(*config), 74);
}

TEST_F(GameInTerminal, TwoPlayersPlayOneRoundAndLeave) {
  TmuxTerminal& t = Start({"NOSOUND", "Q:1"});
  ASSERT_TRUE(t.WaitForText("Press any key to begin")) << t.Dump();
  const std::map<std::string, std::string> before = DataFiles(dir.path());
  t.Type(" ");
  ASSERT_TRUE(t.WaitForText("How many players (1-4)?")) << t.Dump();
  t.Type("2");
  ASSERT_TRUE(t.WaitForText("Player #1")) << t.Dump();
  t.Type("Ann");
  t.Press("Enter");
  ASSERT_TRUE(t.WaitForText("Player #2")) << t.Dump();
  t.Type("Bob");
  t.Press("Enter");
  ASSERT_TRUE(t.WaitForText("Ann, hit any key to start spinner.")) << t.Dump();
  // The names on row 20, in their places.
  EXPECT_EQ(t.Text(20, 19, 19), "   Ann       Bob   ") << t.Dump();

  // Ann spins and answers right, the letter typed as a capital.
  t.Type(" ");
  ASSERT_TRUE(t.WaitForText("Hit any key to stop spinner.")) << t.Dump();
  t.Type(" ");
  ASSERT_TRUE(t.WaitFor(CountdownRuns)) << t.Dump();
  t.Type(std::string(1, RightLetter()));
  ASSERT_TRUE(t.WaitForText("Bob, hit any key to start spinner.")) << t.Dump();

  // Bob answers wrong, then F5 shows him the right answer.
  t.Type(" ");
  ASSERT_TRUE(t.WaitForText("Hit any key to stop spinner.")) << t.Dump();
  t.Type(" ");
  ASSERT_TRUE(t.WaitFor(CountdownRuns)) << t.Dump();
  const char right = RightLetter();
  t.Type(std::string(1, right == 'A' ? 'b' : 'a'));
  ASSERT_TRUE(t.WaitForText("F5 for correct answer")) << t.Dump();
  t.Press("F5");
  ASSERT_TRUE(t.WaitForText("The correct answer is:")) << t.Dump();
  EXPECT_TRUE(t.Shows(std::string(1, right) + ". ")) << t.Dump();
  t.Type(" ");

  // The round is over: Ann wins with what she scored, on row 21.
  ASSERT_TRUE(t.WaitForText("And the winner is")) << t.Dump();
  ASSERT_TRUE(t.WaitForText("Play again (Y/N)")) << t.Dump();
  EXPECT_NE(t.Row(13).find(" Ann "), std::string::npos) << t.Dump();
  std::string ann_text = t.Text(21, 19, 6);
  std::erase(ann_text, ',');
  const int ann_score = std::atoi(ann_text.c_str());
  EXPECT_GT(ann_score, 0) << t.Dump();
  EXPECT_EQ(t.Text(21, 29, 6), "     0") << t.Dump();
  t.Type("n");
  ASSERT_TRUE(t.WaitForText("Exit to DOS (Y/N)?")) << t.Dump();
  t.Type("y");
  ASSERT_TRUE(t.WaitForText("High Scores to date.")) << t.Dump();
  ASSERT_TRUE(t.WaitForText("Hit any key to say goodbye!")) << t.Dump();
  t.Type(" ");
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << t.Dump();
  EXPECT_EQ(*status, 0);
  // The closing screen stays on the terminal.
  EXPECT_TRUE(t.Shows("Thanks for Playing Zembaqix")) << t.Dump();
  EXPECT_TRUE(t.Shows("High Scores to date.")) << t.Dump();
  ExpectTerminalRestored();

  // The high scores hold Ann alone; the position moved on by the two
  // questions asked; the bank is as it was.
  HighScoreTable expected;
  expected[0] = {"Ann", static_cast<int16_t>(ann_score)};
  EXPECT_EQ(ParseHighScoreFile(*ReadFile(dir / "ZEMBAQIX.WIN")), expected);
  EXPECT_EQ(*ReadFile(dir / "ZEMBAQIX.WIN"), FormatHighScoreFile(expected));
  EXPECT_EQ(FirstWord(*ReadFile(dir / "ZEMBAQIX.CFG")),
            FirstWord(before.at("ZEMBAQIX.CFG")) + 2);
  for (const char* name :
       {"ZEMBAQIX.ANS", "ZEMBAQIX.QUE", "ZEMBAQIX.SCR", "ZEMBAQIX.OPN"}) {
    EXPECT_EQ(*ReadFile(dir / name), before.at(name)) << name;
  }
}

// Runs that end before any game, with what they leave on the terminal.
struct EarlyEnd {
  const char* name;
  std::vector<std::string> args;
  const char* remove;     // a data file taken away first, or nullptr
  const char* cut;        // a data file cut to 100 bytes first, or nullptr
  const char* key_first;  // typed once the opening screen shows, or ""
  const char* shows;      // on the screen once the program has ended
  int status;
};

void PrintTo(const EarlyEnd& c, std::ostream* out) { *out << c.name; }

class EarlyEndTest : public GameInTerminal,
                     public ::testing::WithParamInterface<EarlyEnd> {};

TEST_P(EarlyEndTest, EndsWithItsMessage) {
  const EarlyEnd& c = GetParam();
  if (c.remove) fs::remove(dir / c.remove);
  if (c.cut) fs::resize_file(dir / c.cut, 100);
  TmuxTerminal& t = Start(c.args);
  if (*c.key_first) {
    ASSERT_TRUE(t.WaitForText("Press any key to begin")) << t.Dump();
    t.Type(c.key_first);
  }
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << t.Dump();
  EXPECT_EQ(*status, c.status);
  EXPECT_TRUE(t.Shows(c.shows)) << t.Dump();
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EarlyEndTest,
    ::testing::Values(EarlyEnd{"NameOfNineLetters",
                               {"P:ABCDEFGHI"},
                               nullptr,
                               nullptr,
                               "",
                               "Incorrect command line paramenter.  Try again.",
                               2},
                      EarlyEnd{"DamagedAnswerFile",
                               {"NOSOUND"},
                               nullptr,
                               "ZEMBAQIX.ANS",
                               " ",
                               "Zembaqix has not been properly installed.",
                               0},
                      EarlyEnd{"MissingOrderFile",
                               {"NOSOUND"},
                               "ZEMBAQIX.QUE",
                               nullptr,
                               " ",
                               "Zembaqix has not been properly installed.",
                               0},
                      EarlyEnd{"DamagedScreenFile",
                               {"NOSOUND"},
                               nullptr,
                               "ZEMBAQIX.OPN",
                               "",
                               "zembaqix: cannot load ZEMBAQIX.OPN",
                               1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameInTerminal, TooSmallATerminalWaitsUntilItIsResized) {
  TmuxTerminal& t = Start({"NOSOUND"}, {}, 80, 24);
  ASSERT_TRUE(t.WaitForText("80 x 25")) << t.Dump();
  EXPECT_FALSE(t.Shows("Press any key to begin"));
  t.Resize(80, 25);
  ASSERT_TRUE(t.WaitForText("Press any key to begin")) << t.Dump();
  t.Type(" ");
  ASSERT_TRUE(t.WaitForText("How many players (1-4)?")) << t.Dump();
}

// Without a terminal, outside a bank, the game refuses before it makes
// or fills the player's data directory; a relative HOME names no data
// directory at all.
TEST(GameWithoutATerminal, RefusesBeforeMakingTheDataDirectory) {
  TempDir dir;
  struct Case {
    std::string home;
    std::string err;
  };
  const Case cases[] = {
      {dir.path().string(),
       "zembaqix: standard input and output must be a terminal to play\n"},
      {"relhome",
       "zembaqix: standard input and output must be a terminal to play\n"},
  };
  for (const Case& c : cases) {
    const std::string command =
        "cd '" + dir.path().string() + "' && env -u XDG_DATA_HOME HOME='" +
        c.home + "' '" + GamePath() + "' </dev/null >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(ReadFile(dir / "err.txt"), c.err);
    EXPECT_FALSE(fs::exists(dir / ".local")) << c.home;
    EXPECT_FALSE(fs::exists(dir / "relhome")) << c.home;
  }
}

// A FIFO in place of a screen file: the game says so at once instead of
// hanging on a blank screen. The game is a copy with no installed data
// beside it, so that it has no other screen file to take.
TEST_F(GameInTerminal, AFifoInPlaceOfADataFileIsRefusedAtOnce) {
  fs::create_directories(dir / "bin");
  fs::copy_file(GamePath(), dir / "bin/zembaqix");
  const std::string built_game = GamePath();
  setenv("ZQ_GAME", (dir / "bin/zembaqix").c_str(), 1);
  struct Case {
    const char* file;
    const char* shows;
  };
  const Case cases[] = {
      {"ZEMBAQIX.SCR",
       "zembaqix: cannot load ZEMBAQIX.SCR: not a regular file"},
      {"ZEMBAQIX.OPN",
       "zembaqix: cannot load ZEMBAQIX.OPN: not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string saved = *ReadFile(dir / c.file);
    fs::remove(dir / c.file);
    ASSERT_EQ(mkfifo((dir / c.file).c_str(), 0666), 0);
    TmuxTerminal& t = Start({"NOSOUND"});
    const auto status = t.WaitForExit();
    ASSERT_TRUE(status.has_value()) << t.Dump();
    EXPECT_EQ(*status, 1);
    EXPECT_TRUE(t.Shows(c.shows)) << t.Dump();
    ExpectTerminalRestored();
    fs::remove(dir / c.file);
    PutFile(dir / c.file, saved);
    // What the terminal's shell noted of this run goes with it.
    for (const char* noted :
         {"exit.status", "game.pid", "stty.before", "stty.after", "output"})
      fs::remove(dir / noted);
  }
  setenv("ZQ_GAME", built_game.c_str(), 1);
}

// Another game holds the high-score file's lock when this one leaves: it
// says that it waits, and Ctrl+C then ends it at once, the files whole.
TEST_F(GameInTerminal, CtrlCWhileWaitingForAnotherGamesSaveEndsAtOnce) {
  TmuxTerminal& t = Start({"NOSOUND", "P:ANN"});
  ASSERT_TRUE(t.WaitForText("Press any key to begin")) << t.Dump();
  t.Type(" ");
  ASSERT_TRUE(t.WaitForText("ANN, hit any key to start spinner.")) << t.Dump();
  PutFile(dir / "ZEMBAQIX.WIN", FormatHighScoreFile(HighScoreTable{}));
  std::map<std::string, std::string> before = DataFiles(dir.path());
  const int other_game = open((dir / "ZEMBAQIX.WIN").c_str(), O_RDONLY);
  ASSERT_EQ(flock(other_game, LOCK_EX), 0);
  t.Press("Escape");
  ASSERT_TRUE(t.WaitForText("Exit to DOS (Y/N)?")) << t.Dump();
  t.Type("y");
  ASSERT_TRUE(t.WaitForText("Waiting for another game to finish saving..."))
      << t.Dump();
  // Ctrl+C as the terminal gives it, to the game alone (the shell around
  // it in the pane would take a typed one too).
  const auto pid = t.ProgramPid();
  ASSERT_TRUE(pid.has_value());
  ASSERT_EQ(kill(*pid, SIGINT), 0);
  const auto status = t.WaitForExit(std::chrono::seconds(5));
  close(other_game);
  ASSERT_TRUE(status.has_value()) << t.Dump();
  EXPECT_EQ(*status, 128 + SIGINT);
  ExpectTerminalRestored();
  std::map<std::string, std::string> after = DataFiles(dir.path());
  // The position was saved before the scores were waited for.
  EXPECT_EQ(after.erase("ZEMBAQIX.CFG"), 1u);
  before.erase("ZEMBAQIX.CFG");
  EXPECT_EQ(after, before);
}

// A signal in the middle of the countdown: the terminal comes back as it
// was and no data file changes.
class SignalTest : public GameInTerminal,
                   public ::testing::WithParamInterface<int> {};

TEST_P(SignalTest, MidCountdownLeavesTerminalAndFilesAsTheyWere) {
  TmuxTerminal& t = Start({"NOSOUND", "P:ANN"});
  ASSERT_TRUE(t.WaitForText("Press any key to begin")) << t.Dump();
  t.Type(" ");
  ASSERT_TRUE(t.WaitForText("ANN, hit any key to start spinner.")) << t.Dump();
  t.Type(" ");
  ASSERT_TRUE(t.WaitForText("Hit any key to stop spinner.")) << t.Dump();
  t.Type(" ");
  ASSERT_TRUE(t.WaitFor(CountdownRuns)) << t.Dump();
  const std::map<std::string, std::string> before = DataFiles(dir.path());
  const auto pid = t.ProgramPid();
  ASSERT_TRUE(pid.has_value());
  ASSERT_EQ(kill(*pid, GetParam()), 0);
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << t.Dump();
  EXPECT_NE(*status, 0);
  ExpectTerminalRestored();
  EXPECT_EQ(DataFiles(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// The game in terminals of several types: the opening screen, then the
// first prompt, then ESC leaves; colours only where the terminal has them
// and NO_COLOR is not set.
struct TerminalType {
  const char* name;
  const char* term;
  bool no_color;
};

void PrintTo(const TerminalType& c, std::ostream* out) { *out << c.name; }

class TerminalTypeTest : public GameInTerminal,
                         public ::testing::WithParamInterface<TerminalType> {};

TEST_P(TerminalTypeTest, PlaysAndLeaves) {
  const TerminalType& c = GetParam();
  TmuxTerminal& t = Start(
      {"NOSOUND"}, {{"TERM", c.term}, {"NO_COLOR", c.no_color ? "1" : ""}});
  ASSERT_TRUE(t.WaitForText("Press any key to begin")) << t.Dump();
  EXPECT_TRUE(
      t.Shows("║                    A trivia quiz for one to four "
              "players                     ║"))
      << t.Dump();
  const std::string coloured = t.ScreenWithColours();
  // The opening screen is blue: a blue background shows unless colour is
  // off.
  const bool blue = coloured.find("\x1b[44m") != std::string::npos ||
                    coloured.find(";44m") != std::string::npos ||
                    coloured.find("\x1b[48;5;4m") != std::string::npos;
  EXPECT_EQ(blue, !c.no_color) << coloured;
  t.Type(" ");
  ASSERT_TRUE(t.WaitForText("How many players (1-4)?")) << t.Dump();
  EXPECT_TRUE(t.Shows("Z E M B A Q I X")) << t.Dump();
  t.Press("Escape");
  ASSERT_TRUE(t.WaitForText("Hit any key to say goodbye!")) << t.Dump();
  t.Type(" ");
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << t.Dump();
  EXPECT_EQ(*status, 0);
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(
    Terms, TerminalTypeTest,
    ::testing::Values(TerminalType{"Xterm256", "xterm-256color", false},
                      TerminalType{"Xterm", "xterm", false},
                      TerminalType{"Screen", "screen", false},
                      TerminalType{"Linux", "linux", false},
                      TerminalType{"NoColor", "xterm-256color", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Faults around the play directory: each run gives its message on the
// screen and on standard error, ends as it should, and leaves every data
// file whole, changed only where it could be written.
struct Fault {
  const char* name;
  void (*arrange)(const fs::path& dir);
  bool as_ordinary_user;     // else as whoever runs the tests
  bool full_disk;            // no file may grow
  bool leaves_after_a_game;  // else the missing-data message ends the start
  const char* on_screen;
  const char* on_stderr;
  std::vector<std::string> changed;  // the files that may be new
};

void PrintTo(const Fault& c, std::ostream* out) { *out << c.name; }

class FaultTest : public GameInTerminal,
                  public ::testing::WithParamInterface<Fault> {};

constexpr uid_t kNobody = 65534;

TEST_P(FaultTest, SaysWhatFailedAndLeavesEveryFileWhole) {
  const Fault& c = GetParam();
  PutFile(dir / "ZEMBAQIX.CFG", std::string("\x4a\x00", 2));
  HighScoreTable table;
  table[0] = {"ZED", 900};
  PutFile(dir / "ZEMBAQIX.WIN", FormatHighScoreFile(table));
  // The ordinary user may read and write the files and read the directory.
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    fs::permissions(entry.path(), fs::perms(0666));
  }
  fs::permissions(dir.path(), fs::perms(0777));
  c.arrange(dir.path());
  std::map<std::string, std::string> before;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("ZEMBAQIX.") && entry.is_regular_file())
      before[name] = ReadFile(entry.path()).value_or("(unreadable)");
  }

  std::vector<std::string> wrap;
  if (c.as_ordinary_user) {
    wrap = {"setpriv", "--reuid=" + std::to_string(kNobody),
            "--regid=" + std::to_string(kNobody), "--clear-groups"};
  }
  if (c.full_disk) {
    // No file may grow past 0 bytes, and a write that tries fails.
    wrap.insert(wrap.end(),
                {"sh", "-c", "ulimit -f 0; trap '' XFSZ; exec \"$@\"", "sh"});
  }
  TmuxTerminal& t = Start({"NOSOUND", "P:ANN"}, {}, 80, 25, wrap);
  ASSERT_TRUE(t.WaitForText("Press any key to begin")) << t.Dump();
  t.Type(" ");
  if (c.leaves_after_a_game) {
    ASSERT_TRUE(t.WaitForText("ANN, hit any key to start spinner."))
        << t.Dump();
    t.Press("Escape");
    ASSERT_TRUE(t.WaitForText("Exit to DOS (Y/N)?")) << t.Dump();
    t.Type("y");
    ASSERT_TRUE(t.WaitForText("Hit any key to say goodbye!")) << t.Dump();
    EXPECT_TRUE(t.Shows(c.on_screen)) << t.Dump();
    t.Type(" ");
  }
  const auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << t.Dump();
  EXPECT_EQ(*status, 0);
  EXPECT_TRUE(t.Shows(c.on_screen)) << t.Dump();
  EXPECT_TRUE(t.Shows(c.on_stderr)) << t.Dump();
  ExpectTerminalRestored();

  fs::permissions(dir.path(), fs::perms(0777));
  for (const auto& [name, bytes] : before) {
    fs::permissions(dir / name, fs::perms(0666));
    const auto now = ReadFile(dir / name);
    ASSERT_TRUE(now.has_value()) << name << " is gone";
    if (std::find(c.changed.begin(), c.changed.end(), name) ==
        c.changed.end()) {
      EXPECT_EQ(*now, bytes) << name << " changed";
    } else {
      EXPECT_EQ(now->size(), bytes.size()) << name << " is not whole";
    }
  }
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("ZEMBAQIX.")) {
      EXPECT_TRUE(before.count(name) || !entry.is_regular_file())
          << name << " was left behind";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FaultTest,
    ::testing::Values(Fault{"ReadOnlyDirectory",
                            [](const fs::path& dir) {
                              fs::remove(dir / "ZEMBAQIX.WIN");
                              fs::permissions(dir, fs::perms(0555));
                            },
                            true,
                            false,
                            true,
                            "Scores not saved: ZEMBAQIX.WIN: Permission denied",
                            "could not save ZEMBAQIX.WIN: Permission denied",
                            {"ZEMBAQIX.CFG"}},
                      Fault{"FullDisk",
                            [](const fs::path&) {},
                            false,
                            true,
                            true,
                            "Scores not saved: ZEMBAQIX.WIN: File too large",
                            "could not save ZEMBAQIX.WIN: File too large",
                            {"ZEMBAQIX.CFG"}},
                      Fault{"UnreadableAnswerFile",
                            [](const fs::path& dir) {
                              fs::permissions(dir / "ZEMBAQIX.ANS",
                                              fs::perms::none);
                            },
                            true,
                            false,
                            false,
                            "Zembaqix has not been properly installed.",
                            "ZEMBAQIX.ANS: Permission denied",
                            {}},
                      Fault{"OrderFileIsADirectory",
                            [](const fs::path& dir) {
                              fs::remove(dir / "ZEMBAQIX.QUE");
                              fs::create_directory(dir / "ZEMBAQIX.QUE");
                            },
                            false,
                            false,
                            false,
                            "Zembaqix has not been properly installed.",
                            "ZEMBAQIX.QUE: Is a directory",
                            {}},
                      Fault{"HighScoreFileIsADirectory",
                            [](const fs::path& dir) {
                              fs::remove(dir / "ZEMBAQIX.WIN");
                              fs::create_directory(dir / "ZEMBAQIX.WIN");
                            },
                            false,
                            false,
                            true,
                            "Scores not saved: ZEMBAQIX.WIN: Is a directory",
                            "could not save ZEMBAQIX.WIN: Is a directory",
                            {"ZEMBAQIX.CFG"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zq::e2e
