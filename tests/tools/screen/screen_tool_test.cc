/*
 * Exercises the screen tool's library and program: the 4007-byte file EncodeScreenFile writes, the
 * text source DumpCommand and WriteScreenSource produce and BuildCommand and ParseScreenSource
 * read, the colour words ParseAttribute and AttributeText convert, and the output of ShowCommand
 * and HtmlCommand. Most tests use the ScreenToolTest fixture, whose Write puts content in the
 * test's own folder and returns the path handed to the commands. The round trip goes screen,
 * bytes, dumped source, rebuilt file, and compares bytes. Refusals arrive as ToolError, whose
 * message is checked word for word.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "pc/cp437.h"
#include "tools/screen/colour_text.h"
#include "tools/screen/commands.h"
#include "tools/screen/render.h"
#include "tools/screen/screen_file.h"
#include "tools/screen/screen_source.h"

namespace zq::screen_tool {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test (and each run, so that two suites
// running at once never share one), removed afterwards.
class ScreenToolTest : public ::testing::Test {
 protected:
  ScreenToolTest() {
    dir_ =
        fs::path(::testing::TempDir()) /
        ("screen_tool_" + std::to_string(getpid()) + "_" +
         std::string(
             ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removing first clears what an earlier run with the same process id and test left, so each
    // test starts empty; FailedBuildWritesNothing counts the folder's entries and relies on it.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~ScreenToolTest() override { fs::remove_all(dir_); }

  std::string PathOf(const std::string& name) const {
    return (dir_ / name).string();
  }
  std::string Write(const std::string& name, const std::string& content) {
    // The unnamed stream is flushed and closed at the end of this statement, before the path is
    // returned; binary mode keeps every byte as given.
    std::ofstream(PathOf(name), std::ios::binary) << content;
    return PathOf(name);
  }

  fs::path dir_;
};

// A screen file of random bytes: any character, any attribute, any origin.
ScreenFile RandomScreen(unsigned seed) {
  // A fixed seed gives the same screen each run; in the round-trip test screen index 3 is seed 1,
  // as three awkward screens come first.
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255), word(0, 0xFFFF);
  ScreenFile screen;
  // Segment and offset span the whole 16-bit range, so the source's origin line must carry any
  // value back.
  screen.segment = static_cast<uint16_t>(word(random));
  screen.offset = static_cast<uint16_t>(word(random));
  for (VideoCell& cell : screen.cells) {
    cell = {static_cast<uint8_t>(byte(random)),
            static_cast<uint8_t>(byte(random))};
  }
  return screen;
}

// Screens that stress the source form: every byte and every attribute,
// rows that read as section headers, a screen of one colour.
std::vector<ScreenFile> AwkwardScreens() {
  std::vector<ScreenFile> screens;
  ScreenFile all_values;
  // Attributes step by 7, which shares no factor with 256, so any 256 consecutive cells hold each
  // attribute once; cell 300 holds character 44 on attribute 52 (2100 mod 256).
  for (int i = 0; i < kScreenCells; ++i) {
    all_values.cells[i] = {static_cast<uint8_t>(i % 256),
                           static_cast<uint8_t>((i * 7) % 256)};
  }
  screens.push_back(all_values);
  ScreenFile headers;
  for (VideoCell& cell : headers.cells) cell = {' ', 0x1E};
  const std::string rows[] = {"[picture]", "[raw]",        "[COLOURS]",
                              "[colors]",  "[attributes]", "[other]",
                              "#",         "origin = 1:2"};
  for (int r = 0; r < static_cast<int>(std::size(rows)); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      // Text r starts screen row 3r (0, 3, ..., 21), so picture lines that look like headers, a
      // comment mark or a setting must still read as picture.
      headers.cells[r * 3 * kScreenColumns + c].character =
          static_cast<uint8_t>(rows[r][c]);
    }
  }
  screens.push_back(headers);
  ScreenFile plain;
  screens.push_back(plain);  // character 0 on attribute 0 everywhere
  return screens;
}

TEST_F(ScreenToolTest, DumpThenBuildGivesBackTheExactBytes) {
  std::vector<ScreenFile> screens = AwkwardScreens();
  for (unsigned seed = 1; seed <= 20; ++seed) {
    screens.push_back(RandomScreen(seed));
  }
  for (size_t i = 0; i < screens.size(); ++i) {
    const std::string bytes = EncodeScreenFile(screens[i]);
    // Seven bytes precede the cells, the marker 0xFD first and the length 4000 low byte first at
    // bytes 5 and 6, then character and attribute for each of the 25 × 80 cells.
    ASSERT_EQ(bytes.size(), 4007u);
    const std::string file = Write("in.scr", bytes);
    const std::string source = Write("screen.txt", DumpCommand(file));
    BuildCommand(source, PathOf("out.scr"));
    EXPECT_EQ(ReadWholeFile(PathOf("out.scr")), bytes)
        << "screen " << i << ", source:\n"
        << ReadWholeFile(source);
  }
}

TEST_F(ScreenToolTest, DumpIsReadable) {
  ScreenFile screen;
  for (VideoCell& cell : screen.cells) cell = {' ', 0x17};
  // These bytes are code page 437 box-drawing characters, which the picture writes as the glyphs
  // ╔═╗ checked below.
  const std::string title = "\xC9\xCD\xBB Quiz!";
  for (size_t c = 0; c < title.size(); ++c) {
    screen.cells[c] = {static_cast<uint8_t>(title[c]), 0x1E};
  }
  // Characters 0 and 255 appear as ␀ and ⍽; 0x9E is 0x1E with bit 7 set, so the colours section
  // gives it its own key, y, with blink.
  screen.cells[kScreenColumns] = {0, 0x9E};
  screen.cells[kScreenColumns + 1] = {255, 0x17};
  const std::string source = WriteScreenSource(screen);
  EXPECT_NE(source.find("origin = B800:0000\n"), std::string::npos);
  EXPECT_NE(source.find("default = light grey on blue\n"), std::string::npos);
  EXPECT_NE(source.find("\n[picture]\n╔═╗ Quiz!\n␀⍽\n"), std::string::npos);
  EXPECT_NE(source.find("\n[colours]\nY = yellow on blue\n"
                        "y = yellow on blue blink\n"),
            std::string::npos);
  // Default cells get no key: row 1 holds just the nine title keys and row 2 ends after y, though
  // its next cell holds 255; nothing needs [raw].
  EXPECT_NE(source.find("\n[attributes]\nYYYYYYYYY\ny\n"), std::string::npos);
  EXPECT_EQ(source.find("[raw]"), std::string::npos);
}

TEST_F(ScreenToolTest, HandWrittenSourceBuildsTheScreen) {
  const std::string source =
      std::string(
          "\xEF\xBB\xBF# the title screen\r\n"
          "origin = b000:10\r\n"
          "default = Light-Gray on Blue   # most cells\r\n"
          "\r\n"
          "[Picture]\r\n"
          "╔══╗") +
      std::string(90, ' ') +  // blanks past column 80 do no harm
      "\r\n"
      "║hi║ ☺\r\n"
      "\r\n"
      "a\u00A0␀⍽\r\n"
      "[colors]\r\n"
      "Y = yellow on blue\r\n"
      "r = 0x4F\r\n"
      "\r\n"
      "[attributes]\r\n"
      "YYYY\r\n"
      " rr\r\n"
      "[raw]\r\n"
      "25 79 = 0x41 66  # two bytes at the end\r\n";
  // Traced: b000:10 gives 0xB000 and 0x10; the empty third picture row leaves cell 160 a default
  // blank; ☺ at cell 85 is character 1; no-break space, ␀ and ⍽ give 255, 0, 255; " rr" colours
  // cells 81 and 82 only; the raw line sets the characters of the last two cells to 'A' and 'B'.
  const ScreenFile screen = ParseScreenSource(source, "title.txt");
  EXPECT_EQ(screen.segment, 0xB000);
  EXPECT_EQ(screen.offset, 0x10);
  EXPECT_EQ(screen.cells[0], (VideoCell{0xC9, 0x1E}));
  EXPECT_EQ(screen.cells[3], (VideoCell{0xBB, 0x1E}));
  EXPECT_EQ(screen.cells[4], (VideoCell{' ', 0x17}));
  EXPECT_EQ(screen.cells[80], (VideoCell{0xBA, 0x17}));
  EXPECT_EQ(screen.cells[81], (VideoCell{'h', 0x4F}));
  EXPECT_EQ(screen.cells[83], (VideoCell{0xBA, 0x17}));
  EXPECT_EQ(screen.cells[85], (VideoCell{1, 0x17}));
  EXPECT_EQ(screen.cells[160], (VideoCell{' ', 0x17}));
  EXPECT_EQ(screen.cells[240], (VideoCell{'a', 0x17}));
  EXPECT_EQ(screen.cells[241].character, 255);
  EXPECT_EQ(screen.cells[242].character, 0);
  EXPECT_EQ(screen.cells[243].character, 255);
  EXPECT_EQ(screen.cells[kScreenCells - 2], (VideoCell{'A', 0x17}));
  EXPECT_EQ(screen.cells[kScreenCells - 1], (VideoCell{'B', 0x17}));
  EXPECT_EQ(screen.cells[kScreenCells - 3], (VideoCell{' ', 0x17}));
}

TEST_F(ScreenToolTest, SourceErrorsNameFileAndLine) {
  const std::string head = "[picture]\nabc\n";  // lines 1-2
  struct Case {
    std::string source;
    std::string message;
  };
  const Case cases[] = {
      {head + std::string(81, 'x') + "\n",
       "s.txt:3: picture row 2 is 81 columns wide, more than 80"},
      {head + "[attributes]\n" + std::string(80, ' ') + "Y  \n",
       "s.txt:4: attribute row 1 is 81 columns wide, more than 80"},
      {"[picture]\n" + std::string(25, '\n') + "x\n",
       "s.txt:27: more than 25 picture rows"},
      {head + "price: 5€\n",
       "s.txt:3: '€' (U+20AC) at column 9 is not in code page 437"},
      {head + "a\tb\n",
       "s.txt:3: U+0009 at column 2 is not in code page 437 (write blanks "
       "instead of tabs)"},
      {head + "a\xFF\n", "s.txt:3: not valid UTF-8 after column 1"},
      {head + "[colours]\nY = yellow\n[attributes]\n\nYYQ\n",
       "s.txt:7: unknown colour key 'Q' (U+0051) at column 3 (define it "
       "under [colours])"},
      {head + "[colours]\nY = purple\n", "s.txt:4: unknown colour 'purple'"},
      {head + "[colours]\nY = white on yellow\n",
       "s.txt:4: background yellow is not one of the first 8 colours (black "
       "to light grey); blink is bit 7"},
      {head + "[colours]\nY = 256\n", "s.txt:4: attribute 256 is not 0-255"},
      {head + "[colours]\nY = 1\nY = 2\n",
       "s.txt:5: colour key 'Y' (U+0059) is defined twice (first on line 4)"},
      {head + "[colours]\nYY = 2\n",
       "s.txt:4: expected 'KEY = COLOUR' with a one-character key, like 'Y = "
       "yellow on blue'"},
      {"origin = B800\n" + head,
       "s.txt:1: origin 'B800' is not SEGMENT:OFFSET in hex, like B800:0000"},
      {"colour = red\n" + head,
       "s.txt:1: unknown setting 'colour' (known: origin, default)"},
      {"[pictures]\n",
       "s.txt:1: unknown section [pictures] (known: "
       "[picture], [colours], [attributes], [raw])"},
      {head + "[picture]\n", "s.txt:3: a second [picture] section"},
      {head + "[raw]\n26 1 = 5\n",
       "s.txt:4: row 26 column 1 is off the 25 x 80 screen"},
      {head + "[raw]\n25 80 = 5 6\n",
       "s.txt:4: the bytes run past the last cell of the screen"},
      {head + "[raw]\n1 1 = 256\n", "s.txt:4: '256' is not a byte (0-255)"},
      {"default = red\n", "s.txt: no [picture] section"},
      // Text quoted from the source shows controls and stray bytes escaped,
      // and at most about 40 columns of it.
      {head + "[colours]\nY = \x1B[31m\n",
       "s.txt:4: unknown colour 'U+001B[31m'"},
      {std::string("\x7F"
                   "ELF\x02\x01\x01\0\0 = \xFF\n",
                   14),
       "s.txt:1: a NUL byte at column 8 (a picture writes the character 0 as "
       "␀)"},
      // A NUL byte anywhere is named as such, with its column.
      {head + std::string("ab\0cd\n", 6),
       "s.txt:3: a NUL byte at column 3 (a picture writes the character 0 as "
       "␀)"},
      {head + std::string("\xC3\xA9\xC3\xA9\0\n", 6),
       "s.txt:3: a NUL byte at column 3 (a picture writes the character 0 as "
       "␀)"},
      {std::string("# a comment\0\n", 13) + head,
       "s.txt:1: a NUL byte at column 12 (a picture writes the character 0 as "
       "␀)"},
      {head + "[colours]\nY = red" + std::string("\0", 1) + "\n",
       "s.txt:4: a NUL byte at column 8 (a picture writes the character 0 as "
       "␀)"},
      {"origin = " + std::string(100'000, '9') + "\n",
       "s.txt:1: origin '" + std::string(37, '9') +
           "...' is not SEGMENT:OFFSET in hex, like B800:0000"},
      {"[\xC0\xAF\x1B]\n",
       "s.txt:1: unknown section [\\xC0\\xAFU+001B] (known: [picture], "
       "[colours], [attributes], [raw])"},
      {head + "a\xE2\x80\xAE"
              "b\n",
       "s.txt:3: U+202E at column 2 is not in code page 437"},
  };
  // Every case must throw ToolError; one that parses is reported with its source.
  for (const Case& c : cases) {
    try {
      ParseScreenSource(c.source, "s.txt");
      ADD_FAILURE() << "accepted:\n" << c.source;
    } catch (const ToolError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST_F(ScreenToolTest, FailedBuildWritesNothing) {
  const std::string output = Write("out.scr", "old content");
  const std::string bad = Write("bad.txt", "[picture]\n€\n");
  EXPECT_THROW(BuildCommand(bad, output), ToolError);
  EXPECT_EQ(ReadWholeFile(output), "old content");
  EXPECT_THROW(BuildCommand(bad, PathOf("new.scr")), ToolError);
  EXPECT_FALSE(fs::exists(PathOf("new.scr")));
  // A refused build leaves the old output as it was and makes no new one; only out.scr and bad.txt
  // remain, so no stray file is left either.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 2);
}

TEST(ColourSpecTest, ReadsNamesNumbersAndBlink) {
  struct Case {
    const char* text;
    int attribute;  // -1: refused
  };
  // An attribute is foreground + 16 × background + 128 for blink: "Dark Grey on Red Blink" is 8 +
  // 64 + 128 = 0xC8. A lone number is the whole byte; foregrounds run 0 to 15, backgrounds only 0
  // to 7, hence "16 on 0" and "white on yellow" are refused.
  const Case cases[] = {
      {"yellow on blue", 0x1E},
      {"14 on 1 blink", 0x9E},
      {"0x1E", 0x1E},
      {"30", 30},
      {"LightGray", 0x07},
      {"light-grey on black", 0x07},
      {"white blink", 0x8F},
      {"black on light grey", 0x70},
      {"Dark Grey on Red Blink", 0xC8},
      {"255", 0xFF},
      {"purple", -1},
      {"white on yellow", -1},
      {"on blue", -1},
      {"white on", -1},
      {"300", -1},
      {"16 on 0", -1},
      {"", -1},
      {"blink", -1},
  };
  for (const Case& c : cases) {
    std::string why;
    // On refusal the result is empty and why must hold a reason.
    const auto attribute = ParseAttribute(c.text, why);
    if (c.attribute < 0) {
      EXPECT_FALSE(attribute) << c.text;
      EXPECT_FALSE(why.empty()) << c.text;
    } else {
      ASSERT_TRUE(attribute) << c.text << ": " << why;
      EXPECT_EQ(*attribute, c.attribute) << c.text;
    }
  }
  // All 256 attributes printed by AttributeText parse back to themselves, so the words a dump
  // writes under [colours] rebuild the same byte.
  for (int a = 0; a < 256; ++a) {
    std::string why;
    EXPECT_EQ(ParseAttribute(AttributeText(static_cast<uint8_t>(a)), why), a);
  }
}

TEST_F(ScreenToolTest, BadScreenFilesAreRefusedByName) {
  const std::string good = EncodeScreenFile(ScreenFile{});
  std::string wrong_marker = good;
  wrong_marker[0] = 0x00;
  std::string wrong_length = good;
  wrong_length[5] = static_cast<char>(0x88);  // 5000 = 0x1388
  wrong_length[6] = 0x13;
  struct Case {
    std::string content;
    std::string why;
  };
  // Where two faults meet, a one-byte file with the right marker is refused for its size, and a
  // wrong marker with extra bytes for its marker; "byte" and "bytes" follow the count.
  const Case cases[] = {
      {good.substr(0, 1234),
       "file is 1234 bytes, shorter than a screen file (4007 bytes)"},
      {wrong_marker, "first byte is 0x00, not the screen file marker 0xFD"},
      {wrong_length, "length field is 5000, not 4000"},
      {good.substr(0, 1),
       "file is 1 byte, shorter than a screen file (4007 bytes)"},
      {good + "xyz", "file is longer than a screen file (4007 bytes)"},
      {wrong_marker + "xyz",
       "first byte is 0x00, not the screen file marker 0xFD"},
  };
  for (const Case& c : cases) {
    const std::string file = Write("bad.scr", c.content);
    try {
      DumpCommand(file);
      ADD_FAILURE() << c.why;
    } catch (const ToolError& e) {
      EXPECT_EQ(std::string(e.what()), file + ": " + c.why);
    }
  }
  // An endless input is read no further than a screen file goes.
  for (const char* endless : {"/dev/zero", "/dev/urandom"}) {
    try {
      // ShowCommand must return on a device that never ends; whichever check refuses it, the
      // message starts with the device path.
      ShowCommand(endless, false);
      ADD_FAILURE() << endless << " shown";
    } catch (const ToolError& e) {
      EXPECT_TRUE(
          std::string(e.what()).starts_with(std::string(endless) + ": "))
          << e.what();
    }
  }
  try {
    ShowCommand(PathOf("missing.scr"), false);
    ADD_FAILURE() << "missing file shown";
  } catch (const ToolError& e) {
    EXPECT_EQ(
        std::string(e.what()),
        PathOf("missing.scr") + ": cannot open: No such file or directory");
  }
}

// A screen with a yellow-on-blue title, a blinking cell and an "<&>".
ScreenFile SampleScreen() {
  ScreenFile screen;
  for (VideoCell& cell : screen.cells) cell = {' ', 0x07};
  const std::string title = "\xC9\xCD Quiz <&>";
  for (size_t c = 0; c < title.size(); ++c) {
    screen.cells[c] = {static_cast<uint8_t>(title[c]), 0x1E};
  }
  screen.cells[kScreenColumns] = {'!', 0xCA};  // blinking light green on red
  return screen;
}

TEST_F(ScreenToolTest, ShowColoursTheGlyphsInPcOrder) {
  const std::string file = Write("s.scr", EncodeScreenFile(SampleScreen()));
  const std::string colour = ShowCommand(file, false);
  // 0x1E becomes ESC[0;93;44m, bright yellow 93 on blue 44, and 0;37;40 restores light grey on
  // black after the title; code page 437 bytes come out as UTF-8 glyphs.
  EXPECT_NE(colour.find("\x1b[0;93;44m╔═ Quiz <&>\x1b[0;37;40m"),
            std::string::npos);
  // 0xCA gives blink 5, light green 92 (foreground 10) and red 41 (background 4).
  EXPECT_NE(colour.find("\n\x1b[0;5;92;41m!\x1b[0;37;40m"), std::string::npos);
  // One newline ends each of the 25 rows.
  EXPECT_EQ(std::count(colour.begin(), colour.end(), '\n'), kScreenRows);
  const std::string mono = ShowCommand(file, true);
  // Monochrome turns both to 97 on 40, white on black, keeping the blink.
  EXPECT_NE(mono.find("\x1b[0;97;40m╔═ Quiz <&>\x1b[0;37;40m"),
            std::string::npos);
  EXPECT_NE(mono.find("\n\x1b[0;5;97;40m!"), std::string::npos);
}

TEST_F(ScreenToolTest, HtmlPageShowsGlyphsColoursAndBlink) {
  const std::string file = Write("s.scr", EncodeScreenFile(SampleScreen()));
  HtmlCommand(file, PathOf("s.html"), false);
  const std::string page = ReadWholeFile(PathOf("s.html"));
  // Classes carry the foreground and background numbers, f14 b1 for 0x1E, and the title's markup
  // characters are escaped.
  EXPECT_NE(page.find("<span class=\"f14 b1\">╔═ Quiz &lt;&amp;&gt;</span>"),
            std::string::npos);
  // Blink adds class k, animated by the page's blink keyframes rule.
  EXPECT_NE(page.find("<span class=\"f10 b4 k\">!</span>"), std::string::npos);
  EXPECT_NE(page.find(".f14 { color: #ffff55; }"), std::string::npos);
  EXPECT_NE(page.find(".b1 { background: #0000aa; }"), std::string::npos);
  EXPECT_NE(page.find("@keyframes blink"), std::string::npos);
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  // In monochrome the title and the blinking cell become f15 b0, the latter keeping k.
  HtmlCommand(file, PathOf("m.html"), true);
  const std::string mono = ReadWholeFile(PathOf("m.html"));
  EXPECT_NE(mono.find("<span class=\"f15 b0\">╔═ Quiz &lt;&amp;&gt;</span>"),
            std::string::npos);
  EXPECT_NE(mono.find("<span class=\"f15 b0 k\">!</span>"), std::string::npos);
}

// Runs the program with `args`; returns its exit status.
int RunTool(const std::string& args, const std::string& stderr_file) {
  const std::string command =
      std::string(ZQ_SCREEN_TOOL) + " " + args + " 2>" + stderr_file;
  // std::system returns a wait status, decoded as for pclose, giving -1 when the program did not
  // exit normally; standard error goes to its file to be compared.
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ScreenToolTest, ProgramExitsWithOneAndNamesTheLine) {
  const std::string bad =
      Write("bad.txt", "[picture]\nok\n[colours]\nY = mauve\n");
  const std::string err = PathOf("err.txt");
  EXPECT_EQ(RunTool("build " + bad + " -o " + PathOf("out.scr"), err), 1);
  EXPECT_EQ(ReadWholeFile(err),
            "zembaqix-screen: " + bad + ":4: unknown colour 'mauve'\n");
  EXPECT_FALSE(fs::exists(PathOf("out.scr")));
  const std::string good = Write("good.txt", "[picture]\nok\n");
  EXPECT_EQ(RunTool("build " + good + " -o " + PathOf("out.scr"), err), 0);
  EXPECT_EQ(ReadWholeFile(PathOf("out.scr")).size(), 4007u);
  EXPECT_EQ(RunTool("frobnicate", err), 1);
}

}  // namespace
}  // namespace zq::screen_tool
