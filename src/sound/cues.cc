#include "sound/cues.h"

#include "machine/ticks.h"
#include "screen/primitives.h"
#include "sound/speaker.h"

namespace zq {

namespace {

// The beep of a prompt and of a right answer under reduced sound.
constexpr uint16_t kBeepHz = 400;
constexpr int16_t kBeepTicks = 2;
// The click of a countdown, preview or spinner step.
constexpr uint16_t kClickHz = 200;
constexpr int16_t kClickTicks = 1;
// The click of each question placed by the shuffle.
constexpr uint16_t kShuffleClickHz = 100;
constexpr int16_t kShuffleClickTicks = 1;
// The quiet after a right answer when its tune does not play, so judging
// keeps its pace.
constexpr int16_t kRightPauseTicks = 18;

constexpr int16_t kRightTune = 9;
constexpr int16_t kWrongTune = 1;

constexpr int kStatusAttribute = 15;

}  // namespace

void PromptCue(Machine& m, SoundMode mode) {
  if (mode != SoundMode::kOff) Tone(m, kBeepHz, kBeepTicks);
}

void TickCue(Machine& m, SoundMode mode) {
  if (mode == SoundMode::kOff) {
    WaitTicks(m, kClickTicks);
  } else {
    Tone(m, kClickHz, kClickTicks);
  }
}

void RightCue(Machine& m, SoundMode mode) {
  switch (mode) {
    case SoundMode::kFull:
      PlayTune(m, kRightTune);
      break;
    case SoundMode::kReduced:
      Tone(m, kBeepHz, kBeepTicks);
      WaitTicks(m, kRightPauseTicks);
      break;
    case SoundMode::kOff:
      WaitTicks(m, kRightPauseTicks);
      break;
  }
}

void WrongCue(Machine& m, SoundMode mode) {
  if (mode == SoundMode::kFull) PlayTune(m, kWrongTune);
}

void ShuffleClick(Machine& m, SoundMode mode) {
  if (mode != SoundMode::kOff) Tone(m, kShuffleClickHz, kShuffleClickTicks);
}

void ToggleSound(Machine& m, SoundMode& mode) {
  if (mode == SoundMode::kFull) {
    mode = SoundMode::kOff;
    ShowSoundStatus(m, false);
  } else if (mode == SoundMode::kOff) {
    mode = SoundMode::kFull;
    ShowSoundStatus(m, true);
  }
}

void ShowSoundStatus(Machine& m, bool on) {
  PrintAt(m, on ? "Sound ON " : "Sound OFF", kSoundStatusRow,
          kSoundStatusColumn, kStatusAttribute);
}

}  // namespace zq
