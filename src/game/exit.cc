/*
 * Ends the program through a closing screen. ExitProgram prints the thanks, the fixed closing
 * words and the front end's own line, then waits for one key, blanks the bottom two rows and
 * throws EndProgram with status 0. LeaveFromPrompt first repaints the screen in its two bands and
 * then takes the same path. ShowOptionError clears the screen and throws with the usage status
 * instead.
 */
#include "game/exit.h"

#include <string>

#include "dos/program_end.h"
#include "screen/centring.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/primitives.h"
#include "sound/cues.h"

namespace zq {

namespace {

// One placed line of the closing words: its 1-based row and column, and its text.
struct ClosingLine {
  int row;
  int column;
  const char* text;
};

// The closing words, rows 10 to 17: a paragraph at column 12, then three
// lines centred on the screen; the front end's own line follows on row 18.
constexpr ClosingLine kClosingLines[] = {
    {10, 12, "Zembaqix is a quiz for one to four players at one keyboard."},
    {11, 12, "Its questions are yours to change: write them in plain text"},
    {12, 12, "and build a bank of your own with zembaqix-bank, or draw new"},
    {13, 12, "screens with zembaqix-screen.  Press F1 at any prompt, then"},
    {14, 12, "F1 again, and the manual shows you how."},
    {15, 32, "Call your friends,"},
    {16, 33, "spin the wheel,"},
    {17, 31, "and beat the best!"},
};
// One row below the last entry of kClosingLines, so the front end's line sits directly under the
// closing words.
constexpr int kClosingLineRow = 18;

}  // namespace

void ExitProgram(Context& ctx) {
  Machine& m = ctx.machine;
  SetColour(m, PcColour::kBlack, PcColour::kLightGrey);
  SetCursor(m, 9, 23);
  PrintText(m, "Thanks for Playing Zembaqix", true);
  for (const ClosingLine& line : kClosingLines) {
    SetCursor(m, line.row, line.column);
    PrintText(m, line.text, true);
  }
  // The line is centred on its own length, so a front end's different line still sits in the
  // middle of the screen.
  SetCursor(m, kClosingLineRow, CentredScreenColumn(ctx.words.closing_line));
  PrintText(m, ctx.words.closing_line, true);
  SetCursor(m, 20, 27);
  PrintText(m, "Hit any key to say goodbye!", true);
  ReadKey(m);
  const uint8_t plain = Attr(PcColour::kLightGrey, PcColour::kBlack);
  // Rows 25 and 24 are blanked and the cursor is left at the start of row 24, so whatever prints
  // after the program ends appears below the closing words.
  PrintAt(m, std::string(80, ' '), 25, 1, plain);
  PrintAt(m, std::string(80, ' '), 24, 1, plain);
  SetCursor(m, 24, 1);
  SetColour(m, PcColour::kWhite, PcColour::kBlack);
  throw EndProgram{0};
}

void LeaveFromPrompt(Context& ctx, int lower_attribute) {
  Machine& m = ctx.machine;
  ClearScreen(m);
  FillRect(m, 1, 1, 20, 80, Attr(PcColour::kBlack, PcColour::kLightGrey));
  FillRect(m, 21, 1, 25, 80, lower_attribute);
  ExitProgram(ctx);
}

void ShowOptionError(Context& ctx) {
  Machine& m = ctx.machine;
  SetColour(m, PcColour::kLightGrey, PcColour::kBlack);
  ClearScreen(m);
  PrintText(m, "Incorrect command line paramenter.  Try again.", true);
  throw EndProgram{kUsageStatus};
}

}  // namespace zq
