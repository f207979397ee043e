/*
 * Checks the missing-data screen. It throws EndProgram with status 0 and a "file: reason" report,
 * and draws a box of fixed lines in attribute 30 from row 1, column 17 to row 7, column 63. It
 * clears the rest of the screen and leaves the cursor at row 10, column 1 with print attribute 15.
 */
#include "bank_screens/missing_data.h"

#include <gtest/gtest.h>

#include "dos/program_end.h"
#include "screen/console.h"
#include "testing/headless.h"

namespace zq {
namespace {

TEST(MissingDataTest, ShowsTheBoxAndEndsWithStatusZero) {
  HeadlessPlatform pc;
  Machine m{pc};
  // The colour, cursor and leftover text set up first must all be replaced, so the screen does not
  // depend on what came before.
  SetColour(m, 2, 3);
  SetCursor(m, 20, 20);
  PrintText(m, "left over", false);
  int status = -1;
  std::string report;
  try {
    MissingDataMessage(m, {"ZEMBAQIX.QUE", "No such file or directory"});
  } catch (const EndProgram& end) {
    status = end.status;
    report = end.report;
  }
  EXPECT_EQ(status, 0);
  // The reason goes to standard error, not onto the screen.
  EXPECT_EQ(report, "ZEMBAQIX.QUE: No such file or directory");
  // No row may show the file name, since it belongs only in the report.
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(pc.RowText(row).find("ZEMBAQIX.QUE"), std::string::npos);
  EXPECT_EQ(pc.ScreenText(1, 17, 1), "╔");
  EXPECT_EQ(pc.ScreenText(7, 63, 1), "╝");
  EXPECT_EQ(pc.AttributeAt(1, 17), 30);
  struct Line {
    int row;
    int column;
    const char* text;
  };
  const Line lines[] = {
      {2, 19, "Zembaqix has not been properly installed."},
      {3, 19, "You must run Install from the original"},
      {4, 19, "diskette.  Check your instruction manual"},
      {5, 19, "or ask the Zembaqix team for assistance."},
      {6, 30, "Support: +1 555 0100"},  // centred: 40 - 20 / 2
  };
  for (const Line& line : lines) {
    const int length = static_cast<int>(std::string(line.text).size());
    EXPECT_EQ(pc.ScreenText(line.row, line.column, length), line.text);
    // Nothing else inside the box on that row.
    EXPECT_EQ(pc.ScreenText(line.row, 18, line.column - 18),
              std::string(line.column - 18, ' '));
    // For the centred 20-character line at column 30, this checks columns 50 to 62, the cells
    // between the text and the right border.
    EXPECT_EQ(pc.ScreenText(line.row, line.column + length,
                            63 - line.column - length),
              std::string(63 - line.column - length, ' '))
        << line.text;
    EXPECT_EQ(pc.AttributeAt(line.row, line.column), 30);
  }
  // The box interior is blank blue, the rest of the screen cleared.
  EXPECT_EQ(pc.AttributeAt(6, 18), 30);
  EXPECT_EQ(pc.RowText(20), std::string(80, ' '));
  // Row 20 held the leftover text; it is now blank in attribute 14, so the clear did not use the
  // colour set earlier.
  EXPECT_EQ(pc.AttributeAt(20, 20), 14);
  EXPECT_EQ(CursorRow(m), 10);
  EXPECT_EQ(CursorColumn(m), 1);
  EXPECT_EQ(PrintAttribute(m), 15);
}

}  // namespace
}  // namespace zq
