#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/spinner_wheel.h"
#include "screen/image.h"
#include "testing/headless.h"
#include "tools/render-turn/turn_scene.h"
#include "tools/screen/screen_file.h"
#include "tools/screen/screen_source.h"

namespace zq {
namespace {

constexpr uint8_t kStatusBarAttribute = 0x5E;  // yellow on magenta
constexpr uint8_t kDarkShade = 178;

// The playing backdrop as its source in data/screens describes it.
ScreenImage DefaultBackdrop() {
  const char* root = std::getenv("ZQ_SOURCE_DIR");
  const std::string file =
      std::string(root ? root : ".") + "/data/screens/backdrop.screen";
  const screen_tool::ScreenFile screen =
      screen_tool::ParseScreenSource(screen_tool::ReadWholeFile(file), file);
  ScreenImage image;
  std::copy(screen.cells.begin(), screen.cells.end(), image.cells.begin());
  return image;
}

VideoCell CellOf(const ScreenImage& image, int row, int col) {
  return image.cells[(row - 1) * kScreenColumns + (col - 1)];
}

// Every place the game writes into or blanks with attribute 0 is blank
// and black in the backdrop, so that nothing of the art shows around the
// game's texts or after the game clears them.
TEST(Backdrop, KeepsTheGamesPlacesBlankAndBlack) {
  struct Place {
    const char* what;
    int row1, col1, row2, col2;
  };
  const Place places[] = {
      {"prompt line", 3, 19, 3, 59},    {"answers", 7, 19, 10, 58},
      {"question", 14, 19, 16, 58},     {"names", 20, 19, 20, 56},
      {"scores", 21, 19, 21, 56},       {"row 22", 22, 19, 22, 58},
      {"countdown bar", 3, 10, 22, 10}, {"bottom row", 25, 1, 25, 80},
  };
  const ScreenImage backdrop = DefaultBackdrop();
  for (const Place& place : places) {
    for (int row = place.row1; row <= place.row2; ++row) {
      for (int col = place.col1; col <= place.col2; ++col) {
        const VideoCell cell = CellOf(backdrop, row, col);
        EXPECT_TRUE(cell.character == ' ' || cell.character == 0)
            << place.what << " at " << row << "," << col << " holds "
            << int{cell.character};
        EXPECT_EQ(cell.attribute & 0xF0, 0)
            << place.what << " at " << row << "," << col;
      }
    }
  }
}

// The wheel's labels stand where the spinner draws them, in its plain
// attribute, so that the spin starts on a whole wheel; the status bar is
// the shading the game draws over it.
TEST(Backdrop, HoldsTheWheelAndTheStatusBarAsTheGameDrawsThem) {
  const ScreenImage backdrop = DefaultBackdrop();
  for (int slot = 1; slot <= kWheelSlotCount; ++slot) {
    for (int i = 0; i < 4; ++i) {
      const VideoCell cell = CellOf(backdrop, slot + 3, 68 + i);
      EXPECT_EQ(cell.character, WheelSlotAt(slot).label[i]) << "slot " << slot;
      EXPECT_EQ(cell.attribute, 7) << "slot " << slot;
    }
  }
  for (int col = 34; col <= 53; ++col) {
    EXPECT_EQ(CellOf(backdrop, 24, col).character, kDarkShade) << col;
    EXPECT_EQ(CellOf(backdrop, 24, col).attribute, kStatusBarAttribute) << col;
  }
}

// A second-round turn of player 2 of 2, five steps into the countdown.
TurnScene SampleScene() {
  TurnScene scene;
  scene.player_names = {"ANN", "BERNADET"};
  scene.scores = {1390, 0};
  scene.current_player = 2;
  scene.round = 2;
  scene.spun_value = 1000;
  scene.record_number = 42;
  scene.question.question_lines = {
      std::string("Which planet is red?").append(16, ' '), std::string(36, ' '),
      std::string(36, ' ')};
  scene.question.answers = {"Mars", "Venus", "Jupiter", "Saturn"};
  for (std::string& answer : scene.question.answers) answer.resize(24, ' ');
  scene.steps_passed = 5;
  scene.spinner_slot = 9;
  return scene;
}

struct Text {
  int row, col;
  std::string text;
  uint8_t attribute;  // of the text's first cell
};

void ExpectTexts(const HeadlessPlatform& pc,
                 std::initializer_list<Text> texts) {
  for (const Text& t : texts) {
    EXPECT_EQ(pc.ScreenText(t.row, t.col, static_cast<int>(t.text.size())),
              t.text)
        << "at " << t.row << "," << t.col;
    EXPECT_EQ(pc.AttributeAt(t.row, t.col), t.attribute)
        << t.text << " at " << t.row << "," << t.col;
  }
}

TEST(DrawTurn, CountdownShowsTheTurnWhereTheGameDrawsIt) {
  HeadlessPlatform pc;
  DrawTurn(pc, DefaultBackdrop(), SampleScene(), TurnStage::kCountdown);
  ExpectTexts(pc,
              {
                  {3, 20, "OK BERNADET, here's your 1000 pointer.", 15},
                  {7, 20, "A. Mars", 15},
                  {10, 20, "D. Saturn", 15},
                  {14, 20, "Which planet is red?", 15},
                  {20, 22, "ANN", 15},  // 23 - 1.5, a half to the even column
                  {20, 29, "BERNADET", 15},
                  {21, 19, " 1,390", 14},
                  {21, 29, "     0", 14},
                  {24, 34, "Question  42", 15},
                  {25, 1, "Round  2", 15},
                  {25, 71, "Sound ON ", 15},
              });
  // The status bar's shading goes on after the record number.
  EXPECT_EQ(pc.ScreenText(24, 46, 8), "▓▓▓▓▓▓▓▓");
  EXPECT_EQ(pc.AttributeAt(24, 46), kStatusBarAttribute);
  // Five of the twenty bar cells have turned yellow.
  for (int row = 3; row <= 22; ++row) {
    EXPECT_EQ(pc.ScreenText(row, 10, 1), "█") << row;
    EXPECT_EQ(pc.AttributeAt(row, 10), row <= 7 ? 14 : 7) << row;
  }
  // The turn screen came back after the spinner: no label is highlighted.
  for (int row = 4; row <= 21; ++row) EXPECT_EQ(pc.AttributeAt(row, 68), 7);
}

TEST(DrawTurn, SpinnerHighlightsOneSlotUnderItsPrompt) {
  HeadlessPlatform pc;
  DrawTurn(pc, DefaultBackdrop(), SampleScene(), TurnStage::kSpinner);
  ExpectTexts(
      pc, {{3, 20, "Hit any key to stop spinner.", 15}, {12, 68, "1000", 112}});
  for (int row = 4; row <= 21; ++row) {
    if (row != 12) {
      EXPECT_EQ(pc.AttributeAt(row, 68), 7) << row;
    }
  }
  // No question yet: the answer place and the bar are still blank.
  EXPECT_EQ(pc.ScreenText(7, 20, 7), "       ");
  EXPECT_EQ(pc.ScreenText(3, 10, 1), " ");
}

TEST(DrawTurn, FirstTurnOfAGameShowsNoScoresOrRound) {
  TurnScene scene = SampleScene();
  scene.scores = {0, 0};
  scene.current_player = 1;
  scene.round = 1;
  HeadlessPlatform pc;
  DrawTurn(pc, DefaultBackdrop(), scene, TurnStage::kCountdown);
  EXPECT_EQ(pc.ScreenText(21, 19, 38), std::string(38, ' '));
  EXPECT_EQ(pc.AttributeAt(21, 19), 14);
  ExpectTexts(pc, {{25, 1, "Round  1", 15}});
}

// NOCOLOR turns the backdrop white on black; what the game draws itself
// keeps its colours.
TEST(DrawTurn, MonochromeBackdropKeepsTheGamesOwnColours) {
  ScreenImage backdrop = DefaultBackdrop();
  MonoConvert(backdrop, kScreenCells);
  HeadlessPlatform pc;
  DrawTurn(pc, backdrop, SampleScene(), TurnStage::kCountdown);
  for (int row = 1; row <= 24; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const uint8_t attribute = pc.AttributeAt(row, col);
      const bool game_colour =
          attribute == 14 || attribute == kStatusBarAttribute;
      if (!game_colour) {
        EXPECT_EQ(attribute & 0x70, 0) << row << "," << col;
      }
    }
  }
  EXPECT_EQ(pc.AttributeAt(3, 10), 14);
  EXPECT_EQ(pc.AttributeAt(24, 46), kStatusBarAttribute);
}

}  // namespace
}  // namespace zq
