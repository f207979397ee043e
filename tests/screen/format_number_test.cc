/*
 * Tests NumberText, which writes a long as a sign position followed by its digits, and
 * FormatNumberAt, which lays such text through a template onto the screen. The template's literal
 * text and its number field each take their own attribute. In the template, # stands for a digit,
 * a comma asks for grouping and a period for decimals, while +, $$ and ** add a sign, a floating
 * currency sign and asterisk fill. The tests read the rows back from a HeadlessPlatform.
 */
#include "screen/format_number.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "testing/headless.h"

namespace zq {
namespace {

TEST(NumberTextTest, SignPositionThenDigits) {
  struct Case {
    long n;
    std::string text;
  };
  // Numbers that are not negative get a leading blank in place of a sign, and LONG_MIN prints
  // whole.
  const Case cases[] = {{0, " 0"},
                        {1250, " 1250"},
                        {-5, "-5"},
                        {LONG_MAX, " " + std::to_string(LONG_MAX)},
                        {LONG_MIN, std::to_string(LONG_MIN)}};
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.n), c.text) << c.n;
}

// What FormatNumberAt leaves in row 10 from column 1 (the template is drawn
// from column 11 over a row of dots).
struct FormatCase {
  std::string number_text;
  std::string format;
  std::string row;
};

TEST(FormatNumberAtTest, LaysTheNumberOutThroughTheTemplate) {
  // Worked: ' 1250' through ##,### fills the six-character field as ' 1,250'. 123456 and 1234567
  // need more than six characters and grow to the left of the field. ' 9.96' through #.# rounds to
  // 10.0, one column wider. A number with no integer digits gets a 0 before the point, and
  // decimals are padded with zeros, so 3.5 through ##.### gives 3.500.
  const FormatCase cases[] = {
      // The score template.
      {" 1250", "##,###", "........... 1,250......."},
      {" 0", "##,###", "...........     0......."},
      {" 10000", "##,###", "...........10,000......."},
      {" 123456", "##,###", "..........123,456......."},
      {" 999", "##,###", "...........   999......."},
      {" 1000", "##,###", "........... 1,000......."},
      {"-50", "##,###", "...........   -50......."},
      {" 1234567", "##,###", "........1,234,567......."},
      // Literal text around the field.
      {" 42", "Score: ###!", "...........Score:  42!.."},
      {" 42", "ab#cd", "...........a42cd........"},
      // The sign prefix.
      {"-5", "+##", "........... -5.........."},
      {" 5", "+##", "........... +5.........."},
      {" 5", "a+##", "...........a +5........."},
      // Rounding half up, with carries.
      {" 12.5", "###", "........... 13.........."},
      {" 12.49", "###", "........... 12.........."},
      {" 9.96", "#.#", "..........10.0.........."},
      {" 9.94", "#.#", "...........9.9.........."},
      {" 99.95", "###.#", "...........100.0........"},
      {" 999.5", "#,###", "...........1,000........"},
      {" 999999.5", "##,###", "........1,000,000......."},
      // Decimal places padded with zeros; no integer digits.
      {" 3.5", "##.###", "........... 3.500......."},
      {" .25", "##.##", "........... 0.25........"},
      {" .996", "#.##", "...........1.00........."},
      {" 7", ".##", "..........7.00.........."},
      // Currency and asterisk fill.
      {" 12", "$$###", "...........  $12........"},
      {" 12", "**###", "...........***12........"},
      {" 12", "**$##", "...........**$12........"},
      {"-3", "**###", "...........***-3........"},
      {" 12", "**$,###.##", "...........****$12.00..."},
      // Fields that "$" or a second "." ends.
      {" 5", "#.#.", "...........5.0.........."},
      {" 5", "##$", "........... 5$.........."},
  };
  for (const FormatCase& c : cases) {
    HeadlessPlatform pc;
    Machine m(pc);
    // Every cell starts as a dot, so untouched columns stay visible in the row.
    for (int i = 0; i < kScreenCells; ++i) pc.SetCellAt(i, {'.', 7});
    FormatNumberAt(m, c.number_text, c.format, 14, 14, -1, 10, 12);
    EXPECT_EQ(pc.ScreenText(10, 1, 24), c.row)
        << "'" << c.number_text << "' through '" << c.format << "'";
  }
}

TEST(FormatNumberAtTest, TemplateWithoutAFieldDrawsNothing) {
  // Without any #, the template draws nothing at all, not even its literal characters.
  for (const char* format : {"Score:", "", "$ * , +", "$*$*"}) {
    HeadlessPlatform pc;
    Machine m(pc);
    const VideoPage before = pc.Page();
    FormatNumberAt(m, " 15", format, 14, 14, -1, 5, 5);
    EXPECT_EQ(pc.Page(), before) << format;
  }
}

TEST(FormatNumberAtTest, TextAndNumberTakeTheirOwnAttributes) {
  HeadlessPlatform pc;
  Machine m(pc);
  FormatNumberAt(m, " 7", "<###>", 0x1E, 0x4F, -1, 21, 1);
  const uint8_t expected[] = {0x1E, 0x4F, 0x4F, 0x4F, 0x1E};
  for (int col = 1; col <= 5; ++col) {
    // The angle brackets take the text attribute 0x1E. All three field columns, blanks included,
    // take the number attribute 0x4F.
    EXPECT_EQ(pc.AttributeAt(21, col), expected[col - 1]) << col;
  }
  EXPECT_EQ(pc.ScreenText(21, 1, 5), "<  7>");
}

TEST(FormatNumberAtTest, Attribute255WritesCharactersOnly) {
  HeadlessPlatform pc;
  Machine m(pc);
  for (int col = 0; col < 10; ++col) pc.SetCell(20, col, {'.', 0x35});
  FormatNumberAt(m, " 1250", "##,###", 255, 255, -1, 21, 1);
  // Only the six field columns change: the seventh keeps its dot, and every attribute stays 0x35.
  EXPECT_EQ(pc.ScreenText(21, 1, 7), " 1,250.");
  for (int col = 1; col <= 7; ++col) EXPECT_EQ(pc.AttributeAt(21, col), 0x35);
}

TEST(FormatNumberAtTest, WideNumberAtTheLeftEdgeRunsIntoThePreviousRow) {
  HeadlessPlatform pc;
  Machine m(pc);
  FormatNumberAt(m, " 123456", "##,###", 14, 14, -1, 21, 1);
  // The seventh character lands in the last column of row 20, because cells run on from one row
  // into the next.
  EXPECT_EQ(pc.ScreenText(20, 80, 1), "1");
  EXPECT_EQ(pc.ScreenText(21, 1, 6), "23,456");
  // At the top-left corner the overflow has nowhere to go and is dropped.
  FormatNumberAt(m, " 123456", "##,###", 14, 14, -1, 1, 1);
  EXPECT_EQ(pc.ScreenText(1, 1, 6), "23,456");
}

}  // namespace
}  // namespace zq
