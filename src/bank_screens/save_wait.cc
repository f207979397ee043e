/*
 * Waits for another game's lock one clock tick at a time. After 18 ticks it shows a notice on row
 * 25, and that row is restored when the object is destroyed.
 */
#include "bank_screens/save_wait.h"

#include <string>

#include "machine/ticks.h"
#include "pc/colour.h"
#include "screen/primitives.h"

namespace zq {

namespace {

constexpr int kNoticeRow = 25;
// About a second: a save that waits no longer than that shows nothing.
constexpr int kQuietTicks = 18;
constexpr uint8_t kNoticeAttribute = Attr(PcColour::kYellow, PcColour::kBlack);

}  // namespace

SaveWait::~SaveWait() {
  if (shown_) RestoreRect(m_, kNoticeRow, 1, kNoticeRow, 80, saved_row_);
}

LockWait SaveWait::Wait() {
  // The lambda captures this, so it must not be called after this SaveWait is gone.
  return [this] { OneTick(); };
}

void SaveWait::OneTick() {
  // The notice is drawn on the 19th tick, and shown_ keeps it from being drawn again.
  if (!shown_ && ticks_waited_ >= kQuietTicks) {
    SaveRect(m_, kNoticeRow, 1, kNoticeRow, 80, saved_row_);
    PrintAt(m_, std::string(80, ' '), kNoticeRow, 1, kNoticeAttribute);
    PrintAt(m_, "Waiting for another game to finish saving...", kNoticeRow, 1,
            kNoticeAttribute);
    shown_ = true;
  }
  WaitTicks(m_, 1);
  ++ticks_waited_;
}

}  // namespace zq
