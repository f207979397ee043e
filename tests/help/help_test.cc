#include "help/help.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "screen/centring.h"
#include "screen/console.h"
#include "testing/headless.h"

namespace zq {
namespace {

constexpr char kManual[] = "/opt/zembaqix/zembadoc";
constexpr char kOffer[] = "F1 for on-line Manual or any other key to return";

// A screen where every cell differs from its neighbours, in character and
// colour, so that any cell put back wrongly shows.
void FillWithPattern(Platform& pc) {
  for (int i = 0; i < kScreenCells; ++i) {
    pc.SetCellAt(
        i, {static_cast<uint8_t>('A' + i % 26), static_cast<uint8_t>(i % 251)});
  }
}

// A headless PC that keeps a copy of the screen each time the program
// waits, so a test can see what help showed while it was up.
struct HelpRun {
  HelpRun() : m(pc) {
    FillWithPattern(pc);
    pc.SetWaitObserver([this](HeadlessPlatform::WaitKind) {
      seen_while_waiting.push_back(pc.TextLines());
      pages_while_waiting.push_back(pc.Page());
    });
  }
  HelpRun(const HelpRun&) = delete;
  HelpRun& operator=(const HelpRun&) = delete;
  // Shows `topic`, answering the help screen with `key`; returns the
  // screen as help showed it.
  std::vector<std::string> Show(int16_t topic, KeyStroke key) {
    seen_while_waiting.clear();
    pages_while_waiting.clear();
    pc.TypeWhenAsked(key);
    ShowHelp(m, topic, kManual);
    return seen_while_waiting.at(0);
  }
  HeadlessPlatform pc;
  Machine m;
  std::vector<std::vector<std::string>> seen_while_waiting;
  std::vector<VideoPage> pages_while_waiting;
};

std::string Repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

// The UTF-8 text of `count` cells of `row` (1-based) from 1-based `column`.
std::string Cells(const std::vector<std::string>& rows, int row, int column,
                  int count) {
  // Rows hold UTF-8; box characters take three bytes, others one.
  const std::string& line = rows[static_cast<size_t>(row - 1)];
  size_t at = 0;
  auto skip_one = [&] {
    const auto lead = static_cast<unsigned char>(line[at]);
    at += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  };
  for (int i = 1; i < column; ++i) skip_one();
  const size_t start = at;
  for (int i = 0; i < count; ++i) skip_one();
  return line.substr(start, at - start);
}

TEST(ShowHelpTest, EachTopicHasItsBoxTitleAndOffer) {
  struct Case {
    int16_t topic;
    const char* title;
    int title_column;
    int bottom_row;
    int sample_row;
    const char* sample;
  };
  const Case cases[] = {
      {1, "Sound help", 35, 9, 3,
       "If you wish to turn the sound off, hit the N key."},
      {2, "Number of players help", 29, 9, 5,
       "high scores.  Hit the 1 through 4 key for the number of players you "
       "wish."},
      {3, "Player name help", 32, 9, 5, "charcters long."},
      {4, "Spinner help", 34, 11, 9,
       "F2 to turn the sound off, and (esc) to leave the program."},
      {5, "Play again help", 32, 7, 5,
       "now hit the N key or (esc) to begin to exit."},
      {6, "Exit to DOS help", 32, 7, 5, "play more, hit the N key."},
      {7, "Starting the game", 32, 23, 21,
       "From anywhere in the program, ESC exits and F1 brings up help."},
      {0, "Sound help", 35, 9, 7, "(esc) to exit the program."},
      {8, "Sound help", 35, 9, 5,
       "To continue the sound prompts, hit the Y key."},
      {-1, "Sound help", 35, 9, 3,
       "If you wish to turn the sound off, hit the N key."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    HelpRun run;
    const std::vector<std::string> rows = run.Show(c.topic, {'x', 45});
    const std::string title = c.title;
    const int width = static_cast<int>(title.size());
    EXPECT_EQ(Cells(rows, 1, 1, 1), "┌");
    EXPECT_EQ(Cells(rows, 1, c.title_column - 1, width + 2), "─" + title + "─");
    EXPECT_EQ(Cells(rows, 1, 80, 1), "┐");
    EXPECT_EQ(Cells(rows, c.sample_row, 1, 2), "│ ");
    EXPECT_EQ(
        Cells(rows, c.sample_row, 3, static_cast<int>(std::strlen(c.sample))),
        c.sample);
    EXPECT_EQ(Cells(rows, c.bottom_row, 1, 14), "└" + Repeat("─", 13));
    EXPECT_EQ(Cells(rows, c.bottom_row, 15, 48), kOffer);
    EXPECT_EQ(Cells(rows, c.bottom_row, 63, 18), Repeat("─", 17) + "┘");
    // The row under the box still shows the screen underneath.
    if (c.bottom_row < kScreenRows) {
      const int i = c.bottom_row * kScreenColumns;
      EXPECT_EQ(Cells(rows, c.bottom_row + 1, 1, 1),
                std::string(1, static_cast<char>('A' + i % 26)));
    }
    // Black on light grey throughout the box, edges and inside.
    const VideoPage& page = run.pages_while_waiting.at(0);
    for (int row = 1; row <= c.bottom_row; ++row) {
      for (int column : {1, 2, 40, 79, 80}) {
        EXPECT_EQ(page[(row - 1) * 80 + column - 1].attribute, 112)
            << row << "," << column;
      }
    }
  }
}

TEST(ShowHelpTest, ATallTopicLeavesNothingBehindForAShortOne) {
  HelpRun run;
  run.Show(help_topic::kStartingTheGame, stroke::kEsc);
  const std::vector<std::string> rows =
      run.Show(help_topic::kSound, stroke::kEsc);
  const std::string blank_inside = "│" + std::string(78, ' ') + "│";
  EXPECT_EQ(rows[0],
            "┌" + Repeat("─", 33) + "Sound help" + Repeat("─", 35) + "┐");
  for (int row : {2, 4, 6, 8}) EXPECT_EQ(rows[row - 1], blank_inside) << row;
  EXPECT_EQ(Cells(rows, 9, 15, 48), kOffer);
  // Row 10 is the screen underneath again.
  EXPECT_EQ(Cells(rows, 10, 1, 1), std::string(1, 'A' + (9 * 80) % 26));
}

TEST(ShowHelpTest, AnyKeyClosesHelpAndPutsTheScreenBack) {
  for (KeyStroke key : {stroke::kEsc, KeyStroke{'n', 49},
                        ExtendedKey(scan::kF2), stroke::kEnter}) {
    SCOPED_TRACE(int{key.character} * 1000 + key.scan_code);
    HelpRun run;
    const VideoPage before = run.pc.Page();
    SetColour(run.m, 15, 1);
    run.Show(help_topic::kSpinner, key);
    EXPECT_EQ(run.pc.Page(), before);
    EXPECT_TRUE(run.pc.Launches().empty());
    EXPECT_EQ(run.m.print_foreground, 0);
    EXPECT_EQ(run.m.print_background, 7);
    EXPECT_EQ(run.pc.KeysLeft(), 0u);
  }
}

TEST(ShowHelpTest, KeysTypedBeforeHelpDoNotAnswerIt) {
  HelpRun run;
  run.pc.PushKey(stroke::kEsc);
  run.Show(help_topic::kSound, stroke::kF1);
  EXPECT_EQ(run.pc.Launches().size(), 1u);
}

TEST(ShowHelpTest, F1RunsTheManualAndThenPutsTheScreenBack) {
  for (int status : {0, 3}) {  // what the manual exits with does not matter
    SCOPED_TRACE(status);
    HelpRun run;
    const VideoPage before = run.pc.Page();
    std::string shown_during_manual;
    run.pc.SetLaunchResult(status);
    run.pc.SetLaunchAction([&] { shown_during_manual = run.pc.RowText(7); });
    run.Show(help_topic::kPlayAgain, stroke::kF1);
    ASSERT_EQ(run.pc.Launches().size(), 1u);
    EXPECT_EQ(run.pc.Launches()[0].program, kManual);
    EXPECT_TRUE(run.pc.Launches()[0].args.empty());
    // The help screen was still in video memory while the manual ran.
    EXPECT_NE(shown_during_manual.find(kOffer), std::string::npos);
    EXPECT_EQ(run.pc.Page(), before);
    EXPECT_LT(run.pc.Ticks(), 2u);  // no message, no pause
  }
}

TEST(ShowHelpTest, AManualThatCannotStartIsReportedForAboutTwoSeconds) {
  HelpRun run;
  const VideoPage before = run.pc.Page();
  run.pc.SetLaunchResult(-1);
  run.pc.TypeAtTick(10, {'k', 37});  // pressed while the message shows
  run.Show(help_topic::kExitToDos, stroke::kF1);
  EXPECT_EQ(run.pc.Launches().size(), 1u);
  // The message replaced the offer on the box's bottom edge.
  const std::vector<std::string>& during = run.seen_while_waiting.back();
  EXPECT_EQ(Cells(during, 7, 23, 34), " The manual could not be started. ");
  EXPECT_EQ(during[6].find("F1 for"), std::string::npos);
  EXPECT_EQ(Cells(during, 7, 1, 2), "└─");
  EXPECT_EQ(Cells(during, 7, 79, 2), "─┘");
  EXPECT_EQ(run.pc.Ticks(), 36u);
  EXPECT_EQ(run.pc.Page(), before);
  EXPECT_FALSE(run.pc.KeyWaiting());
}

TEST(HelpTopicsTest, CentringRoundsHalvesToTheEvenColumn) {
  struct Case {
    std::string_view text;
    int column;
  };
  const Case cases[] = {{"", 40},         {"a", 40},  {"abc", 38},
                        {"abcde", 38},    {"ab", 39}, {"abcdefg", 36},
                        {"abcdefghi", 36}};
  for (const Case& c : cases) {
    EXPECT_EQ(CentredScreenColumn(c.text), c.column) << c.text;
  }
}

TEST(HelpTopicsTest, LastUsedLineIsTheHighestFilledOne) {
  const int expected[] = {7, 7, 7, 9, 5, 5, 21};
  for (int16_t topic = 1; topic <= 7; ++topic) {
    EXPECT_EQ(LastUsedLine(HelpPageFor(topic)), expected[topic - 1]) << topic;
  }
  EXPECT_EQ(LastUsedLine(HelpPage{}), 1);
}

}  // namespace
}  // namespace zq
