#include "game/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <utility>

#include "bank/config_file.h"
#include "dos/program_end.h"
#include "screen/image.h"
#include "tests/bank/child_process.h"
#include "tests/game/game_fixture.h"

namespace zq {
namespace {

using fixture::FileBytes;
using fixture::GameTest;
using fixture::kBackdropCell;
using fixture::kOpeningCell;
using fixture::PutFile;

class StartupTest : public GameTest {
 protected:
  std::optional<int> Start(std::string_view tail) {
    return Run([&] { StartProgram(ctx, tail); });
  }
};

TEST_F(StartupTest, AFirstRunShowsTheNoticeAndCreatesTheConfigFile) {
  std::remove("ZEMBAQIX.CFG");
  // The option error ends the run right after the notice.
  EXPECT_EQ(Start("P:TOOLONGNAME"), kUsageStatus);
  EXPECT_EQ(FileBytes("ZEMBAQIX.CFG"), std::string("\x4A\x00", 2));
  EXPECT_GE(pc.Ticks(), 35u);  // about two seconds of notice
}

TEST_F(StartupTest, ATooLongPlayerNameEndsWithTheOptionError) {
  // The message stays; the status is that of a command line refused.
  EXPECT_EQ(Start("P:ABCDEFGHI"), kUsageStatus);
  EXPECT_EQ(pc.ScreenText(1, 1, 46),
            "Incorrect command line paramenter.  Try again.");
  EXPECT_EQ(pc.AttributeAt(1, 1), 7);
  EXPECT_EQ(pc.CursorRow(), 1);  // after the line end
  EXPECT_EQ(pc.CursorColumn(), 0);
}

TEST_F(StartupTest, OpeningScreenThenHelpThenBackdropAndPrompts) {
  pc.TypeWhenAsked(stroke::kF1);   // help at the opening screen
  pc.TypeWhenAsked(stroke::kEsc);  // closes help only
  pc.TypeWhenAsked(stroke::kEsc);  // ends the opening wait like any key
  pc.TypeWhenAsked("n");           // sound off
  pc.TypeWhenAsked("1");           // one player
  pc.TypeWhenAsked("Zoe\r");
  EXPECT_EQ(Start(""), std::nullopt);
  ASSERT_EQ(pc.KeysLeft(), 0u);
  EXPECT_EQ(ctx.state.sound_mode, SoundMode::kOff);
  EXPECT_EQ(ctx.state.player_count, 1);
  EXPECT_EQ(ctx.state.player_names[0], "Zoe");
  EXPECT_EQ(pc.ScreenText(25, 71, 9), "Sound OFF");
  EXPECT_EQ(pc.ScreenText(20, 22, 3), "Zoe");        // 23 - 1.5 to the even 22
  EXPECT_EQ(pc.Cell(1, 0), fixture::kBackdropCell);  // the backdrop stands
  // The turn screen holds what the screen shows.
  for (int i = 0; i < kScreenCells; ++i) {
    ASSERT_EQ(ctx.turn_screen.cells[i], pc.CellAt(i)) << i;
  }
}

// The text of row `row` (0-based) of `screen`.
std::string RowText(const ScreenImage& screen, int row) {
  std::string text;
  for (int column = 0; column < kScreenColumns; ++column)
    text += static_cast<char>(
        screen.cells[row * kScreenColumns + column].character);
  return text;
}

TEST_F(StartupTest, TheFrontEndsOpeningLineTakesTheOptionsRowsPlace) {
  const std::string options_row =
      "|    Options:  NOSOUND  SOMESOUND  NOCOLOR  Q:rounds  P:name" +
      std::string(19, ' ') + "|";
  const std::string window_line = "Alt+Enter: full screen";
  // 22 characters centred about column 40 start at column 29.
  const std::string window_row =
      "|" + std::string(27, ' ') + window_line + std::string(29, ' ') + "|";
  struct Case {
    bool has_options_row;
    std::string opening_line;
    std::string row_after;
  } cases[] = {
      {true, "", options_row},                     // the terminal: as drawn
      {true, window_line, window_row},             // the window's own line
      {false, window_line, std::string(80, 'O')},  // no such row: untouched
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opening_line + (c.has_options_row ? " over options" : ""));
    std::string bytes = fixture::ScreenFileBytes(fixture::kOpeningCell);
    if (c.has_options_row) {
      for (int column = 0; column < kScreenColumns; ++column)
        bytes[kScreenFileHeaderBytes + (22 * kScreenColumns + column) * 2] =
            options_row[column];
    }
    PutFile("ZEMBAQIX.OPN", bytes);
    Context run(pc);
    run.words.opening_line = c.opening_line;
    pc.TypeWhenAsked(" ");
    pc.TypeWhenAsked("n");
    pc.TypeWhenAsked("1");
    pc.TypeWhenAsked("Zoe\r");
    EXPECT_EQ(Run([&] { StartProgram(run, ""); }), std::nullopt);
    EXPECT_EQ(RowText(run.opening_screen, 22), c.row_after);
    // Only characters change: the row keeps its colours.
    EXPECT_EQ(run.opening_screen.cells[22 * kScreenColumns + 40].attribute,
              fixture::kOpeningCell.attribute);
  }
}

TEST_F(StartupTest, SoundOptionsDecideTheSoundQuestion) {
  struct Case {
    const char* tail;
    SoundMode mode;
    const char* status;
  };
  const Case cases[] = {
      {"NOSOUND P:ANN", SoundMode::kOff, "Sound OFF"},
      {"SOMESOUND P:ANN", SoundMode::kReduced, "Sound ON "},
  };
  for (const Case& c : cases) {
    fixture::ScratchDir dir;
    PutFile("ZEMBAQIX.ANS", fixture::NumberedAnswerFile(100));
    PutFile("ZEMBAQIX.QUE",
            fixture::OrderFileBytes(fixture::IdentityOrder(100)));
    PutFile("ZEMBAQIX.CFG", fixture::ConfigBytes(10));
    PutFile("ZEMBAQIX.SCR", fixture::ScreenFileBytes(fixture::kBackdropCell));
    PutFile("ZEMBAQIX.OPN", fixture::ScreenFileBytes(fixture::kOpeningCell));
    HeadlessPlatform platform;
    Context context(platform);
    platform.TypeWhenAsked("x");  // the opening screen; no more prompts
    StartProgram(context, c.tail);
    EXPECT_EQ(context.state.sound_mode, c.mode) << c.tail;
    EXPECT_EQ(platform.ScreenText(25, 71, 9), c.status) << c.tail;
    EXPECT_EQ(context.state.player_names[0], "ANN") << c.tail;
    EXPECT_EQ(platform.ScreenText(20, 22, 3), "ANN") << c.tail;
  }
}

TEST_F(StartupTest, NoColorConvertsBothScreens) {
  pc.TypeWhenAsked("x");
  ASSERT_EQ(Start("NOCOLOR NOSOUND P:ANN"), std::nullopt);
  EXPECT_EQ(ctx.game_screen.cells[0].attribute, 0x07);
  EXPECT_EQ(ctx.opening_screen.cells[0].attribute, 0x0F);
  EXPECT_EQ(pc.AttributeAt(2, 1), 0x07);
}

TEST_F(StartupTest, AMonochromeDisplayConvertsWithoutTheOption) {
  pc.SetMonochrome(true);
  pc.TypeWhenAsked("x");
  ASSERT_EQ(Start("NOSOUND P:ANN"), std::nullopt);
  EXPECT_EQ(ctx.game_screen.cells[0].attribute, 0x07);
}

TEST_F(StartupTest, AMissingScreenFileIsAFatalErrorNamingIt) {
  std::remove("ZEMBAQIX.OPN");
  try {
    Start("");
    FAIL() << "the start went on without its opening screen";
  } catch (const ScreenImageError& error) {
    EXPECT_NE(std::string(error.what()).find("ZEMBAQIX.OPN"),
              std::string::npos);
  }
}

TEST_F(StartupTest, AMissingAnswerFileShowsTheMissingDataMessage) {
  std::remove("ZEMBAQIX.ANS");
  pc.TypeWhenAsked("x");
  EXPECT_EQ(Start("NOSOUND"), 0);
  EXPECT_EQ(pc.ScreenText(2, 19, 41),
            "Zembaqix has not been properly installed.");
}

TEST_F(StartupTest, MissingDataIsReportedWithItsReason) {
  std::remove("ZEMBAQIX.QUE");
  pc.TypeWhenAsked("x");
  try {
    StartProgram(ctx, "NOSOUND");
    FAIL() << "the start went on without its order file";
  } catch (const EndProgram& end) {
    EXPECT_EQ(end.report, "ZEMBAQIX.QUE: No such file or directory");
  }

  // A first run in a directory the player may not write to: the
  // configuration file is missing because it could not be made.
  std::remove("ZEMBAQIX.CFG");
  fixture::OpenToEveryone(dir.path());
  chmod(dir.path().c_str(), 0555);
  const std::string report = fixture::RunInChild(
      [] {
        HeadlessPlatform child_pc;
        Context child_ctx(child_pc);
        try {
          StartProgram(child_ctx, "NOSOUND");
        } catch (const EndProgram& end) {
          return end.report;
        }
        return std::string("went on");
      },
      {.as_ordinary_user = true});
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(report, "ZEMBAQIX.CFG: Permission denied");
}

TEST_F(StartupTest, DataFilesAreFoundWhateverTheCaseOfTheirNames) {
  // As copied from a system that ignores the case of names.
  const std::pair<const char*, const char*> renamed[] = {
      {"ZEMBAQIX.ANS", "zembaqix.ans"}, {"ZEMBAQIX.QUE", "Zembaqix.Que"},
      {"ZEMBAQIX.CFG", "zembaqix.CFG"}, {"ZEMBAQIX.SCR", "zembaqix.scr"},
      {"ZEMBAQIX.OPN", "ZEMBAQIX.opn"},
  };
  for (const auto& [canonical, copy] : renamed) {
    ASSERT_EQ(std::rename(canonical, copy), 0) << copy;
  }
  pc.TypeWhenAsked("x");
  ASSERT_EQ(Start("NOSOUND P:ANN"), std::nullopt) << pc.Dump();
  EXPECT_EQ(ctx.bank.question_count, 100);
  EXPECT_EQ(ctx.bank.saved_pointer, 10);
  EXPECT_EQ(ctx.game_screen.cells[0], kBackdropCell);
  EXPECT_EQ(ctx.opening_screen.cells[0], kOpeningCell);
  // A save goes into the file that is there.
  ctx.bank.question_pointer = 12;
  EXPECT_TRUE(SaveQuestionPointer(ctx.bank));
  EXPECT_EQ(FileBytes("zembaqix.CFG"), std::string("\x0C\x00", 2));
  // No file of the game's own spelling was made beside the copies.
  for (const auto& [canonical, copy] : renamed) {
    EXPECT_EQ(FileBytes(canonical), "") << canonical;
  }
}

TEST_F(StartupTest, F2TogglesAtThePlayersPromptButNotAtTheSoundQuestion) {
  pc.TypeWhenAsked("x");
  pc.TypeWhenAsked(stroke::kF2);  // ignored at the sound question
  pc.TypeWhenAsked("y");
  pc.TypeWhenAsked(stroke::kF2);  // sound off at the players prompt
  pc.TypeWhenAsked("05a");        // ignored
  pc.TypeWhenAsked("1");
  pc.TypeWhenAsked("\r");
  ASSERT_EQ(Start(""), std::nullopt);
  EXPECT_EQ(ctx.state.sound_mode, SoundMode::kOff);
  EXPECT_EQ(pc.ScreenText(25, 71, 9), "Sound OFF");
  EXPECT_EQ(ctx.state.player_count, 1);
}

}  // namespace
}  // namespace zq
