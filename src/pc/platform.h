#ifndef ZEMBAQIX_PC_PLATFORM_H_
#define ZEMBAQIX_PC_PLATFORM_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/key_stroke.h"
#include "pc/video_cell.h"

namespace zq {

// The PC's timer runs at 1193182 Hz and the clock tick comes every 65536
// counts: 18.2065 ticks a second, 54925.4 microseconds each.
inline constexpr int64_t kPitHz = 1193182;
inline constexpr int64_t kPitCountsPerTick = 65536;

// A process ended by signal n has exit status kSignalExitBase + n, as a
// shell reports it.
inline constexpr int kSignalExitBase = 128;

// Microseconds at which tick number `tick` begins.
constexpr int64_t TickStartMicros(int64_t tick) {
  return (tick * kPitCountsPerTick * 1000000 + kPitHz - 1) / kPitHz;
}
// The tick number that is running at `micros`.
constexpr int64_t TickAtMicros(int64_t micros) {
  return micros * kPitHz / (kPitCountsPerTick * 1000000);
}

// The virtual PC that every service of the game runs on: one page of text
// video memory with its cursor, a keyboard buffer of PC keystrokes, a clock
// tick, a speaker and a program launcher. The state lives here; a front end
// (terminal or headless) supplies time, input, output and sound.
//
// Rows and columns are 0-based here; the services above translate.
class Platform {
 public:
  Platform();
  virtual ~Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // --- Video memory: page 0, 25 x 80 cells.
  int ColumnCount() const { return kScreenColumns; }
  int ActivePage() const { return 0; }
  // Cell by linear index (row * 80 + column); outside the page reads as
  // {0, 0} and writes are dropped.
  VideoCell CellAt(int index) const;
  void SetCellAt(int index, VideoCell cell);
  void SetCharacterAt(int index, uint8_t character);
  VideoCell Cell(int row, int column) const;
  void SetCell(int row, int column, VideoCell cell);
  const VideoPage& Page() const { return page_; }

  // --- Cursor.
  void SetCursor(int row, int column);
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  void SetCursorVisible(bool visible) { cursor_visible_ = visible; }
  bool CursorVisible() const { return cursor_visible_; }
  // Start and stop scan line of the cursor within the cell (0-13).
  void SetCursorShape(int start, int stop);
  int CursorStart() const { return cursor_start_; }
  int CursorStop() const { return cursor_stop_; }
  // Whether the cursor is an underline (it starts on scan line 6 or
  // lower) rather than a block.
  bool CursorIsUnderline() const {
    return cursor_start_ >= kUnderlineStartLine;
  }

  // Whether the display shows no colours (the answer the game asks of the
  // adapter).
  virtual bool MonochromeDisplay() const = 0;

  // --- Keyboard buffer.
  // True when a keystroke is waiting; takes in pending input first.
  bool KeyWaiting();
  // The oldest waiting keystroke, if any; takes in pending input first.
  std::optional<KeyStroke> TakeKey();
  // Sleeps until a keystroke is in the buffer.
  void WaitForKey();
  // Sleeps until a keystroke is in the buffer or the next tick begins: the
  // pause of a loop that polls the keyboard.
  void WaitForKeyOrTick();
  bool CapsLock() const { return caps_lock_; }
  void SetCapsLock(bool on) { caps_lock_ = on; }
  // Front ends put typed keys here. Under Caps Lock a-z arrive as capitals
  // and A-Z stay capitals: a terminal cannot say whether the player's own
  // Caps Lock or Shift is down, so a capital must never turn small.
  void PushKey(KeyStroke key);

  // --- Clock.
  // Ticks since the platform started.
  uint32_t Ticks();
  int64_t NowMicros() { return ClockMicros(); }
  // The time of day in whole seconds since midnight (seeds the shuffle).
  virtual uint32_t SecondsSinceMidnight() = 0;
  // Sleeps until the tick count changes (the next tick boundary).
  void WaitForNextTick();
  // Sleeps for `micros` microseconds (shorter than a tick, or not on a tick
  // boundary); input keeps coming into the buffer meanwhile.
  void Sleep(int64_t micros);

  // --- Speaker: on or off, sounding at 1193182 / divisor Hz.
  void SetSpeaker(bool on, uint16_t divisor);
  bool SpeakerOn() const { return speaker_on_; }
  uint16_t SpeakerDivisor() const { return speaker_divisor_; }

  // --- Program launcher.
  // Starts `program` (a path, or a name looked up on PATH) with `args`,
  // without a shell; hands the terminal over and waits; then takes the
  // terminal back and repaints. Returns the exit status, or -1 when the
  // program could not be started.
  virtual int RunProgram(const std::string& program,
                         const std::vector<std::string>& args) = 0;

  // --- The end.
  // Gives the display back as the front end found it, then prints `report`
  // (when not empty) on standard error. Later calls do nothing.
  virtual void Shutdown(std::string_view report) = 0;

  // --- Watching the waits, for a test that looks at (or types at) the
  // moments a run hides from its caller.
  enum class WaitKind {
    kKey,        // until a key arrives; no deadline
    kKeyOrTick,  // until a key arrives or the deadline
    kTime,       // until the deadline; keys go on being taken in
    kPause,      // as kTime, for a pause of the program (Sleep): the output
                 // may wait for the next frame (see FramePacer)
  };
  // Runs whenever the program is about to sleep, with what it waits for,
  // before the front end looks for input or lets time pass.
  using WaitObserver = std::function<void(WaitKind kind)>;
  void SetWaitObserver(WaitObserver observer) {
    wait_observer_ = std::move(observer);
  }

 protected:
  // Tells the wait observer, if there is one, that the program is about to
  // sleep; true when there is one.
  bool NoteWait(WaitKind kind) {
    if (!wait_observer_) return false;
    wait_observer_(kind);
    return true;
  }
  // The front end's clock in microseconds since start (standing still while
  // the game cannot be seen).
  virtual int64_t ClockMicros() = 0;
  // Brings the output up to date, then sleeps until input arrives (pushed
  // with PushKey) or the deadline passes, as `kind` says.
  virtual void Block(WaitKind kind, int64_t deadline_micros) = 0;
  // Brings the output up to date and takes in pending input, without
  // sleeping.
  virtual void Poll() = 0;
  // Tells the front end that the speaker changed.
  virtual void SpeakerChanged(bool on, uint16_t divisor) = 0;
  // Writes `report` (when not empty) on standard error as whole lines.
  static void PrintReport(std::string_view report);

 private:
  VideoPage page_{};
  int cursor_row_ = 0;
  int cursor_column_ = 0;
  bool cursor_visible_ = true;
  int cursor_start_ = 6;
  int cursor_stop_ = 7;
  std::deque<KeyStroke> keys_;
  bool caps_lock_ = false;
  static constexpr int kUnderlineStartLine = 6;
  bool speaker_on_ = false;
  uint16_t speaker_divisor_ = 0;
  WaitObserver wait_observer_;
};

}  // namespace zq

#endif  // ZEMBAQIX_PC_PLATFORM_H_
