/*
 * Tests how a high-score table is merged with four players' scores, and how it is read from and
 * written to a text file of alternating name and score lines. Each test runs a list of cases,
 * pairing an input with the table expected from it, and prints a case's description when it fails.
 */
#include "bank/high_scores.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/bank/high_score_fixture.h"

namespace zq {
namespace {

using Names = std::array<std::string, 4>;
using Scores = std::array<int16_t, 4>;
using fixture::Table;

// This full ladder has 500 as its lowest score, so a player needs more than 500 to enter it.
const HighScoreTable kLadder =
    Table({{"T1", 900}, {"T2", 800}, {"T3", 700}, {"T4", 600}, {"T5", 500}});

TEST(MergeHighScoresTest, PlayersEnterAboveTheLowestAndTiesStayInPlace) {
  struct Case {
    const char* what;
    HighScoreTable table;
    Scores scores;
    HighScoreTable expected;
  };
  // Take "all four players" as an example. 950 goes above T1 and 850 above T2. 650 would land
  // below T3, so it is pushed out along with T4 and T5. 100 never qualifies.
  const Case cases[] = {
      {"into an empty table",
       HighScoreTable{},
       {300, 0, 0, 0},
       Table({{"P1", 300}})},
      {"a tie goes below the old entry",
       kLadder,
       {700, 0, 0, 0},
       Table(
           {{"T1", 900}, {"T2", 800}, {"T3", 700}, {"P1", 700}, {"T4", 600}})},
      {"the old first of five ties is dropped",
       Table({{"A", 700}, {"B", 700}, {"C", 700}, {"D", 700}, {"E", 700}}),
       {800, 0, 0, 0},
       Table({{"P1", 800}, {"B", 700}, {"C", 700}, {"D", 700}, {"E", 700}})},
      {"equal to the lowest does not qualify",
       kLadder,
       {500, 600, 0, 0},
       Table(
           {{"T1", 900}, {"T2", 800}, {"T3", 700}, {"T4", 600}, {"P2", 600}})},
      {"two equal players keep player order",
       kLadder,
       {1000, 1000, 0, 0},
       Table({{"P1", 1000},
              {"P2", 1000},
              {"T1", 900},
              {"T2", 800},
              {"T3", 700}})},
      {"all four players",
       kLadder,
       {950, 100, 650, 850},
       Table(
           {{"P1", 950}, {"T1", 900}, {"P4", 850}, {"T2", 800}, {"T3", 700}})},
      {"nobody qualifies", kLadder, {0, 0, 0, 0}, kLadder},
  };
  const Names names = {"P1", "P2", "P3", "P4"};
  for (const Case& c : cases) {
    EXPECT_EQ(MergeHighScores(c.table, names, c.scores), c.expected) << c.what;
  }
}

TEST(HighScoreFileTest, LinesAreReadWholeAndBadPlacesCountAsEmpty) {
  struct Case {
    const char* what;
    std::string text;
    HighScoreTable expected;
  };
  // These are the four empty places as the writer emits them, each an empty name line followed by
  // a " 0 " score line.
  const std::string four_more = "\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n";
  // A place with a bad name or score stays empty where it is, and later pairs do not move up.
  // Blanks aside, a score line must be a whole number in range, so "12x", "1,500", "-5" and
  // "40000" are all refused.
  const Case cases[] = {
      {"a written file", "ANN\r\n 300 \r\n" + four_more, Table({{"ANN", 300}})},
      {"commas, quotes, leading blanks", " A, \"B\"\r\n 1500 \r\n",
       Table({{" A, \"B\"", 1500}})},
      {"line feeds only, no last end", "Al\n 10 \nBo\n20",
       Table({{"Al", 10}, {"Bo", 20}})},
      {"fewer than ten lines", "Al\r\n 10 \r\nBo\r\n", Table({{"Al", 10}})},
      {"empty file", "", HighScoreTable{}},
      {"a score that is no number", "Al\r\nten\r\nBo\r\n 20 \r\n",
       Table({{}, {"Bo", 20}})},
      {"digits then rubbish", "Al\r\n 12x \r\nBo\r\n 1,500 \r\n",
       HighScoreTable{}},
      {"an empty score line", "Al\r\n\r\nBo\r\n 7 \r\n",
       Table({{}, {"Bo", 7}})},
      {"a score out of range", "Al\r\n 40000 \r\nBo\r\n-5 \r\nCy\r\n+9\r\n",
       Table({{}, {}, {"Cy", 9}})},
      {"a name over eight characters",
       "ABCDEFGHI\r\n 50 \r\nABCDEFGH\r\n 40 \r\n",
       Table({{}, {"ABCDEFGH", 40}})},
      {"an eleventh line is ignored", "a\n1\nb\n2\nc\n3\nd\n4\ne\n5\nf\n6\n",
       Table({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}})},
      {"binary rubbish", std::string("\0\xff\x1a\r\r\n\n\0", 8),
       HighScoreTable{}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseHighScoreFile(c.text), c.expected) << c.what;
  }
}

TEST(HighScoreFileTest, ScoresHaveASignPlaceAndATrailingBlank) {
  const HighScoreTable table =
      Table({{"Ann", 1500}, {" A, \"B\"", 30}, {"Zed", 0}});
  const std::string text = FormatHighScoreFile(table);
  // Each score is written with a leading blank, the sign's place, and a trailing blank. The two
  // empty places after the three entries come out as an empty name line and " 0 ".
  EXPECT_EQ(text,
            "Ann\r\n 1500 \r\n A, \"B\"\r\n 30 \r\nZed\r\n 0 \r\n"
            "\r\n 0 \r\n\r\n 0 \r\n");
  // Reading the written text back must give the table that produced it.
  EXPECT_EQ(ParseHighScoreFile(text), table);
}

}  // namespace
}  // namespace zq
