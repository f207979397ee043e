#ifndef ZEMBAQIX_TESTS_SOUND_SPEAKER_NOTES_H_
#define ZEMBAQIX_TESTS_SOUND_SPEAKER_NOTES_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "testing/headless.h"

namespace zq {

// One stretch of sound in the speaker log: from an "on" event to the next
// event of any kind.
struct SpeakerNote {
  uint16_t divisor;
  int64_t start_micros;
  int64_t end_micros;
  uint32_t start_tick;
  uint32_t end_tick;
};

inline std::ostream& operator<<(std::ostream& out, const SpeakerNote& note) {
  return out << "{divisor " << note.divisor << ", ticks " << note.start_tick
             << "-" << note.end_tick << ", us " << note.start_micros << "-"
             << note.end_micros << "}";
}

// The notes the log holds. Fails the test when the log does not end with
// the speaker off.
inline std::vector<SpeakerNote> SpeakerNotes(const HeadlessPlatform& pc) {
  const auto& log = pc.SpeakerLog();
  std::vector<SpeakerNote> notes;
  for (size_t i = 0; i + 1 < log.size(); ++i) {
    if (!log[i].on) continue;
    notes.push_back({log[i].divisor, log[i].micros, log[i + 1].micros,
                     log[i].tick, log[i + 1].tick});
  }
  if (!log.empty()) {
    EXPECT_FALSE(log.back().on) << "the speaker was left on";
  }
  return notes;
}

}  // namespace zq

#endif  // ZEMBAQIX_TESTS_SOUND_SPEAKER_NOTES_H_
