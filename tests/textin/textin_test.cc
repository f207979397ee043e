/*
 * Tests TextIn, the one-line field editor, on the headless platform. Each test queues keystrokes,
 * runs the editor over a string and checks the result. The checks cover the edited text, the exit
 * code, the cells on screen, the cursor shape, the speaker log and the keys left unread. Keys
 * turns a script with bracketed key names into strokes. FieldRun places the cursor at row 3,
 * column 32, where the field is then drawn and read back. Separate tests cover the character
 * filters, the error sound, the F2 sound toggle, the F1 help hook, and keys that arrive late or
 * are typed ahead.
 */
#include "textin/textin.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "screen/console.h"
#include "testing/headless.h"

namespace zq {
namespace {

constexpr int kRow = 3;
constexpr int kColumn = 32;
constexpr int kAttribute = 112;
constexpr int16_t kNameHelpTopic = 3;

// Turns "ab<Home>c" into keystrokes: plain bytes are ordinary keys, a name
// in angle brackets an editing key.
std::vector<KeyStroke> Keys(const std::string& script) {
  // .at throws on a name not in this table, so a misspelt script fails the test instead of typing
  // nothing.
  static const std::map<std::string, KeyStroke> kNamed = {
      {"Enter", stroke::kEnter},
      {"Tab", stroke::kTab},
      {"Esc", stroke::kEsc},
      {"BS", stroke::kBackspace},
      {"ShiftTab", ExtendedKey(scan::kShiftTab)},
      {"Up", ExtendedKey(scan::kUp)},
      {"Down", ExtendedKey(scan::kDown)},
      {"Left", ExtendedKey(scan::kLeft)},
      {"Right", ExtendedKey(scan::kRight)},
      {"Home", ExtendedKey(scan::kHome)},
      {"End", ExtendedKey(scan::kEnd)},
      {"Ins", ExtendedKey(scan::kInsert)},
      {"Del", ExtendedKey(scan::kDelete)},
      {"CtrlLeft", ExtendedKey(scan::kCtrlLeft)},
      {"CtrlRight", ExtendedKey(scan::kCtrlRight)},
      {"CtrlEnd", ExtendedKey(scan::kCtrlEnd)},
      {"AltC", ExtendedKey(scan::kAltC)},
      {"AltR", ExtendedKey(scan::kAltR)},
      {"F1", ExtendedKey(scan::kF1)},
      {"F2", ExtendedKey(scan::kF2)},
      {"F3", ExtendedKey(scan::kF3)},
      {"PgUp", ExtendedKey(scan::kPageUp)},
  };
  std::vector<KeyStroke> keys;
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '<') {
      // For "<Home>" at i, end points at the '>' and the text between, "Home", is looked up; i
      // then jumps to end so the loop resumes after the name.
      const size_t end = script.find('>', i);
      keys.push_back(kNamed.at(script.substr(i + 1, end - i - 1)));
      i = end;
    } else {
      // Plain bytes get scan code 0; the unsigned cast keeps bytes 128-255 as typed characters
      // rather than negative values.
      keys.push_back({static_cast<uint8_t>(script[i]), 0});
    }
  }
  return keys;
}

// A field at row 3, column 32 on the headless PC, as the name prompt has.
struct FieldRun {
  // The monochrome flag goes to the platform; the cursor-shape test uses it to get the monochrome
  // cursor lines.
  explicit FieldRun(bool monochrome = false) : pc(monochrome), m(pc) {
    // SetCursor, ScreenText and AttributeAt take 1-based rows and columns, while SetCell takes
    // 0-based ones; the editor draws the field where this leaves the cursor.
    SetCursor(m, kRow, kColumn);
  }
  void Type(const std::string& script) {
    // Strokes are released only when the editor waits for a key, so keys the field never asks for
    // still count in KeysLeft.
    for (KeyStroke k : Keys(script)) pc.TypeWhenAsked(k);
  }
  // Runs the field over `text` with `help` as the F1 hook.
  void Run(std::string& text, int16_t max_length, int16_t digits_only = 0,
           int16_t upper_case = 0,
           const std::function<void(int16_t)>& help = nullptr) {
    // exit_code and sound are passed so the editor can change them; the tests read both back
    // afterwards.
    TextIn(m, text, max_length, digits_only, upper_case, exit_code, kAttribute,
           kNameHelpTopic, sound, help);
  }
  // The default width of 8 matches the max_length most tests use.
  std::string Field(int width = 8) const {
    return pc.ScreenText(kRow, kColumn, width);
  }
  HeadlessPlatform pc;
  Machine m;
  SoundMode sound = SoundMode::kFull;
  int16_t exit_code = -1;
};

struct EditCase {
  const char* name;
  std::string text;
  int16_t max_length;
  std::string keys;
  std::string result;
  int16_t exit_code;
  std::string shown = {};  // the field's cells afterwards; empty: unchecked
  size_t keys_left = 0;    // keys the field must leave unread
};

TEST(TextInTest, EditingKeys) {
  // Exit codes in this table: 0 for Enter, Tab, cursor down and a field that fills or is left at
  // its end; 1 for cursor left on the first cell, Shift-Tab and cursor up; 2 for Esc. In "typing
  // past the end", End puts the cursor after 'b' and two Rights move it two cells further, so 'x'
  // lands at index 4 and the gap is filled with blanks: "ab  x".
  const EditCase cases[] = {
      {"two letters and Enter", "ab", 8, "<Enter>", "ab", 0, "ab      "},
      {"name prompt: three letters over 8 spaces", "        ", 8, "xyz<Enter>",
       "xyz     ", 0, "xyz     "},
      {"End on 8 spaces ends at once", "        ", 8, "<End>q", "        ", 0,
       "        ", 1},
      {"typing the eighth character ends", "", 8, "abcdefghq", "abcdefgh", 0,
       "abcdefgh", 1},
      {"cursor right on the eighth cell ends", "", 8, "abcdefg<Right>q",
       "abcdefg", 0, "abcdefg ", 1},
      {"cursor left on the first cell", "ab", 8, "<Left>", "ab", 1},
      {"Shift-Tab", "ab", 8, "<ShiftTab>", "ab", 1},
      {"cursor up", "ab", 8, "<Up>", "ab", 1},
      {"cursor down", "ab", 8, "<Down>", "ab", 0},
      {"Tab", "ab", 8, "<Tab>", "ab", 0},
      {"ESC returns the text as edited", "ab", 8, "<End>cd<Esc>q", "abcd", 2,
       "abcd    ", 1},
      {"overwrite", "abcd", 8, "<Right>XY<Enter>", "aXYd", 0, "aXYd    "},
      {"typing past the end pads with blanks", "ab", 8,
       "<End><Right><Right>x<Enter>", "ab  x", 0, "ab  x   "},
      {"Ins past the end does nothing", "ab", 8, "<End><Right><Ins>x<Enter>",
       "ab x", 0, "ab x    "},
      {"Ins on a full text does nothing", "abcdefgh", 8, "<Home><Ins>x<Enter>",
       "xbcdefgh", 0, "xbcdefgh"},
      {"insert in the middle", "abcd", 8, "<Right><Ins>XY<Enter>", "aXYbcd", 0,
       "aXYbcd  "},
      {"Ins twice goes back to overwrite", "abcd", 8, "<Ins><Ins>X<Enter>",
       "Xbcd", 0},
      {"End in insert mode drops to overwrite", "abc", 8,
       "<Ins><End><Home>z<Enter>", "zbc", 0, "zbc     "},
      {"the insertion that fills the field ends it", "abcdefg", 8, "<Ins>Xq",
       "Xabcdefg", 0, "Xabcdefg", 1},
      {"Backspace on the first cell", "ab", 8, "<BS><Enter>", "ab", 0},
      {"Backspace after the last character", "ab", 8, "<End><BS><Enter>", "a",
       0, "a       "},
      {"Backspace in the middle", "abcd", 8, "<Right><Right><BS><Enter>", "acd",
       0, "acd     "},
      {"Backspace two past the end only moves", "ab", 8,
       "<End><Right><BS><Enter>", "ab", 0, "ab      "},
      {"Backspace then typing two past the end", "ab", 8,
       "<End><Right><Right><BS>x<Enter>", "ab x", 0, "ab x    "},
      {"Del", "abcd", 8, "<Right><Del><Enter>", "acd", 0, "acd     "},
      {"Del past the end", "ab", 8, "<End><Del><Enter>", "ab", 0},
      {"Ctrl-End", "abcd", 8, "<Right><CtrlEnd><Enter>", "a", 0, "a       "},
      {"Ctrl-End past the end", "ab", 8, "<End><CtrlEnd><Enter>", "ab", 0},
      {"Ctrl-Right to the next word", "ab cd", 8, "<CtrlRight>X<Enter>",
       "ab Xd", 0},
      {"Ctrl-Right with no further word stays", "ab cd", 8,
       "<Right><Right><Right><CtrlRight>X<Enter>", "ab Xd", 0},
      {"Ctrl-Right over trailing blanks stays", "ab  ", 8,
       "<CtrlRight>X<Enter>", "Xb  ", 0},
      {"Ctrl-Left to the start of the word", "ab cd", 8,
       "<End><CtrlLeft>X<Enter>", "ab Xd", 0},
      {"Ctrl-Left to the previous word", "ab cd", 8,
       "<End><CtrlLeft><CtrlLeft>X<Enter>", "Xb cd", 0},
      {"Ctrl-Left over several blanks", "ab  cd", 8,
       "<End><CtrlLeft><CtrlLeft>X<Enter>", "Xb  cd", 0},
      {"Ctrl-Left inside the first word", "ab cd", 8,
       "<Right><CtrlLeft>X<Enter>", "Xb cd", 0},
      {"Ctrl-Left on the first cell", "ab", 8, "<CtrlLeft>X<Enter>", "Xb", 0},
      {"Alt-C clears", "abc", 8, "<AltC>x<Enter>", "x", 0, "x       "},
      {"Alt-C and Enter", "abc", 8, "<End><Ins><AltC><Enter>", "", 0,
       "        "},
      {"Alt-R restores", "abc", 8, "<AltC>xy<AltR><Enter>", "abc", 0,
       "abc     "},
      {"Home", "abc", 8, "<End><Home>X<Enter>", "Xbc", 0},
      {"keys with no use are ignored", "ab", 8, "<F3><PgUp><F1>\x01<Enter>",
       "ab", 0, "ab      "},
      {"characters 128-255 are typed", "", 8, "\x82\xE1<Enter>", "\x82\xE1", 0},
      {"zero-width field ends at once", "", 0, "q", "", 0, "", 1},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh FieldRun per case keeps keys, cells and the speaker log from carrying over between
    // cases.
    FieldRun run;
    run.Type(c.keys);
    std::string text = c.text;
    run.Run(text, c.max_length);
    EXPECT_EQ(text, c.result);
    EXPECT_EQ(run.exit_code, c.exit_code);
    if (!c.shown.empty()) {
      EXPECT_EQ(run.Field(), c.shown);
    }
    // keys_left counts the trailing 'q' that a field which ends by itself never reads.
    EXPECT_EQ(run.pc.KeysLeft(), c.keys_left);
  }
}

TEST(TextInTest, ShowsTheFieldInItsAttributeAndLeavesItsNeighbours) {
  FieldRun run;
  // SetCell is 0-based, so these markers sit one cell before and one cell after the 8 field cells
  // in 1-based terms, with attribute 7.
  run.pc.SetCell(kRow - 1, kColumn - 2, {'<', 7});
  run.pc.SetCell(kRow - 1, kColumn + 7, {'>', 7});
  run.Type("<Enter>");
  std::string text = "ab";
  run.Run(text, 8);
  EXPECT_EQ(run.pc.ScreenText(kRow, kColumn - 1, 10), "<ab      >");
  for (int column = kColumn; column < kColumn + 8; ++column) {
    EXPECT_EQ(run.pc.AttributeAt(kRow, column), kAttribute) << column;
  }
  EXPECT_EQ(run.pc.AttributeAt(kRow, kColumn - 1), 7);
  EXPECT_EQ(run.pc.AttributeAt(kRow, kColumn + 8), 7);
  // Afterwards the cursor is hidden and back to the underline.
  EXPECT_FALSE(run.pc.CursorVisible());
  EXPECT_EQ(run.pc.CursorStart(), 6);
  EXPECT_EQ(run.pc.CursorStop(), 7);
}

TEST(TextInTest, CharacterFilters) {
  struct Case {
    const char* name;
    int16_t digits_only;
    int16_t upper_case;
    std::string keys;
    std::string result;
    int beeps;
  };
  // With both filters on, 'a' is first upper-cased to 'A' and then fails the digit test, so it
  // still beeps.
  const Case cases[] = {
      {"digits only", 1, 0, "1a2<Enter>", "12", 1},
      {"upper case", 0, 1, "abZ1<Enter>", "ABZ1", 0},
      {"both: letters are rejected after upper-casing", 1, 1, "a1<Enter>", "1",
       1},
      {"neither", 0, 0, "aB1<Enter>", "aB1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldRun run;
    run.sound = SoundMode::kOff;  // the error sound plays all the same
    run.Type(c.keys);
    std::string text;
    run.Run(text, 8, c.digits_only, c.upper_case);
    EXPECT_EQ(text, c.result);
    EXPECT_EQ(run.Field(), c.result + std::string(8 - c.result.size(), ' '));
    int speaker_starts = 0;
    for (const auto& e : run.pc.SpeakerLog()) speaker_starts += e.on ? 1 : 0;
    // Each rejected key plays two notes, so one beep logs two speaker starts.
    EXPECT_EQ(speaker_starts, 2 * c.beeps);
  }
}

TEST(TextInTest, ErrorSoundIsETheC) {
  FieldRun run;
  run.Type("x<Enter>");
  std::string text;
  run.Run(text, 8, 1, 0);
  std::vector<HeadlessPlatform::SpeakerEvent> notes;
  for (const auto& e : run.pc.SpeakerLog()) {
    if (e.on) notes.push_back(e);
  }
  ASSERT_EQ(notes.size(), 2u);
  // Each divisor is the timer clock over the note's frequency, 329.63 Hz and then 261.63 Hz,
  // allowing 3 counts for rounding.
  EXPECT_NEAR(notes[0].divisor, kPitHz / 329.63, 3);
  EXPECT_NEAR(notes[1].divisor, kPitHz / 261.63, 3);
  // A sixteenth note at 120 quarter notes a minute: 1/8 second.
  EXPECT_NEAR(notes[1].micros - notes[0].micros, 125000, 1000);
  // The speaker is left off once the sound ends.
  EXPECT_FALSE(run.pc.SpeakerOn());
}

TEST(TextInTest, F2TogglesTheSoundAndTheCursorStays) {
  FieldRun run;
  run.Type("ab<F2>c<F2>d<Enter>");
  std::string text;
  run.Run(text, 8);
  EXPECT_EQ(text, "abcd");
  EXPECT_EQ(run.sound, SoundMode::kFull);  // toggled twice

  FieldRun once;
  once.Type("ab<F2>c<Enter>");
  std::string other;
  once.Run(other, 8);
  EXPECT_EQ(other, "abc");
  EXPECT_EQ(once.sound, SoundMode::kOff);
  // One toggle leaves the sound off and writes its state on row 25 from column 71, while the
  // field's cells still show the text.
  EXPECT_EQ(once.pc.ScreenText(25, 71, 9), "Sound OFF");
  EXPECT_EQ(once.Field(), "abc     ");
}

TEST(TextInTest, TextLongerThanTheFieldComesBackUntouched) {
  FieldRun run;
  // With 0-based SetCell, column - 1 is the 1-based column, so dots fill the nine cells from the
  // field's start.
  for (int column = kColumn; column < kColumn + 9; ++column) {
    run.pc.SetCell(kRow - 1, column - 1, {'.', 7});
  }
  run.Type("x");
  std::string text = "abcdefghi";
  run.exit_code = 7;
  // A 9-character text in an 8-wide field makes the editor return at once with exit code 0. It
  // reads no key and draws nothing, so the preset 7 is overwritten and the dots and attribute
  // stay.
  run.Run(text, 8);
  EXPECT_EQ(text, "abcdefghi");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.pc.KeysLeft(), 1u);
  EXPECT_EQ(run.Field(9), ".........");  // nothing shown
  EXPECT_EQ(run.pc.AttributeAt(kRow, kColumn), 7);
}

// What the F1 hook saw of the cursor while help was up.
struct CursorProbe {
  int row, column, start, stop;
  bool visible;
};

CursorProbe Probe(const Platform& pc) {
  // Row and column are made 1-based so they compare directly with kRow and kColumn.
  return {pc.CursorRow() + 1, pc.CursorColumn() + 1, pc.CursorStart(),
          pc.CursorStop(), pc.CursorVisible()};
}

TEST(TextInTest, CursorShapesFollowTheModeAndTheAdapter) {
  struct Case {
    bool monochrome;
    std::string keys;
    int start, stop;
  };
  const Case cases[] = {
      {false, "<F1>", 6, 7},           {false, "<Ins><F1>", 0, 7},
      {false, "<End><Ins><F1>", 6, 7},  // Ins past the end: still overwrite
      {true, "<F1>", 12, 13},          {true, "<Ins><F1>", 0, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FieldRun run(c.monochrome);
    run.Type(c.keys + "<Enter>");
    std::string text = "abc";
    CursorProbe seen{};
    // The hook runs while F1 is handled, so the probe catches the cursor the editor set for its
    // mode.
    run.Run(text, 8, 0, 0, [&](int16_t) { seen = Probe(run.pc); });
    EXPECT_EQ(seen.start, c.start);
    EXPECT_EQ(seen.stop, c.stop);
    EXPECT_TRUE(seen.visible);
    // Leaving always gives back the underline.
    EXPECT_EQ(run.pc.CursorStop() - run.pc.CursorStart(), 1);
  }
}

TEST(TextInTest, F1ShowsHelpAndTheFieldGoesOnAsItWas) {
  FieldRun run;
  // Insert mode at the second cell, then help, then typing goes on there.
  run.Type("<Right><Ins><F1><F1>X<Enter>");
  std::string text = "abc";
  std::vector<int16_t> topics;
  std::vector<CursorProbe> seen;
  run.Run(text, 8, 0, 0, [&](int16_t topic) {
    topics.push_back(topic);
    seen.push_back(Probe(run.pc));
    // Help moves, hides and reshapes the cursor for its own screen.
    SetCursor(run.m, 9, 62);
    HideCursor(run.m);
    SetCursorShape(run.m, 6, 7);
  });
  // Both F1 presses pass the field's help topic to the hook.
  EXPECT_EQ(topics, (std::vector<int16_t>{kNameHelpTopic, kNameHelpTopic}));
  ASSERT_EQ(seen.size(), 2u);
  // The second call sees the field's cursor exactly as the first did.
  for (const CursorProbe& p : seen) {
    EXPECT_EQ(p.row, kRow);
    // Right moved to the second cell before help, and after help the editor restores position,
    // visibility and insert shape, so the second probe matches the first.
    EXPECT_EQ(p.column, kColumn + 1);
    EXPECT_EQ(p.start, 0);
    EXPECT_EQ(p.stop, 7);
    EXPECT_TRUE(p.visible);
  }
  // Insert mode survives help: X goes in before 'b' instead of replacing it.
  EXPECT_EQ(text, "aXbc");
  EXPECT_EQ(run.exit_code, 0);
}

TEST(TextInTest, WaitsForKeysThatComeLater) {
  FieldRun run;
  run.pc.TypeAtTick(100, {'a', 0});
  run.pc.TypeAtTick(200, stroke::kEnter);
  std::string text;
  run.Run(text, 8);
  EXPECT_EQ(text, "a");
  // The editor waits through ticks until the keys come, finishing exactly at tick 200 when Enter
  // arrives.
  EXPECT_EQ(run.pc.Ticks(), 200u);
}

TEST(TextInTest, KeysTypedAheadAreKept) {
  FieldRun run;
  // PushKey queues the keys before the editor starts, and the editor reads them all the same.
  for (KeyStroke k : Keys("ab<Enter>")) run.pc.PushKey(k);
  std::string text;
  run.Run(text, 8);
  EXPECT_EQ(text, "ab");
}

}  // namespace
}  // namespace zq
