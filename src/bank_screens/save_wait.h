#ifndef ZEMBAQIX_BANK_SCREENS_SAVE_WAIT_H_
#define ZEMBAQIX_BANK_SCREENS_SAVE_WAIT_H_

#include "bank/data_file.h"
#include "machine/machine.h"
#include "screen/image.h"

namespace zq {

// How a save waits while another game holds the lock of the same file:
// one clock tick at a time through the PC's own waits, so the screen
// stays alive and Ctrl+C ends the game at once (nothing is written yet,
// every file stays whole); after about a second a line on the bottom row
// says that the game waits, and that row is put back as it was when the
// waiting object goes.
class SaveWait {
 public:
  explicit SaveWait(Machine& m) : m_(m) {}
  ~SaveWait();
  SaveWait(const SaveWait&) = delete;
  SaveWait& operator=(const SaveWait&) = delete;

  // The wait to hand to a save of a data file.
  LockWait Wait();

 private:
  void OneTick();

  Machine& m_;
  int ticks_waited_ = 0;
  bool shown_ = false;
  ScreenImage saved_row_;
};

}  // namespace zq

#endif  // ZEMBAQIX_BANK_SCREENS_SAVE_WAIT_H_
