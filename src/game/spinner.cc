#include "game/spinner.h"

#include <string>

#include "game/board.h"
#include "game/board_draw.h"
#include "game/end_game.h"
#include "game/spinner_wheel.h"
#include "machine/ticks.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/primitives.h"
#include "sound/cues.h"

namespace zq {

namespace {

// While the wheel turns freely each step pauses one tick before its click.
constexpr int16_t kFreeSpinPauseTicks = 1;
// After the key the wheel takes nine more steps, pausing one tick longer at
// each.
constexpr int16_t kSlowDownSteps = 9;

// Turns the wheel, a step every pause and click, until a key is polled;
// returns the next slot to highlight. ESC ends the game instead.
int SpinFreely(Context& ctx) {
  Machine& m = ctx.machine;
  int current = 1;
  for (;;) {
    DrawSpinStep(m, current);
    WaitTicks(m, kFreeSpinPauseTicks);
    TickCue(m, ctx.state.sound_mode);
    current = NextWheelSlot(current);
    const KeyCode polled = PolledKeyCode(KeyPoll(m));
    if (polled == key::kNone) continue;
    if (polled == key::kEsc) EndGame(ctx);
    return current;
  }
}

// Clears the prompt and shows the whole wheel unhighlighted.
void ClearSpinner(Machine& m) {
  PrintAt(m, std::string(kPromptClearLength, ' '), kPromptRow,
          kPromptClearColumn, kBoardBlankAttribute);
  for (int slot = 1; slot <= kWheelSlotCount; ++slot) {
    DrawWheelSlot(m, slot, kWheelPlainAttribute);
  }
}

// Steps the highlight on from `current` with ever longer pauses, reading no
// keys; returns the slot the highlight stops on.
int SlowDown(Context& ctx, int current) {
  Machine& m = ctx.machine;
  for (int16_t step = 1; step <= kSlowDownSteps; ++step) {
    TickCue(m, ctx.state.sound_mode);
    DrawSpinStep(m, current);
    WaitTicks(m, step);
    current = NextWheelSlot(current);
  }
  return PreviousWheelSlot(current);
}

}  // namespace

void RunSpinner(Context& ctx) {
  Machine& m = ctx.machine;
  DrawSpinPrompt(m);
  const int current = SpinFreely(ctx);
  ClearSpinner(m);
  ctx.state.spun_value = WheelSlotAt(SlowDown(ctx, current)).value;
}

}  // namespace zq
