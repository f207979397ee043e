/*
 * Holds the emulated PC that the services act on: one text page of cells, the cursor, a keyboard
 * buffer and the speaker setting. The key and time methods Poll for input first. When they must
 * wait, they call Block with a wait kind and a deadline on the ClockMicros clock, using
 * TickAtMicros and TickStartMicros to convert between ticks and microseconds.
 */
#include "pc/platform.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace zq {

namespace {
// The BIOS buffer holds 15 keystrokes; further typing is lost.
constexpr size_t kKeyBufferSize = 15;
}  // namespace

Platform::Platform() {
  // Attribute 7 is light grey on black, so the page starts as blank grey-on-black cells.
  for (VideoCell& cell : page_) cell = {32, 7};
}

VideoCell Platform::CellAt(int index) const {
  // An out-of-range read gives a default cell and an out-of-range write is ignored, in both the
  // index and the row-column forms.
  if (index < 0 || index >= kScreenCells) return {};
  return page_[index];
}

void Platform::SetCellAt(int index, VideoCell cell) {
  if (index < 0 || index >= kScreenCells) return;
  page_[index] = cell;
}

void Platform::SetCharacterAt(int index, uint8_t character) {
  if (index < 0 || index >= kScreenCells) return;
  page_[index].character = character;
}

VideoCell Platform::Cell(int row, int column) const {
  if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns)
    return {};
  return page_[row * kScreenColumns + column];
}

void Platform::SetCell(int row, int column, VideoCell cell) {
  if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns)
    return;
  page_[row * kScreenColumns + column] = cell;
}

void Platform::SetCursor(int row, int column) {
  // For example, SetCursor(30, -1) lands on the last row, column 0.
  cursor_row_ = std::clamp(row, 0, kScreenRows - 1);
  cursor_column_ = std::clamp(column, 0, kScreenColumns - 1);
}

void Platform::SetCursorShape(int start, int stop) {
  cursor_start_ = start;
  cursor_stop_ = stop;
}

bool Platform::KeyWaiting() {
  Poll();
  return !keys_.empty();
}

std::optional<KeyStroke> Platform::TakeKey() {
  Poll();
  if (keys_.empty()) return std::nullopt;
  KeyStroke key = keys_.front();
  keys_.pop_front();
  return key;
}

void Platform::WaitForKey() {
  // Block is repeated until a key is actually buffered.
  Poll();
  while (keys_.empty()) Block(WaitKind::kKey, 0);
}

void Platform::WaitForKeyOrTick() {
  Poll();
  if (!keys_.empty()) return;
  const int64_t tick = TickAtMicros(ClockMicros());
  // The deadline is the start of the next tick; unlike WaitForKey, this does not loop.
  Block(WaitKind::kKeyOrTick, TickStartMicros(tick + 1));
}

void Platform::PushKey(KeyStroke key) {
  // Caps Lock is applied as the key enters the buffer, and only to a-z.
  if (caps_lock_ && key.character >= 'a' && key.character <= 'z') {
    key.character = static_cast<uint8_t>(key.character - 'a' + 'A');
  }
  // Once 15 keys are held, new keys are dropped rather than replacing old ones.
  if (keys_.size() < kKeyBufferSize) keys_.push_back(key);
}

uint32_t Platform::Ticks() {
  return static_cast<uint32_t>(TickAtMicros(ClockMicros()));
}

void Platform::WaitForNextTick() {
  const int64_t tick = TickAtMicros(ClockMicros());
  // A call made just after a tick boundary waits almost a full tick.
  const int64_t deadline = TickStartMicros(tick + 1);
  while (ClockMicros() < deadline) Block(WaitKind::kTime, deadline);
}

void Platform::Sleep(int64_t micros) {
  if (micros <= 0) return;
  const int64_t deadline = ClockMicros() + micros;
  while (ClockMicros() < deadline) Block(WaitKind::kPause, deadline);
}

void Platform::PrintReport(std::string_view report) {
  if (report.empty()) return;
  std::string text(report);
  if (text.back() != '\n') text += '\n';
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n =
        write(STDERR_FILENO, text.data() + done, text.size() - done);
    // An interrupted write is retried and a partial write resumes where it stopped; any other
    // failure, or a zero-byte write, gives up.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void Platform::SetSpeaker(bool on, uint16_t divisor) {
  speaker_on_ = on;
  speaker_divisor_ = divisor;
  // The stored state already matches the values passed when SpeakerChanged runs.
  SpeakerChanged(on, divisor);
}

}  // namespace zq
