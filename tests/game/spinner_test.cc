#include "game/spinner.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/end_game.h"
#include "game/spinner_wheel.h"
#include "screen/primitives.h"
#include "testing/headless.h"
#include "tests/sound/speaker_notes.h"

namespace zq {
namespace {

const char kPrompt[] = "Hit any key to stop spinner.";

// The wheel's labels from the top slot down, as the players see them.
const char* const kLabels[] = {" 100", " 250", " 100", " 500", " 100", " 750",
                               " 250", " 100", "1000", " 100", " 500", " 100",
                               " 250", " 100", " 750", " 100", " 500", " 250"};

// What the screen shows of the spinner at one moment: the wheel as one
// character per slot ('H' all four cells highlighted, '.' all four plain,
// '?' anything else) and whether the prompt stands on row 3.
struct Frame {
  uint32_t tick;
  std::string wheel;
  bool prompt;
  bool operator==(const Frame&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Frame& f) {
  return out << "{tick " << f.tick << ", " << f.wheel
             << (f.prompt ? ", prompt}" : ", no prompt}");
}

// A camera on the wheel of a headless PC: at every wait of the game it
// looks at the screen, and each change becomes a frame of the film.
class Camera {
 public:
  explicit Camera(HeadlessPlatform& pc) : pc_(pc) {
    pc_.SetWaitObserver([this](HeadlessPlatform::WaitKind) { Shoot(); });
  }
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  const std::vector<Frame>& Film() const { return film_; }

  // The wheel's state now, in the frame's notation.
  std::string Wheel() const {
    std::string wheel;
    for (int slot = 1; slot <= 18; ++slot) {
      int highlighted = 0, plain = 0;
      for (int col = 68; col <= 71; ++col) {
        const uint8_t a = pc_.AttributeAt(slot + 3, col);
        highlighted += a == 112;
        plain += a == 7;
      }
      wheel += highlighted == 4 ? 'H' : plain == 4 ? '.' : '?';
    }
    return wheel;
  }

 private:
  void Shoot() {
    const Frame frame{
        static_cast<uint32_t>(TickAtMicros(pc_.NowMicros())), Wheel(),
        pc_.ScreenText(3, 20, 28) == kPrompt && pc_.AttributeAt(3, 20) == 15};
    if (film_.empty() || film_.back().wheel != frame.wheel ||
        film_.back().prompt != frame.prompt) {
      film_.push_back(frame);
    }
  }

  HeadlessPlatform& pc_;
  std::vector<Frame> film_;
};

// The wheel string with only `slot` highlighted (0: none).
std::string WheelWith(int slot) {
  std::string wheel(18, '.');
  if (slot > 0) wheel[slot - 1] = 'H';
  return wheel;
}

// The slot `steps` places after `slot`, round the wheel.
int SlotAfter(int slot, int steps) { return (slot - 1 + steps) % 18 + 1; }

// Ticks from the stop to each draw of the slow-down: a one-tick click,
// then the draw, then a pause one tick longer than the last.
constexpr int kSlowDownDrawTicks[9] = {1, 3, 6, 10, 15, 21, 28, 36, 45};
constexpr int kSlowDownTicks = 54;

// The film of a spin whose key is read at the `polls`-th poll: one slot
// after the other each two ticks (pause and click), then the plain wheel
// without its prompt, then nine slow steps.
std::vector<Frame> ExpectedFilm(int polls) {
  std::vector<Frame> film;
  for (int step = 1; step <= polls; ++step) {
    film.push_back({static_cast<uint32_t>(2 * (step - 1)),
                    WheelWith(SlotAfter(1, step - 1)), true});
  }
  const int stop_tick = 2 * polls;
  film.push_back({static_cast<uint32_t>(stop_tick), WheelWith(0), false});
  for (int n = 1; n <= 9; ++n) {
    film.push_back(
        {static_cast<uint32_t>(stop_tick + kSlowDownDrawTicks[n - 1]),
         WheelWith(SlotAfter(1, polls - 1 + n)), false});
  }
  return film;
}

// The playing backdrop as the spinner finds it: shading everywhere, the
// wheel in plain labels and the sound status in the corner.
void PrepareBackdrop(Machine& m) {
  for (int row = 1; row <= 25; ++row) {
    PrintAt(m, std::string(80, '\xB0'), row, 1, 0x17);
  }
  for (int slot = 1; slot <= 18; ++slot) {
    PrintAt(m, kLabels[slot - 1], slot + 3, 68, 7);
  }
  PrintAt(m, "Sound ON ", 25, 71, 15);
}

class SpinnerTest : public ::testing::Test {
 protected:
  SpinnerTest() { PrepareBackdrop(ctx.machine); }

  // The labels on the screen still read as the wheel's.
  void ExpectLabelsIntact() {
    for (int slot = 1; slot <= 18; ++slot) {
      EXPECT_EQ(pc.ScreenText(slot + 3, 68, 4), kLabels[slot - 1]) << slot;
    }
  }

  HeadlessPlatform pc;
  Camera camera{pc};
  Context ctx{pc};
};

TEST_F(SpinnerTest, PromptStandsOnRowThreeWhileTheWheelTurnsAndGoesAfter) {
  pc.TypeAtTick(6, {'x', 45});
  RunSpinner(ctx);
  ASSERT_FALSE(camera.Film().empty());
  EXPECT_TRUE(camera.Film().front().prompt) << camera.Film().front();
  // Afterwards 39 black blanks from column 19; column 58 keeps its shade.
  EXPECT_EQ(pc.ScreenText(3, 19, 39), std::string(39, ' '));
  for (int col = 19; col <= 57; ++col) EXPECT_EQ(pc.AttributeAt(3, col), 0);
  EXPECT_EQ(pc.ScreenText(3, 58, 1), "░");
  EXPECT_EQ(pc.AttributeAt(3, 58), 0x17);
  EXPECT_EQ(pc.ScreenText(3, 18, 1), "░");
}

// Where the highlight goes for keys typed at various moments: the key is
// read at the first poll at or after its tick (polls fall on every second
// tick), and the wheel then takes nine more steps.
TEST_F(SpinnerTest, HighlightRunsSlotBySlotThenSlowsToTheNinthSlotOn) {
  struct Case {
    uint32_t key_tick;
    int polls;         // the poll that reads the key
    int last_slot;     // highlighted when the key was read
    int landing_slot;  // where the highlight stops
    int16_t value;
  };
  const Case cases[] = {
      {0, 1, 1, 10, 100},     // typed before the wheel started
      {1, 1, 1, 10, 100},     //
      {4, 2, 2, 11, 500},     //
      {7, 4, 4, 13, 250},     // between two polls: read at the next
      {12, 6, 6, 15, 750},    //
      {18, 9, 9, 18, 250},    // after slot 9: the last slot
      {20, 10, 10, 1, 100},   // the slow-down wraps round to slot 1
      {36, 18, 18, 9, 1000},  // after slot 18: the one 1000
      {37, 19, 1, 10, 100},   // the second time round
      {87, 44, 8, 17, 500},   // the third time round
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("key at tick " + std::to_string(c.key_tick));
    HeadlessPlatform platform;
    Camera camera(platform);
    Context context(platform);
    PrepareBackdrop(context.machine);
    platform.TypeAtTick(c.key_tick, {'k', 37});
    RunSpinner(context);
    EXPECT_EQ(camera.Film(), ExpectedFilm(c.polls));
    EXPECT_EQ(camera.Film().at(c.polls - 1).wheel, WheelWith(c.last_slot));
    EXPECT_EQ(camera.Wheel(), WheelWith(c.landing_slot));
    EXPECT_EQ(context.state.spun_value, c.value);
    EXPECT_EQ(platform.Ticks(), 2u * c.polls + kSlowDownTicks);
    EXPECT_EQ(platform.KeysLeft(), 0u);
    EXPECT_FALSE(platform.KeyWaiting()) << "the stopping key is used up";
  }
}

// Stopping after each of the 18 slots in turn lands once on every slot;
// each time the value taken is the one the highlighted label shows.
TEST_F(SpinnerTest, EverySlotCanBeLandedOnAndPaysWhatItsLabelSays) {
  std::map<int16_t, int> landings;
  std::string landed_slots;
  for (int polls = 1; polls <= 18; ++polls) {
    HeadlessPlatform platform;
    Camera camera(platform);
    Context context(platform);
    PrepareBackdrop(context.machine);
    platform.TypeAtTick(2 * polls, stroke::kSpace);
    RunSpinner(context);
    const std::string wheel = camera.Wheel();
    const size_t at = wheel.find('H');
    ASSERT_NE(at, std::string::npos) << polls;
    ASSERT_EQ(wheel.find('H', at + 1), std::string::npos) << wheel;
    const int slot = static_cast<int>(at) + 1;
    landed_slots += std::to_string(slot) + " ";
    EXPECT_EQ(platform.ScreenText(slot + 3, 68, 4), kLabels[slot - 1]);
    EXPECT_EQ(std::stoi(platform.ScreenText(slot + 3, 68, 4)),
              context.state.spun_value)
        << "slot " << slot;
    ++landings[context.state.spun_value];
  }
  EXPECT_EQ(landed_slots, "10 11 12 13 14 15 16 17 18 1 2 3 4 5 6 7 8 9 ");
  const std::map<int16_t, int> wheel_values = {
      {100, 8}, {250, 4}, {500, 3}, {750, 2}, {1000, 1}};
  EXPECT_EQ(landings, wheel_values);
}

// Every key but ESC stops the wheel, function and cursor keys included,
// and does nothing else: F2 does not switch the sound here.
TEST_F(SpinnerTest, AnyKeyButEscStopsTheWheelAndIsUsedUp) {
  struct Case {
    const char* name;
    KeyStroke key;
  };
  const Case cases[] = {
      {"letter", {'q', 16}},
      {"Enter", stroke::kEnter},
      {"blank", stroke::kSpace},
      {"F1", ExtendedKey(scan::kF1)},
      {"F2", ExtendedKey(scan::kF2)},
      {"F3", ExtendedKey(scan::kF3)},
      {"F12", ExtendedKey(scan::kF12)},
      {"cursor up", ExtendedKey(scan::kUp)},
      {"Alt+N", ExtendedKey(scan::kAltN)},
      // An extended key whose scan code is ESC's character code.
      {"Alt+]", ExtendedKey(27)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessPlatform platform;
    Camera camera(platform);
    Context context(platform);
    PrepareBackdrop(context.machine);
    platform.TypeAtTick(12, c.key);
    EXPECT_NO_THROW(RunSpinner(context));
    EXPECT_EQ(context.state.spun_value, 750);  // read after slot 6: slot 15
    EXPECT_EQ(platform.Ticks(), 12u + kSlowDownTicks);
    EXPECT_FALSE(platform.KeyWaiting());
    EXPECT_EQ(context.state.sound_mode, SoundMode::kFull);
    EXPECT_EQ(platform.ScreenText(25, 71, 9), "Sound ON ");
  }
}

// ESC while the wheel turns hands over to the end of the game at once:
// with no scores that is the exit question, where N starts a new game.
TEST_F(SpinnerTest, EscWhileSpinningEndsTheGame) {
  ctx.state.spun_value = 250;
  pc.TypeAtTick(7, stroke::kEsc);
  pc.TypeWhenAsked("N");
  EXPECT_THROW(RunSpinner(ctx), StartNewGame);
  EXPECT_EQ(ctx.state.new_game_flag, 1);
  EXPECT_EQ(ctx.state.spun_value, 250) << "the spun value is not changed";
  // No slow-down: the highlight was left on slot 4, where ESC was read.
  ASSERT_GE(camera.Film().size(), 4u);
  const std::vector<Frame> free_spin(camera.Film().begin(),
                                     camera.Film().begin() + 4);
  std::vector<Frame> expected = ExpectedFilm(4);
  expected.resize(4);
  EXPECT_EQ(free_spin, expected);
  EXPECT_EQ(camera.Wheel(), WheelWith(4)) << pc.Dump();
}

// Keys typed while the wheel slows down are not read, ESC included: they
// stay in the buffer for what comes next.
TEST_F(SpinnerTest, KeysDuringTheSlowDownStayPending) {
  pc.TypeAtTick(3, {'a', 30});
  pc.TypeAtTick(10, stroke::kEsc);
  pc.TypeAtTick(40, {'b', 48});
  EXPECT_NO_THROW(RunSpinner(ctx));
  EXPECT_EQ(ctx.state.spun_value, 500);  // read after slot 2: slot 11
  ASSERT_TRUE(pc.KeyWaiting());
  EXPECT_EQ(pc.TakeKey(), stroke::kEsc);
  EXPECT_EQ(pc.TakeKey(), (KeyStroke{'b', 48}));
  EXPECT_FALSE(pc.KeyWaiting());
}

// Each call starts a fresh spin from slot 1.
TEST_F(SpinnerTest, EachSpinStartsAtTheTop) {
  pc.TypeAtTick(8, {'a', 30});
  RunSpinner(ctx);
  EXPECT_EQ(ctx.state.spun_value, 250);  // read after slot 4: slot 13
  const uint32_t second_start = pc.Ticks();
  pc.TypeAtTick(second_start + 8, {'a', 30});
  RunSpinner(ctx);
  EXPECT_EQ(ctx.state.spun_value, 250);
  EXPECT_EQ(camera.Wheel(), WheelWith(13));
  ExpectLabelsIntact();
}

// One 200 Hz click of a tick for every step, free and slow, under full and
// reduced sound; silence with sound off, where each click is a quiet tick
// so the wheel keeps its pace.
TEST_F(SpinnerTest, EveryStepClicksAsTheSoundSettingSays) {
  constexpr uint16_t kClickDivisor = 1190000 / 200;
  // Key read at the fourth poll (tick 8): clicks after each of the four
  // free steps' pauses, then before each slow step's draw.
  const std::vector<uint32_t> clicks = {1,  3,  5,  7,  8,  10, 13,
                                        17, 22, 28, 35, 43, 52};
  struct Case {
    SoundMode mode;
    bool audible;
  };
  const Case cases[] = {{SoundMode::kFull, true},
                        {SoundMode::kReduced, true},
                        {SoundMode::kOff, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    HeadlessPlatform platform;
    Camera camera(platform);
    Context context(platform);
    context.state.sound_mode = c.mode;
    PrepareBackdrop(context.machine);
    platform.TypeAtTick(7, {'k', 37});
    RunSpinner(context);
    EXPECT_EQ(platform.Ticks(), 8u + kSlowDownTicks);
    EXPECT_EQ(camera.Film(), ExpectedFilm(4));
    std::vector<uint32_t> starts;
    for (const SpeakerNote& note : SpeakerNotes(platform)) {
      EXPECT_EQ(note.divisor, kClickDivisor);
      EXPECT_EQ(note.end_tick, note.start_tick + 1) << note;
      starts.push_back(note.start_tick);
    }
    EXPECT_EQ(starts, c.audible ? clicks : std::vector<uint32_t>{});
  }
}

}  // namespace
}  // namespace zq
