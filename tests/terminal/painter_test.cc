/*
 * Drives TerminalPainter against FakeTerminal, a small interpreter of the escape sequences it
 * emits, and compares the resulting screen with LookOf for each page cell. The fake grid is larger
 * than the page and the page is placed at kOrigin, so any offset error shows as a mismatch. Update
 * paints one page into a discarded string and then a second page, so the tests see only the diff
 * the painter sends. The painter remembers what it has already sent, so its Paint calls depend on
 * one another.
 */
#include "terminal/painter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "pc/cp437.h"

namespace zq {
namespace {

// Larger than the page on both sides, so that with kOrigin added a page cell drawn at a wrong
// offset still lands on the grid instead of failing the bounds check.
constexpr int kRows = 27;
constexpr int kColumns = 84;
constexpr TerminalCell kOrigin{1, 2};

CursorMoves AnsiMoves() {
  CursorMoves moves;
  moves.to = [](int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ";" +
           std::to_string(column + 1) + "H";
  };
  moves.right = [](int count) { return "\x1b[" + std::to_string(count) + "C"; };
  return moves;
}

// A terminal that understands what the painter sends: cursor addressing,
// cursor right, SGR and UTF-8 text. Starts cleared, in default attributes.
class FakeTerminal {
 public:
  FakeTerminal() : cells_(kRows * kColumns) {}

  void Feed(std::string_view bytes) {
    while (!bytes.empty()) {
      if (bytes[0] != '\x1b') {
        // Each text byte run is decoded as one UTF-8 code point, and each code point fills one
        // cell and advances the column by one.
        const std::optional<char32_t> glyph = TakeUtf8(bytes);
        ASSERT_TRUE(glyph.has_value());
        // row_ and column_ start at -1, so text written before any cursor address fails here.
        ASSERT_TRUE(row_ >= 0 && row_ < kRows && column_ >= 0 &&
                    column_ < kColumns)
            << "text written at " << row_ << "," << column_;
        cells_[row_ * kColumns + column_] = {*glyph, style_};
        ++column_;
        continue;
      }
      // An escape needs at least ESC, '[' and a final byte; a leading ESC with fewer bytes fails
      // here.
      ASSERT_GE(bytes.size(), 3u);
      ASSERT_EQ(bytes[1], '[');
      // The first 'H', 'C' or 'm' ends the parameters, since those are the only sequences the fake
      // accepts.
      const size_t end = bytes.find_first_of("HCm", 2);
      ASSERT_NE(end, std::string_view::npos);
      std::vector<int> numbers;
      std::string number;
      for (char c : bytes.substr(2, end - 2)) {
        if (c == ';') {
          numbers.push_back(number.empty() ? 0 : std::stoi(number));
          number.clear();
        } else {
          number += c;
        }
      }
      // Empty parameters count as 0, so "\x1b[m" is a reset and "\x1b[;5H" reads as row 0.
      numbers.push_back(number.empty() ? 0 : std::stoi(number));
      const char command = bytes[end];
      bytes.remove_prefix(end + 1);
      if (command == 'H') {
        // Cursor addresses are 1-based, so "\x1b[3;8H" places the cursor at 0-based row 2, column
        // 7.
        row_ = numbers.at(0) - 1;
        column_ = numbers.at(1) - 1;
      } else if (command == 'C') {
        column_ += numbers.at(0);
      } else {
        ++sgr_count_;
        for (int n : numbers) Sgr(n);
      }
    }
  }
  // How the page cell (row, column), 0-based, shows.
  CellLook At(int row, int column) const {
    return cells_[(kOrigin.row + row) * kColumns + kOrigin.column + column];
  }
  int SgrCount() const { return sgr_count_; }

 private:
  void Sgr(int n) {
    if (n == 0) {
      // Reset returns to the terminal's defaults, marked -1, with bold, blink and reverse cleared.
      style_ = CellStyle{-1, -1};
    } else if (n == 1) {
      style_.bold = true;
    } else if (n == 5) {
      style_.blink = true;
    } else if (n == 7) {
      style_.reverse = true;
    } else if (n >= 30 && n <= 37) {
      style_.foreground = n - 30;
    } else if (n >= 90 && n <= 97) {
      style_.foreground = n - 90 + 8;
    } else if (n >= 40 && n <= 47) {
      style_.background = n - 40;
    } else if (n == 39) {
      style_.foreground = -1;
    } else if (n == 49) {
      style_.background = -1;
    } else {
      // Any other code fails the test, so the painter may send only the codes handled above.
      ADD_FAILURE() << "SGR " << n;
    }
  }

  std::vector<CellLook> cells_;
  CellStyle style_{-1, -1};
  int row_ = -1;
  int column_ = -1;
  int sgr_count_ = 0;
};

VideoPage BlankPage(uint8_t attribute) {
  VideoPage page;
  page.fill({' ', attribute});
  return page;
}

TEST(TerminalPainterTest, TheTerminalShowsEveryPageItIsGiven) {
  for (ColourDepth depth :
       {ColourDepth::kSixteen, ColourDepth::kEight, ColourDepth::kNone}) {
    SCOPED_TRACE(static_cast<int>(depth));
    // A fixed seed makes every run, and each depth, paint the same sequence of pages.
    std::mt19937 random(7);
    TerminalPainter painter(depth, AnsiMoves());
    FakeTerminal terminal;
    VideoPage page = BlankPage(0x17);
    for (int update = 0; update < 200; ++update) {
      // Some scattered cells, some runs, some blanks changing colour.
      const int changes = static_cast<int>(random() % 40);
      for (int c = 0; c < changes; ++c) {
        const int at = static_cast<int>(random() % kScreenCells);
        const int run = 1 + static_cast<int>(random() % 6);
        const uint8_t attribute = static_cast<uint8_t>(random());
        const uint8_t character =
            random() % 3 == 0 ? ' ' : static_cast<uint8_t>(random());
        for (int i = at; i < at + run && i < kScreenCells; ++i) {
          page[i] = {character, attribute};
        }
      }
      std::string out;
      painter.Paint(page, kOrigin, kColumns, out);
      // Every seventh update moves the cursor elsewhere, so the next Paint must not assume the
      // cursor is still where its own text ended.
      if (update % 7 == 0) painter.MoveCursor({0, 0}, out);
      terminal.Feed(out);
      for (int i = 0; i < kScreenCells; ++i) {
        const CellLook shown =
            terminal.At(i / kScreenColumns, i % kScreenColumns);
        const CellLook wanted = LookOf(page[i], depth);
        ASSERT_TRUE(LooksSame(shown, wanted))
            << "update " << update << ", cell " << i << ": shows U+" << std::hex
            << static_cast<uint32_t>(shown.glyph) << std::dec << " in "
            << shown.style.foreground << "/" << shown.style.background
            << ", wanted U+" << std::hex << static_cast<uint32_t>(wanted.glyph);
      }
    }
  }
}

// What painting `after` over `before` sends, in 16 colours.
std::string Update(const VideoPage& before, const VideoPage& after) {
  TerminalPainter painter(ColourDepth::kSixteen, AnsiMoves());
  std::string ignored;
  // The first paint brings the painter's record of the screen up to date and is discarded.
  painter.Paint(before, kOrigin, kColumns, ignored);
  std::string out;
  painter.Paint(after, kOrigin, kColumns, out);
  return out;
}

TEST(TerminalPainterTest, AnUpdateSendsOnlyWhatCanBeSeen) {
  const VideoPage backdrop = BlankPage(0x1E);  // yellow on blue
  struct Case {
    const char* what;
    std::function<void(VideoPage&)> change;
    std::string sent;
  };
  const Case cases[] = {
      {"nothing changed", [](VideoPage&) {}, ""},
      {"a blank's foreground alone",
       [](VideoPage& p) {
         // Cell 85 is page row 1, column 5 with 80 columns. Its background stays blue, so a blank
         // shows no change and nothing is sent.
         p[85] = {' ', 0x1C};
       },
       ""},
      {"a blank's foreground and intensity over a run",
       [](VideoPage& p) {
         for (int i = 100; i < 110; ++i) p[i] = {' ', 0x17};
       },
       ""},
      {"a blinking blank is drawn",
       [](VideoPage& p) {
         // Attribute 0x9E differs from the backdrop only in its blink bit, so the SGR turns on
         // blink (5) and leaves the colours as they are.
         p[85] = {' ', 0x9E};
       },
       "\x1b[3;8H\x1b[5m "},
      {"one letter in the same colours: no SGR",
       [](VideoPage& p) {
         p[85] = {'A', 0x1E};
       },
       "\x1b[3;8HA"},
      {"a run in a new colour: one SGR, no moves inside",
       [](VideoPage& p) {
         // Attribute 0x4F is bright white on red: the PC colour red, 4, becomes ANSI colour 1,
         // giving 41, and bright white 15 gives 97.
         for (int i = 85; i < 89; ++i) p[i] = {'x', 0x4F};
       },
       "\x1b[3;8H\x1b[97;41mxxxx"},
      {"a short gap is crossed by moving right",
       [](VideoPage& p) {
         p[85] = {'a', 0x1E};
         // After 'a' the cursor is at page column 6; 'b' is at column 15, so the painter moves
         // right 9.
         p[95] = {'b', 0x1E};
       },
       "\x1b[3;8Ha\x1b[9Cb"},
      {"a gap of one blank in the same colours is written over",
       [](VideoPage& p) {
         p[85] = {'a', 0x1E};
         // A single space costs one byte, against four for "\x1b[1C", and the space looks the same
         // as the blank already shown.
         p[87] = {'b', 0x1E};
       },
       "\x1b[3;8Ha b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VideoPage after = backdrop;
    c.change(after);
    EXPECT_EQ(Update(backdrop, after), c.sent);
  }
}

TEST(TerminalPainterTest, AttributesStayFromOneUpdateToTheNext) {
  // A countdown step: one cell of the bar turns red each update.
  TerminalPainter painter(ColourDepth::kSixteen, AnsiMoves());
  VideoPage page = BlankPage(0x00);
  std::string out;
  painter.Paint(page, kOrigin, kColumns, out);
  std::vector<std::string> steps;
  for (int step = 0; step < 3; ++step) {
    // Each step sets page row 2+step, column 9, which is terminal row 3+step, column 11 and so
    // "\x1b[4;12H" for step 0.
    page[(2 + step) * kScreenColumns + 9] = {0xDB, 0x04};
    out.clear();
    painter.Paint(page, kOrigin, kColumns, out);
    steps.push_back(out);
  }
  EXPECT_EQ(steps[0], "\x1b[4;12H\x1b[31m\xe2\x96\x88");
  // No reset and no colour again: the terminal still draws in red.
  EXPECT_EQ(steps[1], "\x1b[5;12H\xe2\x96\x88");
  EXPECT_EQ(steps[2], "\x1b[6;12H\xe2\x96\x88");
}

TEST(SgrChangeTest, SetsOnlyWhatDiffersAndResetsWhatGoesOff) {
  struct Case {
    // With no previous style, nothing is known about the terminal, so the SGR starts with a full
    // reset.
    std::optional<CellStyle> from;
    CellStyle to;
    std::string sgr;
  };
  const Case cases[] = {
      {std::nullopt, {7, 0}, "\x1b[0;37;40m"},
      {CellStyle{7, 0}, {7, 0}, ""},
      {CellStyle{7, 0}, {11, 0}, "\x1b[93m"},
      {CellStyle{7, 0}, {7, 4}, "\x1b[44m"},
      {CellStyle{7, 0}, {3, 1, true, true}, "\x1b[1;5;33;41m"},
      {CellStyle{7, 0, true}, {7, 0}, "\x1b[0;37;40m"},
      {CellStyle{-1, -1, false, false, true}, {-1, -1}, "\x1b[0m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SgrChange(c.from, c.to), c.sgr);
  }
}

}  // namespace
}  // namespace zq
