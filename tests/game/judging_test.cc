/*
 * Tests for judging an answer, reviewing a turn, showing the right answer and showing the record
 * number, all run against a headless platform that logs screen cells, speaker notes, ticks and
 * every wait. The fixture loads record 7 with 'B' as the right letter and gives the scores {300,
 * 1000, 0, 0}; the tests treat scores[1] as the scoring player's and check that scores[0] stays
 * 300. DrawTurnInProgress paints a mid-turn screen so each test can check what the code under test
 * blanks or shades. Wait observers capture the screen at the moment of a wait, before a scripted
 * key changes it.
 */
#include "game/judging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/frame_pacer.h"
#include "screen/console.h"
#include "screen/primitives.h"
#include "tests/game/game_fixture.h"
#include "tests/sound/speaker_notes.h"

namespace zq {
namespace {

using fixture::NumberedRecord;
using fixture::TurnTest;

// Expected values of SpeakerNote::divisor in the platform's speaker log, compared as plain
// numbers.
constexpr uint16_t k100HzDivisor = 11900;
constexpr uint16_t k400HzDivisor = 2975;

// A text attribute byte, with the background in the high nibble and the foreground, 14, in the low
// one; 14 is also the attribute the bar and the score fields use.
constexpr uint8_t kYellowOnMagenta = 0x5E;

// `glyph` written `count` times.
std::string Repeat(const std::string& glyph, int count) {
  // A count of zero or less gives an empty string.
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

// A UTF-8 string, because ScreenText returns UTF-8; PageText below returns raw code page 437 bytes
// instead.
const std::string kDarkShade = "\u2593";

// Whether the screen shows exactly what `image` holds.
bool ScreenMatches(const HeadlessPlatform& pc, const ScreenImage& image) {
  // Compares each cell with the cell type's operator== and stops at the first mismatch; used to
  // check that ctx.turn_screen matches what is really shown.
  for (int i = 0; i < kScreenCells; ++i) {
    if (!(pc.CellAt(i) == image.cells[static_cast<size_t>(i)])) return false;
  }
  return true;
}

// The characters of `length` cells of `page` from (row, column), 1-based,
// as code page 437 bytes.
std::string PageText(const VideoPage& page, int row, int column, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    // Row 1, column 1 is cell 0, and each further row adds kScreenColumns; nothing is
    // bounds-checked, so the span has to stay inside the page.
    text += static_cast<char>(
        page[static_cast<size_t>((row - 1) * kScreenColumns + column - 1 + i)]
            .character);
  }
  return text;
}

class JudgingTest : public TurnTest {
 protected:
  JudgingTest() {
    ctx.bank.record = NumberedRecord(7);
    ctx.bank.record.correct_letter = 'B';
    ctx.state.scores = {300, 1000, 0, 0};
  }

  // The screen as the countdown leaves it: greeting, answers, question,
  // record number and a bar with every cell drawn.
  void DrawTurnInProgress() {
    // Draws only what each test later checks is cleared or kept: the greeting on row 3, four
    // answer lines on rows 7 to 10, three question lines on rows 14 to 16, the record number on
    // row 24 and the bar in column 10.
    Machine& m = ctx.machine;
    PrintAt(m, "OK BOB, here's your 750 pointer.", 3, 20, 15);
    for (int i = 0; i < 4; ++i) {
      PrintAt(m, std::string(27, 'a'), 7 + i, 20, 15);
    }
    for (int i = 0; i < 3; ++i) {
      PrintAt(m, std::string(36, 'q'), 14 + i, 20, 15);
    }
    PrintAt(m, "Question  91", 24, 34, 15);
    // One bar cell on each of rows 3 to 22, 20 in all, each in attribute 14.
    for (int row = 3; row <= 22; ++row) PrintAt(m, "\xDB", row, 10, 14);
  }

  // Records the screen at every wait for a key.
  void WatchKeyWaits() {
    // Replaces any earlier observer. Only key waits are recorded, and each one stores a copy of
    // the page, so a test can read what an offer showed even after the screen is redrawn.
    pc.SetWaitObserver([this](HeadlessPlatform::WaitKind kind) {
      if (kind == HeadlessPlatform::WaitKind::kKey) {
        key_wait_screens.push_back(pc.Page());
      }
    });
  }
  std::vector<VideoPage> key_wait_screens;
};

// Worked example for "right in step 3": 1000 + 500 spun − 10 penalty = 1490. For "right, last
// poll": 100 spun − 100 penalty leaves 0 points, so the score stays 1000.
TEST_F(JudgingTest, JudgeAnswerScoresRightAnswersAndSoundsTheirCues) {
  struct Case {
    const char* what;
    CountdownOutcome outcome;  // "B" is the right letter
    int16_t spun_value;
    int16_t score;
    SoundMode mode;
    int16_t new_score;
    std::vector<uint16_t> divisors;  // the notes of the cue
  };
  const auto full = SoundMode::kFull;
  const auto reduced = SoundMode::kReduced;
  const auto off = SoundMode::kOff;
  // Each divisor is the previous one halved with integer division, so the cue for a right answer
  // climbs six notes.
  const std::vector<uint16_t> tune9 = {5950, 2975, 1487, 743, 371, 185};
  const std::vector<uint16_t> tune1 = {k100HzDivisor};
  const std::vector<uint16_t> beep = {k400HzDivisor};
  const Case cases[] = {
      {"right in step 3", {true, 'B', 10}, 500, 1000, full, 1490, tune9},
      {"right, last poll", {true, 'B', 100}, 100, 1000, full, 1000, tune9},
      {"right, reduced sound", {true, 'B', 0}, 250, 1000, reduced, 1250, beep},
      {"right, sound off", {true, 'B', 0}, 250, 1000, off, 1250, {}},
      {"small letter", {true, 'b', 0}, 500, 1000, full, 1000, tune1},
      {"wrong letter", {true, 'C', 0}, 500, 1000, full, 1000, tune1},
      {"wrong, reduced sound", {true, 'A', 0}, 500, 1000, reduced, 1000, {}},
      {"time up", {false, 0, 100}, 500, 1000, full, 1000, {}},
      // A 16-bit score stops at its top rather than wrap round negative.
      {"right near the top", {true, 'B', 0}, 1000, 32000, full, 32767, tune9},
      // Nothing spun and steps gone: the points stop at 0, never below.
      {"right, nothing spun", {true, 'B', 50}, 0, 1000, full, 1000, tune9},
  };
  // The cases share ctx, so the screen is redrawn and the speaker log is cleared at the start of
  // each one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawTurnInProgress();
    pc.ClearSpeakerLog();
    ctx.state.scores[1] = c.score;
    // A value no case uses, so the check on score_before_turn proves that JudgeAnswer stored the
    // score it had before the turn.
    ctx.state.score_before_turn = -1;
    ctx.state.spun_value = c.spun_value;
    ctx.state.sound_mode = c.mode;
    std::string row3_when_correct;
    // Fires at any wait. Row 3 is captured only while "CORRECT" stands at column 36, which is 19 +
    // 17; this is why the expected text has 17 blanks before the word.
    pc.SetWaitObserver([&](HeadlessPlatform::WaitKind) {
      if (pc.ScreenText(3, 36, 7) == "CORRECT")
        row3_when_correct = pc.ScreenText(3, 19, 39);
    });
    JudgeAnswer(ctx, c.outcome);

    EXPECT_EQ(ctx.state.scores[1], c.new_score);
    EXPECT_EQ(ctx.state.scores[0], 300);  // the other players' stay
    EXPECT_EQ(ctx.state.score_before_turn, c.score);
    // Only the capital right letter shows CORRECT; a small 'b' counts as wrong here and gets the
    // one-note cue.
    if (c.outcome.answered && c.outcome.key == 'B') {
      // The greeting went before "CORRECT" was written.
      EXPECT_EQ(row3_when_correct,
                std::string(17, ' ') + "CORRECT" + std::string(15, ' '));
    } else {
      EXPECT_EQ(row3_when_correct, "");
    }
    std::vector<uint16_t> divisors;
    for (const SpeakerNote& note : SpeakerNotes(pc)) {
      divisors.push_back(note.divisor);
    }
    EXPECT_EQ(divisors, c.divisors);
    // Greeting line and bar are blank, in black.
    EXPECT_EQ(pc.ScreenText(3, 19, 39), std::string(39, ' '));
    // Columns 19 and 57 are the two ends of the 39-cell greeting line.
    EXPECT_EQ(pc.AttributeAt(3, 19), 0);
    EXPECT_EQ(pc.AttributeAt(3, 57), 0);
    for (int row = 3; row <= 22; ++row) {
      EXPECT_EQ(pc.ScreenText(row, 10, 1), " ") << row;
      EXPECT_EQ(pc.AttributeAt(row, 10), 0) << row;
    }
  }
}

TEST_F(JudgingTest, ARightAnswerStaysInViewAboutASecondAndAHalf) {
  ctx.state.sound_mode = SoundMode::kOff;
  const uint32_t start = pc.Ticks();
  JudgeAnswer(ctx, {true, 'B', 0});
  // Sound is off, yet the cue's 18 ticks still pass before the 24-tick hold.
  EXPECT_EQ(pc.Ticks() - start, 18u + 24u);  // the silent cue, then 24 ticks
}

TEST_F(JudgingTest, TheScoreCountsUpByOnesWithoutAnOffer) {
  DrawTurnInProgress();
  ctx.state.score_before_turn = 1000;
  // A rise of 490 points, shown in player 2's field at column 29.
  ctx.state.scores[1] = 1490;
  std::vector<std::string> field;
  // The check inside the lambda returns only from the lambda. Each distinct field value is
  // recorded once, so the list shows every number the count stops on.
  pc.SetWaitObserver([&](HeadlessPlatform::WaitKind kind) {
    ASSERT_NE(kind, HeadlessPlatform::WaitKind::kKey)
        << "a turn with points waits for no key";
    const std::string shown = pc.ScreenText(21, 29, 6);
    if (field.empty() || field.back() != shown) field.push_back(shown);
  });
  ReviewTurn(ctx);

  // The field starts blank, then shows every value from 1000 to 1490: 491 numbers after the blank.
  std::vector<std::string> expected = {std::string(6, ' ')};
  for (int v = 1000; v <= 1490; ++v) {
    expected.push_back(FormatUsing("##,###", v));
  }
  EXPECT_EQ(field, expected);
  EXPECT_EQ(pc.AttributeAt(21, 29), 14);
  // The record number is shaded over; answers and question are gone.
  EXPECT_EQ(pc.ScreenText(24, 34, 18), Repeat(kDarkShade, 18));
  EXPECT_EQ(pc.AttributeAt(24, 34), kYellowOnMagenta);
  EXPECT_EQ(pc.AttributeAt(24, 51), kYellowOnMagenta);
  // Column 52, just past the 18 shaded cells (34 to 51), keeps the default attribute 7.
  EXPECT_EQ(pc.AttributeAt(24, 52), 7);
  for (int row : {7, 8, 9, 10, 14, 15, 16}) {
    EXPECT_EQ(pc.ScreenText(row, 19, 40), std::string(40, ' ')) << row;
    EXPECT_EQ(pc.AttributeAt(row, 19), 0) << row;
    EXPECT_EQ(pc.AttributeAt(row, 58), 0) << row;
  }
  // The snapshot of the turn screen is taken after the clearing, so it matches the final screen.
  EXPECT_TRUE(ScreenMatches(pc, ctx.turn_screen));
}

TEST_F(JudgingTest, AThousandPointCountUpIsSeenForASecondInFewUpdates) {
  DrawTurnInProgress();
  ctx.state.score_before_turn = 0;
  ctx.state.scores[1] = 1000;
  int64_t count_start = 0;
  pc.SetWaitObserver([&](HeadlessPlatform::WaitKind) {
    // The count starts from score_before_turn, 0, so the first "     0" marks the start of the
    // count.
    if (count_start == 0 && pc.ScreenText(21, 29, 6) == "     0") {
      count_start = pc.NowMicros();
    }
  });
  const int64_t updates_before = pc.ScreenUpdates();
  ReviewTurn(ctx);
  // The value is in microseconds, despite its name.
  const int64_t seconds_micros = pc.NowMicros() - count_start;
  const int64_t updates = pc.ScreenUpdates() - updates_before;

  EXPECT_EQ(pc.ScreenText(21, 29, 6), " 1,000");
  // About a millisecond a point, so the count can be followed.
  EXPECT_GE(seconds_micros, 950000);
  EXPECT_LE(seconds_micros, 1150000);
  // At most one update a frame, plus the ones around the count; every
  // number flushed would be a thousand.
  EXPECT_LE(updates, seconds_micros / FramePacer::kFrameMicros + 5);
  // Still enough updates to show the count moving.
  EXPECT_GE(updates, 30);
}

TEST_F(JudgingTest, EachPlayerScoresInTheirOwnField) {
  struct Case {
    int16_t player;
    int16_t before;
    int16_t score;
    int column;
    const char* shown;
  };
  const Case cases[] = {
      {1, 0, 750, 19, "   750"},
      {2, 1000, 1250, 29, " 1,250"},
      {3, 0, 0, 39, "     0"},  // no points: drawn once
      {4, 9500, 10000, 49, "10,000"},
      // The count stops at the top of a 16-bit score.
      {2, 32000, 32767, 29, "32,767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // A fresh platform for each case, so no field drawn by an earlier case stays on the screen;
    // only the state is copied from the fixture.
    HeadlessPlatform platform;
    Context context(platform);
    context.state = ctx.state;
    context.state.current_player = c.player;
    context.state.score_before_turn = c.before;
    context.state.scores[static_cast<size_t>(c.player - 1)] = c.score;
    // The typed key is only asked for when the score did not rise, as in the player-3 case with 0
    // points.
    platform.TypeWhenAsked("x");  // ends the offer of a turn without points
    ReviewTurn(context);
    EXPECT_EQ(platform.ScreenText(21, c.column, 6), c.shown);
    EXPECT_EQ(platform.AttributeAt(21, c.column), 14);
    EXPECT_EQ(platform.AttributeAt(21, c.column + 5), 14);
    // The attribute 7 on both sides shows that exactly six cells were written.
    EXPECT_EQ(platform.AttributeAt(21, c.column - 1), 7);  // left alone
    EXPECT_EQ(platform.AttributeAt(21, c.column + 6), 7);
  }
}

TEST_F(JudgingTest, ATurnWithoutPointsOffersTheRightAnswer) {
  struct Case {
    const char* what;
    KeyStroke key;
    SoundMode mode;
    SoundMode new_mode;
    const char* status;
  };
  // F2 switches only between full sound and off; reduced sound stays as it is. The "XXXXXXXXX"
  // placeholder survives whenever the status line is not rewritten.
  const Case cases[] = {
      {"any key", {'x', 45}, SoundMode::kFull, SoundMode::kFull, "XXXXXXXXX"},
      {"ESC", stroke::kEsc, SoundMode::kFull, SoundMode::kFull, "XXXXXXXXX"},
      {"F1", stroke::kF1, SoundMode::kFull, SoundMode::kFull, "XXXXXXXXX"},
      {"F2, sound on", stroke::kF2, SoundMode::kFull, SoundMode::kOff,
       "Sound OFF"},
      {"F2, sound off", stroke::kF2, SoundMode::kOff, SoundMode::kFull,
       "Sound ON "},
      {"F2, reduced", stroke::kF2, SoundMode::kReduced, SoundMode::kReduced,
       "XXXXXXXXX"},
  };
  WatchKeyWaits();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    key_wait_screens.clear();
    DrawTurnInProgress();
    PrintAt(ctx.machine, "XXXXXXXXX", 25, 71, 15);
    ctx.state.sound_mode = c.mode;
    // score_before_turn equals scores[1], 1000, so the turn earned nothing and the offer appears.
    ctx.state.score_before_turn = 1000;
    pc.TypeWhenAsked(c.key);
    ReviewTurn(ctx);

    ASSERT_EQ(key_wait_screens.size(), 1u);  // the offer's key only
    const VideoPage& offer = key_wait_screens[0];
    EXPECT_EQ(PageText(offer, 8, 20, 21), "F5 for correct answer");
    EXPECT_EQ(PageText(offer, 10, 20, 28), "or any other key to continue");
    EXPECT_EQ(ctx.state.sound_mode, c.new_mode);
    EXPECT_EQ(pc.ScreenText(25, 71, 9), c.status);
    for (int row = 7; row <= 10; ++row) {
      EXPECT_EQ(pc.ScreenText(row, 19, 40), std::string(40, ' ')) << row;
    }
    EXPECT_TRUE(ScreenMatches(pc, ctx.turn_screen));
    // An empty list of launches shows that F1 opened no help here.
    EXPECT_TRUE(pc.Launches().empty());
  }
}

TEST_F(JudgingTest, F5ShowsTheRightAnswerThenTheTurnScreenComesBack) {
  DrawTurnInProgress();
  ctx.state.score_before_turn = 1000;
  WatchKeyWaits();
  pc.TypeWhenAsked(stroke::kF5);
  pc.TypeWhenAsked("q");
  ReviewTurn(ctx);

  // The first key wait is the offer, answered by F5; the second is the display of the right
  // answer, answered by "q".
  ASSERT_EQ(key_wait_screens.size(), 2u);
  const VideoPage& shown = key_wait_screens[1];
  const QuestionRecord& record = ctx.bank.record;
  EXPECT_EQ(PageText(shown, 7, 20, 22), "The correct answer is:");
  // answers[1] is the answer for letter B, the record's right letter.
  EXPECT_EQ(PageText(shown, 8, 20, 27), "B. " + record.answers[1]);
  EXPECT_EQ(PageText(shown, 10, 25, 23), "Hit any key to continue");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(PageText(shown, 14 + i, 20, 36),
              record.question_lines[static_cast<size_t>(i)]);
  }
  // The question came back with its prompt beep.
  const std::vector<SpeakerNote> notes = SpeakerNotes(pc);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].divisor, k400HzDivisor);
  // After the key the screen is the turn screen: answers and question gone.
  EXPECT_TRUE(ScreenMatches(pc, ctx.turn_screen));
  EXPECT_EQ(pc.ScreenText(14, 19, 40), std::string(40, ' '));
  // Both scripted keys were used.
  EXPECT_EQ(pc.KeysLeft(), 0u);
}

TEST_F(JudgingTest, KeysTypedDuringTheCountUpAreDiscardedByTheOffer) {
  ctx.state.score_before_turn = 1000;
  WatchKeyWaits();
  // Typed during the count-up, F5 is flushed before the offer reads a key, so only "q" reaches the
  // offer.
  pc.TypeAtTick(1, stroke::kF5);  // arrives while the count-up runs
  pc.TypeWhenAsked("q");
  ReviewTurn(ctx);
  EXPECT_EQ(pc.KeysLeft(), 0u);
  EXPECT_EQ(key_wait_screens.size(), 1u);  // no right-answer display
}

TEST_F(JudgingTest, F2AtTheRightAnswerTogglesAndTheNewStatusStays) {
  DrawTurnInProgress();
  // Shows the status as on first, so the later "Sound OFF" proves a toggle happened at the
  // right-answer display.
  ShowSoundStatus(ctx.machine, true);
  ctx.state.score_before_turn = 1000;
  pc.TypeWhenAsked(stroke::kF5);
  pc.TypeWhenAsked(stroke::kF2);
  ReviewTurn(ctx);
  EXPECT_EQ(ctx.state.sound_mode, SoundMode::kOff);
  EXPECT_EQ(pc.ScreenText(25, 71, 9), "Sound OFF");
  // The next turn starts from a screen with the new status too.
  EXPECT_TRUE(ScreenMatches(pc, ctx.turn_screen));
  EXPECT_EQ(pc.ScreenText(14, 19, 40), std::string(40, ' '));
}

TEST_F(JudgingTest, ALetterOutsideAToDShowsNoAnswer) {
  ctx.bank.record.correct_letter = 'E';
  WatchKeyWaits();
  pc.TypeWhenAsked("q");
  ShowCorrectAnswer(ctx);
  ASSERT_EQ(key_wait_screens.size(), 1u);
  // A letter outside A to D picks no answer: the letter and a dot are followed by 25 blanks.
  EXPECT_EQ(PageText(key_wait_screens[0], 8, 20, 27),
            "E." + std::string(25, ' '));
}

TEST_F(JudgingTest, NewGameModeWipesTheLastGamesScoresAndRound) {
  Machine& m = ctx.machine;
  PrintAt(m, "Round  7", 25, 1, 15);
  for (int column : {19, 29, 39, 49}) PrintAt(m, " 2,500", 21, column, 14);
  PrintAt(m, "X", 21, 57, 14);
  PrintAt(m, "Question  91", 24, 34, 15);
  // A marker cell that proves the saved turn screen is left unchanged in new-game mode.
  ctx.turn_screen.cells[0] = {'T', 7};
  const ScreenImage turn_screen_before = ctx.turn_screen;
  ctx.state.new_game_flag = 1;
  ctx.state.current_player = 1;
  ctx.state.scores = {0, 0, 0, 0};
  // The leftover 2500 must not be counted up, since the scores are all 0.
  ctx.state.score_before_turn = 2500;  // left from the last game
  ReviewTurn(ctx);  // no key is scripted: it must wait for none

  EXPECT_EQ(ctx.state.new_game_flag, 0);
  EXPECT_EQ(pc.ScreenText(25, 1, 9), std::string(9, ' '));
  EXPECT_EQ(pc.AttributeAt(25, 1), 14);
  EXPECT_EQ(pc.AttributeAt(25, 9), 14);
  // Blanks the 38 cells from column 19 to column 56; column 57 is outside that span and keeps its
  // "X".
  EXPECT_EQ(pc.ScreenText(21, 19, 38), std::string(38, ' '));
  EXPECT_EQ(pc.AttributeAt(21, 19), 14);
  EXPECT_EQ(pc.AttributeAt(21, 56), 14);
  EXPECT_EQ(pc.ScreenText(21, 57, 1), "X");
  EXPECT_EQ(pc.ScreenText(24, 34, 18), Repeat(kDarkShade, 18));
  EXPECT_TRUE(ctx.turn_screen.cells == turn_screen_before.cells);
}

TEST_F(JudgingTest, AltNShowsTheQuestionPositionUntilAKey) {
  ctx.bank.question_pointer = 42;
  WatchKeyWaits();
  pc.TypeWhenAsked(stroke::kF2);  // any key ends it; F2 toggles nothing here
  ShowRecordNumber(ctx);

  ASSERT_EQ(key_wait_screens.size(), 1u);
  // The position is read from question_pointer, not from the record's own number.
  EXPECT_EQ(PageText(key_wait_screens[0], 24, 34, 12), "Record #  42");
  // After the key, 20 shaded cells (columns 34 to 53) cover the number; column 54 keeps attribute
  // 7.
  EXPECT_EQ(pc.ScreenText(24, 34, 20), Repeat(kDarkShade, 20));
  EXPECT_EQ(pc.AttributeAt(24, 34), kYellowOnMagenta);
  EXPECT_EQ(pc.AttributeAt(24, 53), kYellowOnMagenta);
  EXPECT_EQ(pc.AttributeAt(24, 54), 7);
  EXPECT_EQ(ctx.state.sound_mode, SoundMode::kFull);
  // The print colours are back to 15 on 0 for whatever is printed next.
  EXPECT_EQ(ctx.machine.print_foreground, 15);
  EXPECT_EQ(ctx.machine.print_background, 0);
}

}  // namespace
}  // namespace zq
