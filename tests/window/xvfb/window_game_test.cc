// Whole games in the window, played by key events pushed into SDL.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bank/high_scores.h"
#include "game/context.h"
#include "game/startup.h"
#include "manual/pager.h"
#include "program/program_main.h"
#include "tests/bank/bank_fixture.h"
#include "tests/bank/scratch_dir.h"
#include "tests/window/xvfb/window_script.h"
#include "window/window.h"

namespace zq {
namespace {

using fixture::FileBytes;
using fixture::OpenTestWindow;
using fixture::Special;
using fixture::Typed;
using Step = fixture::WindowScript::Step;

constexpr const char* kOpening = "Press any key";
constexpr const char* kTurnPrompt = "Ann, hit any key to start spinner.";

// A play directory with a small numbered bank (record n's right answer is
// "ABCD"[n % 4]), the next game starting at position 10 of the order, and
// the default screens.
class WindowGameTest : public ::testing::Test {
 protected:
  WindowGameTest() {
    fixture::PutFile("ZEMBAQIX.ANS", fixture::NumberedAnswerFile(100));
    fixture::PutFile("ZEMBAQIX.QUE",
                     fixture::OrderFileBytes(fixture::IdentityOrder(100)));
    fixture::PutFile("ZEMBAQIX.CFG", fixture::ConfigBytes(10));
    for (const char* name : {"ZEMBAQIX.OPN", "ZEMBAQIX.SCR"}) {
      std::filesystem::copy_file(std::filesystem::path(ZQ_DATA_DIR) / name,
                                 name);
    }
  }

  // The setup of a one-player game up to Ann's first turn prompt.
  static std::vector<Step> UpToTheTurn() {
    return {
        {kOpening, Typed(' ')},
        {"How many players (1-4)?", Typed('1')},
        {"Player #1", Typed('A', KMOD_LSHIFT)},
        {"Player #1", Typed('n')},
        {"Player #1", Typed('n')},
        {"Player #1", Special(SDLK_RETURN)},
    };
  }

  fixture::ScratchDir dir;
};

TEST_F(WindowGameTest, AWholeGameEndsWellAndWritesTheFiles) {
  const std::string order = FileBytes("ZEMBAQIX.QUE");
  std::unique_ptr<WindowPlatform> pc = OpenTestWindow();
  std::vector<Step> steps = UpToTheTurn();
  const std::vector<Step> rest = {
      // F3: no spinner; the turn starts, worth 100.
      {kTurnPrompt, Special(SDLK_F3)},
      // Record 10's right answer, C, typed as a small letter once the
      // countdown has put Caps Lock on, which makes it a capital.
      {"Question 10 line 1", Typed('c'), nullptr, true,
       [&] { return pc->CapsLock(); }},
      {"Play again (Y/N)", Typed('n')},
      {"Exit to DOS (Y/N)?", Typed('y')},
      {"Hit any key to say goodbye!", Typed(' ')},
  };
  steps.insert(steps.end(), rest.begin(), rest.end());
  fixture::WindowScript players(*pc, steps);
  std::string fatal;
  const int status = PlayZembaqix(*pc, "NOSOUND Q:1", "zembaqix-window", fatal);
  EXPECT_EQ(fatal, "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(players.StepsLeft(), 0u);

  // As the terminal game writes them: one turn on from position 10, Ann's
  // 100 points in the table, the order as it was.
  EXPECT_EQ(FileBytes("ZEMBAQIX.CFG"), fixture::ConfigBytes(11));
  HighScoreTable expected;
  expected[0] = {"Ann", 100};
  EXPECT_EQ(FileBytes("ZEMBAQIX.WIN"), FormatHighScoreFile(expected));
  EXPECT_EQ(FileBytes("ZEMBAQIX.QUE"), order);
}

TEST_F(WindowGameTest, F1TwiceShowsTheManualInTheWindow) {
  std::unique_ptr<WindowPlatform> pc = OpenTestWindow();
  pc->SetProgramRunner(
      [&](const std::string& program, const std::vector<std::string>&) {
        return doc::RunManualInPlace(*pc, program);
      });
  Context ctx(*pc);
  ctx.manual_program = "/some/where/zembadoc";
  VideoPage opening{};
  VideoPage after{};
  std::string manual_hint;
  fixture::WindowScript players(
      *pc, {{kOpening, Special(SDLK_F1), [&] { opening = pc->Page(); }},
            // The help box is up; F1 again opens the manual.
            {"", Special(SDLK_F1)},
            {"Zembaqix manual", Special(SDLK_END)},
            {"Zembaqix manual", Special(SDLK_ESCAPE),
             [&] { manual_hint = fixture::PageText(*pc); }},
            // Back from the manual, the help box has closed too.
            {kOpening, Typed(' '), [&] { after = pc->Page(); }}});
  EXPECT_THROW(StartProgram(ctx, "NOSOUND"), fixture::ScriptDone);
  EXPECT_EQ(players.StepsLeft(), 0u);
  // The manual was paged to its end in the window.
  EXPECT_NE(manual_hint.find("Zembaqix manual"), std::string::npos);
  EXPECT_EQ(after, opening);
}

TEST_F(WindowGameTest, ClosingTheWindowEndsWithStatusZeroAndKeepsSavedScores) {
  GTEST_FLAG_SET(death_test_style, "fast");
  HighScoreTable saved;
  saved[0] = {"Bo", 250};
  fixture::PutFile("ZEMBAQIX.WIN", FormatHighScoreFile(saved));
  const std::string config = FileBytes("ZEMBAQIX.CFG");
  EXPECT_EXIT(
      {
        std::unique_ptr<WindowPlatform> pc = OpenTestWindow();
        std::vector<Step> steps = UpToTheTurn();
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        steps.push_back(
            {kTurnPrompt, Special(SDLK_F3), [&] { SDL_PushEvent(&quit); }});
        fixture::WindowScript players(*pc, steps);
        std::string fatal;
        PlayZembaqix(*pc, "NOSOUND Q:1", "zembaqix-window", fatal);
        std::fprintf(stderr, "the game went on: %s\n", fatal.c_str());
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "^$");
  // Nothing of the game in progress was recorded; the saved scores stay.
  EXPECT_EQ(FileBytes("ZEMBAQIX.CFG"), config);
  EXPECT_EQ(FileBytes("ZEMBAQIX.WIN"), FormatHighScoreFile(saved));
}

}  // namespace
}  // namespace zq
