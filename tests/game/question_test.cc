#include "game/question.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "screen/console.h"
#include "screen/primitives.h"
#include "tests/game/game_fixture.h"
#include "tests/sound/speaker_notes.h"

namespace zq {
namespace {

using fixture::kRecordAtPosition10;
using fixture::NumberedRecord;
using fixture::Padded;
using fixture::TurnTest;

constexpr uint16_t k200HzDivisor = 5950;
constexpr uint16_t k400HzDivisor = 2975;

// A countdown step lasts 18 one-tick pauses and a one-tick click.
constexpr uint32_t kTicksPerStep = 19;

constexpr const char* kFullBlock = "\u2588";

// How many cells of the countdown bar have turned yellow; fails the test
// when the bar is not a yellow part on top of a grey part.
int YellowBarCells(const HeadlessPlatform& pc) {
  int yellow = 0;
  for (int row = 3; row <= 22; ++row) {
    EXPECT_EQ(pc.ScreenText(row, 10, 1), kFullBlock) << "row " << row;
    const uint8_t attribute = pc.AttributeAt(row, 10);
    if (attribute == 14) {
      EXPECT_EQ(yellow, row - 3) << "a yellow cell below a grey one";
      ++yellow;
    } else {
      EXPECT_EQ(attribute, 7) << "row " << row;
    }
  }
  return yellow;
}

class QuestionTest : public TurnTest {};

TEST_F(QuestionTest, PresentAnswersLaysOutTheTurnAndLoadsTheRecord) {
  SetColour(ctx.machine, 4, 7);  // whatever the spinner left
  const uint32_t start = pc.Ticks();
  PresentAnswers(ctx);

  const std::string greeting = "OK BOB, here's your 750 pointer.";
  EXPECT_EQ(pc.ScreenText(3, 20, static_cast<int>(greeting.size())), greeting);
  EXPECT_EQ(pc.AttributeAt(3, 20), 15);
  EXPECT_EQ(pc.ScreenText(25, 71, 9), "Sound ON ");
  EXPECT_EQ(pc.AttributeAt(25, 71), 15);
  EXPECT_EQ(pc.Ticks() - start, 18u);  // the greeting's pause

  // The record at position 10 of the order, not record 10.
  const QuestionRecord expected = NumberedRecord(kRecordAtPosition10);
  EXPECT_EQ(ctx.bank.record, expected);
  for (int i = 0; i < 4; ++i) {
    const std::string letter(1, static_cast<char>('A' + i));
    EXPECT_EQ(pc.ScreenText(7 + i, 20, 27),
              letter + ". " + expected.answers[static_cast<size_t>(i)]);
    EXPECT_EQ(pc.AttributeAt(7 + i, 20), 15);
    EXPECT_EQ(pc.AttributeAt(7 + i, 46), 15);
    EXPECT_EQ(pc.AttributeAt(7 + i, 47), 7);  // the line ends at column 46
  }
  EXPECT_EQ(pc.ScreenText(25, 1, 8), "Round  3");
  EXPECT_EQ(pc.AttributeAt(25, 1), 15);
  EXPECT_EQ(pc.ScreenText(24, 34, 12), "Question  91");
  EXPECT_EQ(pc.AttributeAt(24, 45), 15);
  EXPECT_EQ(ctx.machine.print_foreground, 15);
  EXPECT_EQ(ctx.machine.print_background, 0);
  // The question itself waits for ShowQuestion.
  EXPECT_EQ(pc.ScreenText(14, 20, 36), std::string(36, ' '));
}

TEST_F(QuestionTest, GreetingKeepsOneBlankAroundTheValueAndStatusFollowsMode) {
  struct Case {
    const char* name;
    int16_t spun_value;
    SoundMode mode;
    const char* greeting;
    const char* status;
  };
  const Case cases[] = {
      {"BOB", 750, SoundMode::kFull, "OK BOB, here's your 750 pointer. ",
       "Sound ON "},
      {"BOB", 100, SoundMode::kOff, "OK BOB, here's your 100 pointer. ",
       "Sound OFF"},
      // Reduced sound still beeps, yet reads as off from the first question.
      {"ABCDEFGH", 1000, SoundMode::kReduced,
       "OK ABCDEFGH, here's your 1000 pointer. ", "Sound OFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.greeting);
    PrintAt(ctx.machine, std::string(40, ' '), 3, 19, 0);
    PrintAt(ctx.machine, "XXXXXXXXX", 25, 71, 7);
    ctx.state.player_names[1] = c.name;
    ctx.state.spun_value = c.spun_value;
    ctx.state.sound_mode = c.mode;
    PresentAnswers(ctx);
    const std::string greeting = c.greeting;
    EXPECT_EQ(pc.ScreenText(3, 20, static_cast<int>(greeting.size())),
              greeting);
    EXPECT_EQ(pc.ScreenText(25, 71, 9), c.status);
  }
}

TEST_F(QuestionTest, APointerPastTheOrderReshufflesBeforeTheRecordIsRead) {
  ctx.state.sound_mode = SoundMode::kOff;
  ctx.bank.question_pointer = 101;  // a long game ran past the 100 entries
  PresentAnswers(ctx);
  EXPECT_EQ(ctx.bank.question_pointer, 1);
  const int record_number = static_cast<int>(ctx.bank.question_order[1]);
  EXPECT_EQ(ctx.bank.record, NumberedRecord(record_number));
  char shown[16];
  std::snprintf(shown, sizeof shown, "Question %3d", record_number);
  EXPECT_EQ(pc.ScreenText(24, 34, 12), shown);
}

TEST_F(QuestionTest, AMissingAnswerFileEndsWithTheMissingDataMessage) {
  std::remove("ZEMBAQIX.ANS");
  EXPECT_EQ(Run([&] { PresentAnswers(ctx); }), 0);
  EXPECT_EQ(pc.ScreenText(2, 19, 41),
            "Zembaqix has not been properly installed.");
}

TEST_F(QuestionTest, ShowQuestionWritesThreeLinesThenBeepsAndPauses) {
  ctx.bank.record = NumberedRecord(42);
  const uint32_t start = pc.Ticks();
  ShowQuestion(ctx);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pc.ScreenText(14 + i, 20, 36),
              ctx.bank.record.question_lines[static_cast<size_t>(i)]);
    EXPECT_EQ(pc.AttributeAt(14 + i, 20), 15);
    EXPECT_EQ(pc.AttributeAt(14 + i, 55), 15);
    EXPECT_EQ(pc.AttributeAt(14 + i, 56), 7);
  }
  const std::vector<SpeakerNote> notes = SpeakerNotes(pc);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].divisor, k400HzDivisor);
  EXPECT_EQ(notes[0].end_tick - notes[0].start_tick, 2u);
  EXPECT_EQ(pc.Ticks() - start, 14u);  // the beep's 2 ticks and 12 more
}

TEST_F(QuestionTest, AnAnswerCarriesThePenaltyOfTheStepsGoneBeforeIt) {
  struct Case {
    uint32_t tick;  // from the countdown's start
    char typed;
    KeyCode key;
    int16_t penalty;
  };
  const Case cases[] = {
      {5, 'a', 'A', 0},   // step 1
      {18, 'b', 'B', 0},  // step 1, the last full poll
      {19, 'c', 'C', 0},  // after step 1's click, before its 5 points
      {20, 'D', 'D', 5},  // step 2, typed as a capital
      {2 * kTicksPerStep + 5, 'd', 'D', 10},    // step 3
      {19 * kTicksPerStep + 18, 'a', 'A', 95},  // step 20, the last tick
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tick);
    HeadlessPlatform platform;
    Context context(platform);
    context.state = ctx.state;
    platform.TypeAtTick(c.tick, {static_cast<uint8_t>(c.typed), 0});
    const CountdownOutcome outcome = RunCountdown(context);
    EXPECT_TRUE(outcome.answered);
    EXPECT_EQ(outcome.key, c.key);
    EXPECT_EQ(outcome.penalty, c.penalty);
    EXPECT_EQ(platform.Ticks(), c.tick);  // it ended at once
    // The bar keeps the cells of the steps gone: one yellow per 5 points.
    EXPECT_EQ(YellowBarCells(platform), c.penalty / 5);
  }
}

TEST_F(QuestionTest, AKeyTypedBeforeTheCountdownAnswersAtOnce) {
  pc.PushKey({'a', 30});  // typed during the preview, before Caps Lock
  const CountdownOutcome outcome = RunCountdown(ctx);
  EXPECT_TRUE(outcome.answered);
  EXPECT_EQ(outcome.key, 'a');
  EXPECT_EQ(outcome.penalty, 0);
  EXPECT_EQ(YellowBarCells(pc), 0);
  EXPECT_TRUE(pc.CapsLock());
}

TEST_F(QuestionTest, OtherKeysAreDroppedAndTheCountdownRunsOn) {
  const KeyStroke dropped[] = {
      {'e', 18},      {'E', 18},   {'1', 2},    stroke::kSpace,
      stroke::kEnter, stroke::kF1, stroke::kF2, stroke::kAltN,
  };
  uint32_t tick = 2;
  for (const KeyStroke& key : dropped) pc.TypeAtTick(tick++, key);
  pc.TypeAtTick(kTicksPerStep + 5, {'b', 48});
  const CountdownOutcome outcome = RunCountdown(ctx);
  EXPECT_EQ(pc.KeysLeft(), 0u);
  EXPECT_TRUE(outcome.answered);
  EXPECT_EQ(outcome.key, 'B');
  EXPECT_EQ(outcome.penalty, 5);
  // F2 toggles nothing here; no help was opened.
  EXPECT_EQ(ctx.state.sound_mode, SoundMode::kFull);
  EXPECT_TRUE(pc.Launches().empty());
}

TEST_F(QuestionTest, WithoutAKeyTheTimeRunsOutAfterTwentySteps) {
  struct Case {
    SoundMode mode;
    size_t clicks;
  };
  // Sound off keeps the pace: each silent click is a one-tick wait.
  const Case cases[] = {{SoundMode::kFull, 20}, {SoundMode::kOff, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    HeadlessPlatform platform;
    Context context(platform);
    context.state = ctx.state;
    context.state.sound_mode = c.mode;
    const CountdownOutcome outcome = RunCountdown(context);
    EXPECT_FALSE(outcome.answered);
    EXPECT_EQ(YellowBarCells(platform), 20);
    EXPECT_EQ(platform.Ticks(), 20 * kTicksPerStep);
    const std::vector<SpeakerNote> notes = SpeakerNotes(platform);
    EXPECT_EQ(notes.size(), c.clicks);
    for (const SpeakerNote& note : notes) {
      EXPECT_EQ(note.divisor, k200HzDivisor) << note;
    }
  }
}

TEST_F(QuestionTest, TheBarTurnsYellowOneCellPerStep) {
  std::vector<int> yellow_at_click;
  pc.on_speaker = [&](bool on, uint16_t) {
    if (on) yellow_at_click.push_back(YellowBarCells(pc));
  };
  RunCountdown(ctx);
  // Each step clicks, then its cell turns yellow: the grey part, the time
  // left, shrinks by one cell per step.
  std::vector<int> expected;
  for (int step = 1; step <= 20; ++step) expected.push_back(step - 1);
  EXPECT_EQ(yellow_at_click, expected);
  EXPECT_EQ(YellowBarCells(pc), 20);
}

TEST_F(QuestionTest, EscDuringTheTickPausesEndsTheGame) {
  pc.TypeAtTick(kTicksPerStep + 3, stroke::kEsc);
  // Nobody has scored: the exit question at once; Y leaves, then the
  // closing screen's key.
  pc.TypeWhenAsked("y");
  pc.TypeWhenAsked("k");
  EXPECT_EQ(Run([&] { RunCountdown(ctx); }), 0);
  EXPECT_EQ(pc.ScreenText(9, 23, 27), "Thanks for Playing Zembaqix");
}

TEST_F(QuestionTest, EscAtAnAnswerPollIsDropped) {
  pc.TypeAtTick(kTicksPerStep,
                stroke::kEsc);  // read right after step 1's click
  pc.TypeAtTick(kTicksPerStep + 7, {'c', 46});
  const CountdownOutcome outcome = RunCountdown(ctx);
  EXPECT_TRUE(outcome.answered);
  EXPECT_EQ(outcome.key, 'C');
  EXPECT_EQ(outcome.penalty, 5);
}

}  // namespace
}  // namespace zq
