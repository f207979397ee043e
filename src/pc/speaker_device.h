#ifndef ZEMBAQIX_PC_SPEAKER_DEVICE_H_
#define ZEMBAQIX_PC_SPEAKER_DEVICE_H_

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace zq {

// Microseconds of the steady clock: the time base of speaker changes.
inline int64_t SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Where a front end sends the speaker: a sound card, or nothing.
class SpeakerDevice {
 public:
  virtual ~SpeakerDevice() = default;
  // From `steady_micros` (SteadyMicros) on, the speaker is on (sounding
  // 1193182 / divisor Hz) or off. Changes come in time order; a device
  // sounds each one at its time, a fixed latency later. Returns at once.
  virtual void Set(bool on, uint16_t divisor, int64_t steady_micros) = 0;
};

// The times a front end gives its speaker changes. A change made right
// after a timed wait ended counts from the moment the wait was for, as on
// a PC whose program runs the instant the timer ticks: a note then lasts
// exactly its ticks however late the process woke. Other changes count
// from when they are made. Times never go back.
class SpeakerStamps {
 public:
  // How late after its moment a wait may end for a change to count from
  // that moment.
  static constexpr int64_t kSnapMicros = 20000;

  // A timed wait for `target_steady_micros` has ended.
  void WaitEnded(int64_t target_steady_micros) {
    wait_target_ = target_steady_micros;
    waited_ = true;
  }
  // A wait ended early (a key came): the changes after it count from when
  // they are made.
  void WaitCutShort() { waited_ = false; }
  // The time of a change made at `now_steady_micros`.
  int64_t Stamp(int64_t now_steady_micros) {
    int64_t stamp = now_steady_micros;
    if (waited_ && now_steady_micros - wait_target_ <= kSnapMicros) {
      stamp = std::min(stamp, wait_target_);
    }
    last_ = std::max(last_, stamp);
    return last_;
  }

 private:
  bool waited_ = false;
  int64_t wait_target_ = 0;
  int64_t last_ = 0;
};

}  // namespace zq

#endif  // ZEMBAQIX_PC_SPEAKER_DEVICE_H_
