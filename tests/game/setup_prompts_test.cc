#include "game/setup_prompts.h"

#include <gtest/gtest.h>

#include "screen/console.h"
#include "screen/image.h"
#include "screen/primitives.h"
#include "tests/game/game_fixture.h"

namespace zq {
namespace {

class SetupPromptsTest : public fixture::GameTest {
 protected:
  SetupPromptsTest() {
    LoadScreenImage("ZEMBAQIX.SCR", ctx.game_screen);
    RestoreRect(ctx.machine, 1, 1, 25, 80, ctx.game_screen);
    PrintAt(ctx.machine, "Sound ON ", 25, 71, 15);
  }
};

TEST_F(SetupPromptsTest, TheSoundQuestionAndItsAnswers) {
  struct Case {
    const char* keys;
    SoundMode mode;
    const char* status;
  };
  const Case cases[] = {
      {"y", SoundMode::kFull, "Sound ON "},
      {"Y", SoundMode::kFull, "Sound ON "},
      {"qn", SoundMode::kOff, "Sound OFF"},
      {"N", SoundMode::kOff, "Sound OFF"},
  };
  for (const Case& c : cases) {
    HeadlessPlatform platform;
    Context context(platform);
    platform.TypeWhenAsked(c.keys);
    AskSoundSetting(context);
    EXPECT_EQ(platform.KeysLeft(), 0u) << c.keys;
    EXPECT_EQ(context.state.sound_mode, c.mode) << c.keys;
    EXPECT_EQ(platform.ScreenText(25, 71, 9), c.status) << c.keys;
    // The prompt line is cleared in black.
    EXPECT_EQ(platform.ScreenText(3, 19, 39), std::string(39, ' '));
    EXPECT_EQ(platform.AttributeAt(3, 19), 0);
  }
}

TEST_F(SetupPromptsTest, PromptCueSoundsBeforeEachKeyWait) {
  pc.TypeAtTick(100, {'y', 0});
  pc.TypeWhenAsked(stroke::kF1);
  pc.TypeWhenAsked(stroke::kEsc);  // closes help
  // Look at the screen while the prompt waits, through the help's launch.
  ctx.state.sound_mode = SoundMode::kFull;
  AskSoundSetting(ctx);
  // Before it was cleared the prompt was shown; the prompt cue sounded at
  // each of the two waits.
  int beeps = 0;
  for (const auto& event : pc.SpeakerLog()) {
    if (event.on && event.divisor == 1190000 / 400) ++beeps;
  }
  EXPECT_EQ(beeps, 2);
}

TEST_F(SetupPromptsTest, DefaultNamesStandCentredOverTheirScores) {
  pc.TypeWhenAsked("4");
  pc.TypeWhenAsked("\r");
  pc.TypeWhenAsked("  \r");     // blanks only: the default name
  pc.TypeWhenAsked(" Bo\r");    // a leading blank stays
  pc.TypeWhenAsked("Ann  \r");  // trailing blanks go
  AskPlayers(ctx);
  EXPECT_EQ(ctx.state.player_count, 4);
  EXPECT_EQ(ctx.state.player_names[0], "Player 1");
  EXPECT_EQ(ctx.state.player_names[1], "Player 2");
  EXPECT_EQ(ctx.state.player_names[2], " Bo");
  EXPECT_EQ(ctx.state.player_names[3], "Ann");
  EXPECT_EQ(pc.ScreenText(20, 19, 8), "Player 1");
  EXPECT_EQ(pc.ScreenText(20, 29, 8), "Player 2");
  EXPECT_EQ(pc.ScreenText(20, 42, 3), " Bo");  // 43 - 1.5 to the even 42
  EXPECT_EQ(pc.ScreenText(20, 52, 3), "Ann");  // 53 - 1.5 to the even 52
  EXPECT_EQ(pc.AttributeAt(20, 19), 15);
  // Row 25 keeps only the sound status; the prompt line is black.
  EXPECT_EQ(pc.ScreenText(25, 1, 70), std::string(70, ' '));
  EXPECT_EQ(pc.AttributeAt(25, 1), 7);
  EXPECT_EQ(pc.ScreenText(25, 71, 9), "Sound ON ");
  EXPECT_EQ(pc.ScreenText(3, 20, 39), std::string(39, ' '));
}

TEST_F(SetupPromptsTest, EscAtTheThirdNameLeavesThroughTheClosingScreen) {
  pc.TypeWhenAsked("3");
  pc.TypeWhenAsked("A\rB\r");
  pc.TypeWhenAsked(stroke::kEsc);
  pc.TypeWhenAsked("k");  // the goodbye key
  EXPECT_EQ(Run([&] { AskPlayers(ctx); }), 0);
  EXPECT_EQ(pc.ScreenText(9, 23, 27), "Thanks for Playing Zembaqix");
  EXPECT_EQ(pc.ScreenText(20, 27, 27), "Hit any key to say goodbye!");
  EXPECT_EQ(pc.AttributeAt(9, 23), 0x70);
  EXPECT_EQ(pc.AttributeAt(2, 1), 112);  // rows 1-20 black on grey
  EXPECT_EQ(pc.AttributeAt(22, 1), 0);   // from the name field: black
  EXPECT_EQ(pc.ScreenText(24, 1, 80), std::string(80, ' '));
  EXPECT_EQ(pc.ScreenText(25, 1, 80), std::string(80, ' '));
  EXPECT_EQ(pc.CursorRow(), 23);  // row 24
  EXPECT_EQ(pc.CursorColumn(), 0);
}

TEST_F(SetupPromptsTest, PlayersPromptIgnoresOtherKeysAndOffersHelp) {
  pc.TypeWhenAsked("0");
  pc.TypeWhenAsked("5");
  pc.TypeWhenAsked("z");
  pc.TypeWhenAsked(stroke::kF1);
  pc.TypeWhenAsked("q");  // closes help
  pc.TypeWhenAsked("1");
  pc.TypeWhenAsked("\r");
  AskPlayers(ctx);
  EXPECT_EQ(ctx.state.player_count, 1);
  EXPECT_EQ(pc.KeysLeft(), 0u);
}

TEST_F(SetupPromptsTest, ThePlayerOptionSkipsThePrompts) {
  ctx.state.player_names[0] = "ANN";
  AskPlayers(ctx);
  EXPECT_EQ(ctx.state.player_count, 1);
  EXPECT_EQ(pc.ScreenText(20, 22, 3), "ANN");
  EXPECT_EQ(pc.ScreenText(25, 71, 9), "Sound ON ");
}

}  // namespace
}  // namespace zq
