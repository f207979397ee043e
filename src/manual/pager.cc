/*
 * Turns the built-in manual text into screen-width lines and shows them a page at a time.
 * ManualLines splits the text, expands tabs, converts it and wraps it. RunPager then loops:
 * DrawPager draws the page and ScrollTop moves the top line, until LeavesPager sees a leave key.
 * ShowManualInPlace brackets the pager by saving and restoring the screen, cursor and print
 * colours. RunManualInPlace takes a launch of the manual program and pages it on the Platform.
 */
#include "manual/pager.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "help/manual_program.h"
#include "manual/manual_text.h"
#include "pc/cp437.h"
#include "pc/key_stroke.h"
#include "screen/console.h"
#include "screen/image.h"
#include "screen/primitives.h"

namespace zq::doc {

namespace {

constexpr int kTitleRow = 1;
constexpr int kFirstTextRow = 2;
constexpr int kHintRow = 25;
constexpr int kTextColumn = 2;
constexpr int kTabWidth = 8;

constexpr std::string_view kTitle = " Zembaqix manual";
constexpr std::string_view kHint =
    " \x18\x19 line   PgUp PgDn page   Home End   Esc or Q leave";

// The colours: grey on blue for the text, yellow headings, black on cyan
// bars; grey, bright and reverse video on a monochrome display.
struct Colours {
  int text;
  int heading;
  int bar;
};
constexpr Colours kColourScheme{Attr(PcColour::kLightGrey, PcColour::kBlue),
                                Attr(PcColour::kYellow, PcColour::kBlue),
                                Attr(PcColour::kBlack, PcColour::kCyan)};
constexpr Colours kMonochromeScheme{
    Attr(PcColour::kLightGrey, PcColour::kBlack),
    Attr(PcColour::kWhite, PcColour::kBlack),
    Attr(PcColour::kBlack, PcColour::kLightGrey)};

// Cuts `line` into pieces of at most kTextWidth cells, each at the last
// blank that fits when there is one.
void AppendWrapped(std::string line, std::vector<std::string>& lines) {
  // Each pass emits one piece. In a 100-cell line with a blank at index 70, the piece is cells
  // 0-69 and the rest starts at cell 71. Because rfind starts at index kTextWidth, a blank just
  // past the last cell that fits is also accepted.
  while (static_cast<int>(line.size()) > kTextWidth) {
    size_t cut = line.rfind(' ', kTextWidth);
    // A cut at 0 would give an empty piece that never shortens the line. So a line with no blank,
    // or with only a leading one, is cut hard at kTextWidth.
    if (cut == std::string::npos || cut == 0) cut = kTextWidth;
    lines.push_back(line.substr(0, cut));
    const size_t rest = line.find_first_not_of(' ', cut);
    // Blanks after the cut are dropped so the next piece does not start with them; if only blanks
    // remain, the line becomes empty.
    line.erase(0, rest == std::string::npos ? line.size() : rest);
  }
  // The remainder is always pushed, even when empty, so blank lines in the text stay as empty
  // lines.
  lines.push_back(line);
}

// `line` with each tab widened to the next tab stop.
std::string ExpandTabs(std::string_view line) {
  std::string out;
  for (char c : line) {
    if (c == '\t') {
      // The column is out's length so far. For "ab\tc", 6 blanks are appended and c lands at
      // column 8; a tab already at a stop adds a full 8.
      out.append(kTabWidth - out.size() % kTabWidth, ' ');
    } else {
      out += c;
    }
  }
  return out;
}

// A heading is a line with letters and no small ones ("HOW TO PLAY"), or
// the rule of '=' or '-' under one.
bool IsHeading(std::string_view line) {
  // The rule test comes first because a rule has no capitals and would fail the test below. An
  // empty line is neither a rule nor a heading.
  if (!line.empty() && line.find_first_not_of("=-") == std::string_view::npos) {
    return true;
  }
  const bool has_letter = std::any_of(
      line.begin(), line.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  const bool has_small = std::any_of(
      line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  return has_letter && !has_small;
}

// `text` padded with blanks, or cut, to `width` cells.
std::string Fit(std::string_view text, int width) {
  std::string out(text.substr(0, static_cast<size_t>(width)));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

}  // namespace

std::vector<std::string> ManualLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A final newline ends the loop without adding an empty line, and empty text gives no lines.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string expanded = ExpandTabs(line);
    // Text that is not valid UTF-8 is taken as code page 437 already.
    const std::optional<std::string> converted = Utf8ToCp437(expanded);
    AppendWrapped(converted ? *converted : expanded, lines);
    start = end + 1;
  }
  return lines;
}

bool LeavesPager(KeyCode key) {
  return key == key::kEsc || key == 'q' || key == 'Q';
}

int ScrollTop(KeyCode key, int top, int line_count) {
  // With 240 lines the last top is 217, so PgDn from 210 gives 233, clamped to 217. With 23 lines
  // or fewer, every key lands on 0.
  const int last_top = std::max(0, line_count - kPageRows);
  int next = top;
  switch (key) {
    case key::kUp:
      next = top - 1;
      break;
    case key::kDown:
      next = top + 1;
      break;
    case key::kPageUp:
      next = top - kPageRows;
      break;
    case key::kPageDown:
    case key::kSpace:
      next = top + kPageRows;
      break;
    case key::kHome:
      next = 0;
      break;
    case key::kEnd:
      next = last_top;
      break;
    default:
      break;
  }
  return std::clamp(next, 0, last_top);
}

std::string PositionText(int top, int line_count) {
  if (line_count == 0) return "no lines";
  const int last = std::min(top + kPageRows, line_count);
  return "lines " + std::to_string(top + 1) + "-" + std::to_string(last) +
         " of " + std::to_string(line_count);
}

void DrawPager(Machine& m, const std::vector<std::string>& lines, int top) {
  const Colours colours =
      DetectVideo(m) == kDisplayMonochrome ? kMonochromeScheme : kColourScheme;
  const std::string position =
      PositionText(top, static_cast<int>(lines.size())) + " ";
  std::string title = Fit(kTitle, kScreenColumns);
  // The position overwrites the right end of the bar. The title stays at the left, and the count
  // ends one blank short of the edge.
  title.replace(title.size() - position.size(), position.size(), position);
  PrintAt(m, title, kTitleRow, 1, colours.bar);
  for (int row = 0; row < kPageRows; ++row) {
    const size_t index = static_cast<size_t>(top + row);
    const std::string_view line =
        index < lines.size() ? std::string_view(lines[index]) : "";
    const int screen_row = kFirstTextRow + row;
    // The whole row, column 1 included, is painted in the text colour before the line is printed
    // from column 2. This leaves rows past the end of the text blank and clears anything from the
    // previous page.
    FillRect(m, screen_row, 1, screen_row, kScreenColumns, colours.text);
    PrintAt(m, Fit(line, kTextWidth), screen_row, kTextColumn,
            IsHeading(line) ? colours.heading : colours.text);
  }
  PrintAt(m, Fit(kHint, kScreenColumns), kHintRow, 1, colours.bar);
}

void RunPager(Machine& m, const std::vector<std::string>& lines) {
  HideCursor(m);
  const int line_count = static_cast<int>(lines.size());
  // The page is redrawn after every key, even one that does not move it.
  for (int top = 0;;) {
    DrawPager(m, lines, top);
    const KeyCode key = ReadKey(m);
    if (LeavesPager(key)) return;
    top = ScrollTop(key, top, line_count);
  }
}

void ShowManualInPlace(Machine& m) {
  ScreenImage screen;
  // Everything the pager disturbs is captured first, because it draws over the whole screen and
  // hides the cursor.
  SaveRect(m, 1, 1, kScreenRows, kScreenColumns, screen);
  const int row = CursorRow(m);
  const int column = CursorColumn(m);
  const bool shown = CursorShown(m);
  const int start = CursorStart(m);
  const int stop = CursorStop(m);
  const int foreground = m.print_foreground;
  const int background = m.print_background;
  RunPager(m, ManualLines(ManualText()));
  RestoreRect(m, 1, 1, kScreenRows, kScreenColumns, screen);
  SetCursor(m, row, column);
  SetCursorShape(m, start, stop);
  if (shown) {
    ShowCursor(m);
  } else {
    HideCursor(m);
  }
  m.print_foreground = foreground;
  m.print_background = background;
}

std::optional<int> RunManualInPlace(Platform& pc, const std::string& program) {
  // Only the file name is compared, so a full path to the manual program matches as well as its
  // bare name.
  if (std::filesystem::path(program).filename() != kManualProgramName) {
    return std::nullopt;
  }
  // A fresh Machine is built on pc, so its VideoState starts at 0 and its print colours at their
  // defaults.
  Machine m(pc);
  ShowManualInPlace(m);
  return 0;
}

}  // namespace zq::doc
