#ifndef ZEMBAQIX_PC_FRAME_PACER_H_
#define ZEMBAQIX_PC_FRAME_PACER_H_

#include <cstdint>

namespace zq {

// Paces screen updates during short pauses: a front end brings its output
// up to date at every wait, but while the program pauses again and again
// for less than a tick (a score counting up) at most once a frame, so the
// terminal sees about 60 updates a second instead of one per number drawn.
// Times are microseconds of any steady clock.
class FramePacer {
 public:
  static constexpr int64_t kFrameMicros = 1000000 / 60;

  // Whether an update may go out now; always outside a pause.
  bool Due(int64_t now_micros, bool pausing) const {
    return !pausing || !sent_ || now_micros - last_micros_ >= kFrameMicros;
  }
  // When the next update during a pause may go out.
  int64_t NextDue() const { return last_micros_ + kFrameMicros; }
  // An update went out at `now_micros`.
  void Sent(int64_t now_micros) {
    sent_ = true;
    last_micros_ = now_micros;
    ++count_;
  }
  // How many updates have gone out.
  int64_t Count() const { return count_; }

 private:
  bool sent_ = false;
  int64_t last_micros_ = 0;
  int64_t count_ = 0;
};

}  // namespace zq

#endif  // ZEMBAQIX_PC_FRAME_PACER_H_
