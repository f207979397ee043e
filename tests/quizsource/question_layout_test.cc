/*
 * Checks LayOutQuestion and QuestionSourceText. LayOutQuestion spreads a question's text greedily
 * over three 36-character lines, wrapping at blanks and breaking at "|" bars, and reports why text
 * that does not fit is refused. QuestionSourceText turns a set of lines back into such text, and
 * laying that text out again must give the same lines.
 */
#include "quizsource/question_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// Builds an expected result in which every slot of QuestionLines is padded with blanks to
// kQuestionLineWidth, including slots past the given texts, so cases list only their leading
// non-empty lines.
QuestionLines Lines(std::vector<std::string> texts) {
  QuestionLines lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i < texts.size()) lines[i] = texts[i];
    lines[i].resize(kQuestionLineWidth, ' ');
  }
  return lines;
}

// A single word exactly as long as a line.
const std::string k36(36, 'x');

TEST(LayOutQuestionTest, WrapsGreedilyAtBlanksAndBreaksAtBars) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // In the first case, "Which planet is known as the Red" is 32 characters, and adding " Planet?"
  // would make 40. That is past 36, so "Planet?" opens line two. A trailing bar adds no line, and
  // blanks next to a bar are dropped while blanks inside a line stay.
  const Case cases[] = {
      {"Which planet is known as the Red Planet?",
       {"Which planet is known as the Red", "Planet?"}},
      {k36, {k36}},  // exactly one line
      {k36 + " y", {k36, "y"}},
      {"What is the capital city|of Australia?",
       {"What is the capital city", "of Australia?"}},
      {"a  |  b | c", {"a", "b", "c"}},  // blanks around bars go
      {"|second", {"", "second"}},
      {"one||three", {"one", "", "three"}},
      {"two  spaces kept", {"two  spaces kept"}},
      {"last|", {"last"}},
      {"a|b|c|", {"a", "b", "c"}},  // a blank fourth line fits
      {std::string(30, 'a') + " " + std::string(30, 'b') + " " +
           std::string(30, 'c'),
       {std::string(30, 'a'), std::string(30, 'b'), std::string(30, 'c')}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto lines = LayOutQuestion(c.text, error);
    ASSERT_TRUE(lines) << c.text << ": " << error;
    EXPECT_EQ(*lines, Lines(c.lines)) << c.text;
  }
}

TEST(LayOutQuestionTest, RefusesWhatDoesNotFit) {
  struct Case {
    std::string text;
    std::string error;
  };
  // The "shorten by about" figure counts the overflow together with the bar or blank before it:
  // "|d" is 2 and " d e" is 4. The 113-character case is over 3 × 36 = 108 outright, so its
  // message names the excess (5) instead of the words past the third line.
  const Case cases[] = {
      {k36 + "x", "longer than 36"},
      {"a|b|c|d",
       "the question needs 4 lines of 36 characters; three fit: shorten it "
       "by about 2 (\"d\" is past the third line)"},
      {std::string(30, 'a') + " " + std::string(30, 'b') + " " +
           std::string(35, 'c') + " d e",
       "the question needs 4 lines of 36 characters; three fit: shorten it "
       "by about 4 (\"d e\" is past the third line)"},
      {std::string(30, 'a') + " " + std::string(30, 'b') + " " +
           std::string(30, 'c') + " twenty more letters!",
       "the question is 113 characters long; three lines of 36 hold at most "
       "108: shorten it by at least 5"},
      {"", "empty"},
      {" | ", "empty"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(LayOutQuestion(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos)
        << c.text << ": " << error;
  }
}

// Bars appear only where a blank would wrap differently. "Red Planet?" needs none because the wrap
// breaks there anyway. "city|of" needs one because "of" would still fit after the 24-character
// "What is the capital city" (27 ≤ 36).
TEST(QuestionSourceTextTest, UsesBarsOnlyWhereTheWrapWouldBreakElsewhere) {
  struct Case {
    std::vector<std::string> lines;
    std::string text;
  };
  const Case cases[] = {
      {{"Which planet is known as the Red", "Planet?"},
       "Which planet is known as the Red Planet?"},
      {{"What is the capital city", "of Australia?"},
       "What is the capital city|of Australia?"},
      {{"one", "", "three"}, "one||three"},
      {{"", "second"}, "|second"},
      {{k36, "y", "z"}, k36 + " y|z"},
      {{"two  spaces"}, "two  spaces"},
  };
  for (const Case& c : cases) {
    const auto text = QuestionSourceText(Lines(c.lines));
    ASSERT_TRUE(text) << c.text;
    EXPECT_EQ(*text, c.text);
    std::string error;
    EXPECT_EQ(LayOutQuestion(*text, error), Lines(c.lines)) << c.text;
  }
}

// Each case is a set of lines that no text lays out to, so no source text is given. The cases are
// a blank at a line's start, a bar inside a line, a first line read as a comment, and no text at
// all.
TEST(QuestionSourceTextTest, RefusesLinesNoSourceGives) {
  const std::vector<std::string> cases[] = {
      {},  // no text at all
      {" leading blank"},
      {"first", " leading"},
      {"a | bar"},
      {"# reads as a comment"},
  };
  for (const auto& lines : cases) {
    EXPECT_FALSE(QuestionSourceText(Lines(lines)))
        << (lines.empty() ? "" : lines[0]);
  }
}

}  // namespace
}  // namespace zq
