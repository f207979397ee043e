#ifndef ZEMBAQIX_TERMINAL_PAUSABLE_CLOCK_H_
#define ZEMBAQIX_TERMINAL_PAUSABLE_CLOCK_H_

#include <cstdint>
#include <optional>

namespace zq {

// A clock that can be stopped: it shows the time of a running clock less
// every span during which it was paused, so the game loses no time while
// the player cannot see it. Times are microseconds of the running clock.
class PausableClock {
 public:
  // The time shown when the running clock reads `raw_micros`.
  int64_t Now(int64_t raw_micros) const {
    const int64_t stopped_at = paused_since_.value_or(raw_micros);
    return stopped_at - paused_total_micros_;
  }
  bool Paused() const { return paused_since_.has_value(); }
  // Stops the clock (nothing when it is stopped already).
  void Pause(int64_t raw_micros) {
    if (!paused_since_) paused_since_ = raw_micros;
  }
  // Starts it again where it stopped.
  void Resume(int64_t raw_micros) {
    if (!paused_since_) return;
    paused_total_micros_ += raw_micros - *paused_since_;
    paused_since_.reset();
  }

 private:
  int64_t paused_total_micros_ = 0;
  std::optional<int64_t> paused_since_;
};

}  // namespace zq

#endif  // ZEMBAQIX_TERMINAL_PAUSABLE_CLOCK_H_
