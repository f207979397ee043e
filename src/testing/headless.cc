/*
 * Implements a test platform in which virtual time moves only when the program waits. Scripted
 * keys are queued either for a tick (`timed_`, kept sorted by time) or for the next wait for a key
 * (`when_asked_`). `Block` chooses, by wait kind, whether to hand over a key, jump time to the
 * next scripted key or to the deadline, or throw `HeadlessStall` with a screen dump. `MoveTo` is
 * the only place time advances; it enforces the runaway limit and delivers every timed key that
 * has become due.
 */
#include "testing/headless.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "pc/cp437.h"

namespace zq {

HeadlessPlatform::HeadlessPlatform(bool monochrome) : monochrome_(monochrome) {}

void HeadlessPlatform::TypeAtTick(uint32_t tick, KeyStroke key) {
  TimedKey timed{TickStartMicros(tick), key};
  // `upper_bound` puts a new key after any already scheduled for the same tick, so keys for one
  // tick arrive in the order they were scripted.
  auto it = std::upper_bound(
      timed_.begin(), timed_.end(), timed,
      [](const TimedKey& a, const TimedKey& b) { return a.micros < b.micros; });
  timed_.insert(it, timed);
}

void HeadlessPlatform::TypeWhenAsked(KeyStroke key) {
  when_asked_.push_back(key);
}

void HeadlessPlatform::TypeWhenAsked(std::string_view text) {
  for (char c : text) {
    // The byte goes through `uint8_t` so bytes above 127 stay 128–255 rather than turning
    // negative.
    when_asked_.push_back({static_cast<uint8_t>(c), 0});
  }
}

std::string HeadlessPlatform::ScreenText(int row, int column,
                                         int length) const {
  std::string out;
  for (int i = 0; i < length; ++i) {
    // Turns 1-based coordinates into a linear cell index, e.g. row 2, column 3 with 80 columns
    // gives 80 + 2 = 82; a `length` running past the row's end carries on into the next row.
    const VideoCell cell = CellAt((row - 1) * kScreenColumns + column - 1 + i);
    AppendUtf8(Cp437ToUnicode(cell.character), out);
  }
  return out;
}

std::string HeadlessPlatform::RowText(int row) const {
  return ScreenText(row, 1, kScreenColumns);
}

uint8_t HeadlessPlatform::AttributeAt(int row, int column) const {
  return Cell(row - 1, column - 1).attribute;
}

std::vector<std::string> HeadlessPlatform::TextLines() const {
  std::vector<std::string> lines;
  for (int row = 1; row <= kScreenRows; ++row) lines.push_back(RowText(row));
  return lines;
}

std::string HeadlessPlatform::Dump() const {
  std::string out =
      "screen at tick " + std::to_string(TickAtMicros(now_micros_)) + ":\n";
  for (int row = 1; row <= kScreenRows; ++row) {
    char label[8];
    // Rows are right-aligned to two digits, e.g. " 7|", which fits in the 8-byte label.
    std::snprintf(label, sizeof label, "%2d|", row);
    out += label + RowText(row) + "|\n";
  }
  out += "attributes (hex) of rows with colour other than 07:\n";
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string line;
    bool plain = true;
    for (int column = 1; column <= kScreenColumns; ++column) {
      char hex[3];
      const uint8_t a = AttributeAt(row, column);
      // A row is listed only if at least one cell differs from 07, and then with two hex digits
      // for every cell.
      if (a != 7) plain = false;
      std::snprintf(hex, sizeof hex, "%02x", a);
      line += hex;
    }
    if (!plain) out += std::to_string(row) + ": " + line + "\n";
  }
  return out;
}

void HeadlessPlatform::Advance(int64_t micros) { MoveTo(now_micros_ + micros); }

void HeadlessPlatform::MoveTo(int64_t micros) {
  // Time never goes backwards: an earlier target keeps the current time but still checks the limit
  // and delivers due keys.
  if (micros > now_micros_) now_micros_ = micros;
  if (now_micros_ > runaway_micros_) {
    throw HeadlessStall("virtual time ran past " +
                        std::to_string(runaway_micros_ / 3600000000) +
                        " hours; " + Dump());
  }
  DeliverDueKeys();
}

void HeadlessPlatform::DeliverDueKeys() {
  while (!timed_.empty() && timed_.front().micros <= now_micros_) {
    PushKey(timed_.front().key);
    timed_.pop_front();
  }
}

void HeadlessPlatform::NoteUpdate(bool pausing) {
  // Counts an update only when the page differs from the last one counted and the pacer says one
  // is due now.
  if (Page() == updated_page_ || !pacer_.Due(now_micros_, pausing)) return;
  updated_page_ = Page();
  pacer_.Sent(now_micros_);
}

void HeadlessPlatform::Block(WaitKind kind, int64_t deadline_micros) {
  // The observer runs before keys are delivered or time moves, so it sees the state the program
  // waited in.
  NoteWait(kind);
  NoteUpdate(kind == WaitKind::kPause);
  DeliverDueKeys();
  const bool wants_key = kind == WaitKind::kKey || kind == WaitKind::kKeyOrTick;
  // A key typed "when asked" arrives the moment the program waits for one.
  if (wants_key && !KeyWaiting() && !when_asked_.empty()) {
    PushKey(when_asked_.front());
    when_asked_.pop_front();
  }
  switch (kind) {
    case WaitKind::kKey:
      if (KeyWaiting()) return;
      if (!timed_.empty()) {
        // Jumps straight to the next scripted key; `MoveTo` delivers it, and the caller checks for
        // the key again on return.
        MoveTo(timed_.front().micros);
        return;
      }
      throw HeadlessStall(
          "the program waits for a key the script never gives; " + Dump());
    case WaitKind::kKeyOrTick:
      if (KeyWaiting()) return;
      // With no timed keys left, polling may go on for half the runaway limit (12 hours by
      // default) before it counts as stuck.
      if (timed_.empty() && now_micros_ > runaway_micros_ / 2) {
        throw HeadlessStall("the program polls for keys that never come; " +
                            Dump());
      }
      MoveTo(deadline_micros);
      return;
    case WaitKind::kTime:
    // Plain waits and pauses only move time to the deadline.
    case WaitKind::kPause:
      MoveTo(deadline_micros);
      return;
  }
}

void HeadlessPlatform::SpeakerChanged(bool on, uint16_t divisor) {
  // The tick is stored beside the exact microseconds; the callback runs after logging, so it sees
  // its own entry.
  speaker_log_.push_back({now_micros_,
                          static_cast<uint32_t>(TickAtMicros(now_micros_)), on,
                          divisor});
  if (on_speaker) on_speaker(on, divisor);
}

int HeadlessPlatform::RunProgram(const std::string& program,
                                 const std::vector<std::string>& args) {
  // The call is recorded before the action runs, so the action can already see itself in
  // `Launches()`.
  launches_.push_back({program, args});
  if (launch_action_) launch_action_();
  return launch_result_;
}

}  // namespace zq
