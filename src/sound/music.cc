#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "sound/music.h"

namespace zq {

namespace {

// A4, the A of the octave that begins at middle C (octave 3 here).
constexpr double kConcertAHz = 440.0;
constexpr int kConcertAOctave = 3;
constexpr int kConcertASemitone = 9;
constexpr int kSemitonesPerOctave = 12;

constexpr int kDefaultTempo = 120;  // quarter notes a minute
constexpr int kDefaultLength = 4;   // quarter notes
constexpr int kDefaultOctave = 4;
constexpr int kMinTempo = 32;
constexpr int kMaxTempo = 255;
constexpr int kMaxLength = 64;
constexpr int kMaxOctave = 6;
constexpr int kMaxNoteNumber = 84;  // N1..N84 are C of octave 0 to B of 6

// Microseconds in a whole note at tempo 1 (four beats of a minute each).
constexpr double kWholeNoteMicrosAtTempo1 = 4 * 60e6;

// How much of its length a note sounds, in eighths: normal, legato and
// staccato articulation.
constexpr int kEighths = 8;
constexpr int kNormalEighths = 7;
constexpr int kLegatoEighths = 8;
constexpr int kStaccatoEighths = 6;

// Semitones above C of the letters A to G.
constexpr int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

struct MusicState {
  int tempo = kDefaultTempo;
  int length = kDefaultLength;
  int octave = kDefaultOctave;
  int sounding_eighths = kNormalEighths;
};

// Reads the decimal number at the front of `text`, if there is one.
std::optional<int> TakeNumber(std::string_view& text) {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) {
    return std::nullopt;
  }
  int value = 0;
  while (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
    if (value < 10000) value = value * 10 + (text[0] - '0');
    text.remove_prefix(1);
  }
  return value;
}

// Reads the dots at the front of `text`; each one makes a note half as
// long again. Returns the factor.
double TakeDots(std::string_view& text) {
  double factor = 1.0;
  while (!text.empty() && text[0] == '.') {
    factor *= 1.5;
    text.remove_prefix(1);
  }
  return factor;
}

// A number in [low, high] from the front of `text`, or `fallback` when
// there is none or it is out of range.
int TakeNumberIn(std::string_view& text, int low, int high, int fallback) {
  const std::optional<int> value = TakeNumber(text);
  if (!value || *value < low || *value > high) return fallback;
  return *value;
}

// Microseconds of a note of 1/`length` with `dots` factor at the tempo.
int64_t NoteMicros(const MusicState& state, int length, double dots) {
  return std::llround(kWholeNoteMicrosAtTempo1 / (state.tempo * length) * dots);
}

// The timer divisor that sounds the note `semitone` above C of `octave`.
uint16_t NoteDivisor(int octave, int semitone) {
  const double steps = (octave - kConcertAOctave) * kSemitonesPerOctave +
                       (semitone - kConcertASemitone);
  const double frequency_hz =
      kConcertAHz * std::exp2(steps / kSemitonesPerOctave);
  const long divisor = std::lround(kPitHz / frequency_hz);
  return static_cast<uint16_t>(std::clamp(divisor, 1L, 65535L));
}

// Sounds one note for its articulated part and is quiet for the rest.
void PlayNote(Machine& m, const MusicState& state, uint16_t divisor,
              int64_t duration_micros) {
  const int64_t on_micros = duration_micros * state.sounding_eighths / kEighths;
  m.pc.SetSpeaker(true, divisor);
  m.pc.Sleep(on_micros);
  if (on_micros < duration_micros) {
    m.pc.SetSpeaker(false, divisor);
    m.pc.Sleep(duration_micros - on_micros);
  }
}

// Silence for `duration_micros`.
void PlayRest(Machine& m, int64_t duration_micros) {
  if (m.pc.SpeakerOn()) m.pc.SetSpeaker(false, m.pc.SpeakerDivisor());
  m.pc.Sleep(duration_micros);
}

// A letter note with its accidental, length and dots.
void PlayLetter(Machine& m, const MusicState& state, char letter,
                std::string_view& text) {
  int semitone = kLetterSemitone[letter - 'A'];
  if (!text.empty() && (text[0] == '#' || text[0] == '+')) {
    ++semitone;
    text.remove_prefix(1);
  } else if (!text.empty() && text[0] == '-') {
    --semitone;
    text.remove_prefix(1);
  }
  const int length = TakeNumberIn(text, 1, kMaxLength, state.length);
  const double dots = TakeDots(text);
  PlayNote(m, state, NoteDivisor(state.octave, semitone),
           NoteMicros(state, length, dots));
}

// The articulation letter after M; foreground and background are the same
// here, since every sound blocks.
void TakeArticulation(MusicState& state, std::string_view& text) {
  if (text.empty()) return;
  switch (std::toupper(static_cast<unsigned char>(text[0]))) {
    case 'N':
      state.sounding_eighths = kNormalEighths;
      break;
    case 'L':
      state.sounding_eighths = kLegatoEighths;
      break;
    case 'S':
      state.sounding_eighths = kStaccatoEighths;
      break;
    case 'F':
    case 'B':
      break;
    default:
      return;
  }
  text.remove_prefix(1);
}

}  // namespace

void PlayMusic(Machine& m, std::string_view music) {
  MusicState state;
  std::string_view text = music;
  while (!text.empty()) {
    const char command =
        static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    text.remove_prefix(1);
    switch (command) {
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G':
        PlayLetter(m, state, command, text);
        break;
      case 'N': {
        const std::optional<int> number = TakeNumber(text);
        const double dots = TakeDots(text);
        if (!number || *number > kMaxNoteNumber) break;
        const int64_t micros = NoteMicros(state, state.length, dots);
        if (*number == 0) {
          PlayRest(m, micros);
        } else {
          const int index = *number - 1;
          PlayNote(m, state,
                   NoteDivisor(index / kSemitonesPerOctave,
                               index % kSemitonesPerOctave),
                   micros);
        }
        break;
      }
      case 'P': {
        const int length = TakeNumberIn(text, 1, kMaxLength, state.length);
        PlayRest(m, NoteMicros(state, length, TakeDots(text)));
        break;
      }
      case 'L':
        state.length = TakeNumberIn(text, 1, kMaxLength, state.length);
        break;
      case 'O':
        state.octave = TakeNumberIn(text, 0, kMaxOctave, state.octave);
        break;
      case 'T':
        state.tempo = TakeNumberIn(text, kMinTempo, kMaxTempo, state.tempo);
        break;
      case '>':
        state.octave = std::min(state.octave + 1, kMaxOctave);
        break;
      case '<':
        state.octave = std::max(state.octave - 1, 0);
        break;
      case 'M':
        TakeArticulation(state, text);
        break;
      default:
        break;  // blanks and anything unknown
    }
  }
  if (m.pc.SpeakerOn()) m.pc.SetSpeaker(false, m.pc.SpeakerDivisor());
}

}  // namespace zq
