#ifndef ZEMBAQIX_TESTING_HEADLESS_H_
#define ZEMBAQIX_TESTING_HEADLESS_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pc/frame_pacer.h"
#include "pc/platform.h"

namespace zq {

// Thrown when the program waits for a key that the script will never give
// (or runs away in time); the message holds a dump of the screen.
class HeadlessStall : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The front end for tests: virtual time that jumps ahead on every wait,
// keystrokes from a script, a recording of the speaker and of the programs
// started, and snapshots of the screen.
class HeadlessPlatform : public Platform {
 public:
  struct SpeakerEvent {
    int64_t micros;
    uint32_t tick;
    bool on;
    uint16_t divisor;
  };
  struct LaunchCall {
    std::string program;
    std::vector<std::string> args;
  };

  explicit HeadlessPlatform(bool monochrome = false);

  bool MonochromeDisplay() const override { return monochrome_; }
  void SetMonochrome(bool monochrome) { monochrome_ = monochrome; }

  // --- The script.
  // `key` arrives in the buffer when tick `tick` begins.
  void TypeAtTick(uint32_t tick, KeyStroke key);
  // `key` arrives when the program next waits for a key (a key read or a
  // pause of a polling loop); one key per such wait, in order.
  void TypeWhenAsked(KeyStroke key);
  // Each byte of `text` as an ordinary key, one per wait for a key.
  void TypeWhenAsked(std::string_view text);
  // How many scripted keys have not been delivered yet.
  size_t KeysLeft() const { return timed_.size() + when_asked_.size(); }

  // --- What happened.
  // Row `row` (1-based, as the game's layout counts) as UTF-8 glyphs.
  std::string RowText(int row) const;
  // `length` cells from (row, column), 1-based, as UTF-8 glyphs.
  std::string ScreenText(int row, int column, int length) const;
  // The attribute of cell (row, column), 1-based.
  uint8_t AttributeAt(int row, int column) const;
  // All 25 rows as UTF-8 text lines.
  std::vector<std::string> TextLines() const;
  // The screen as text plus an attribute map, for failure messages.
  std::string Dump() const;
  const std::vector<SpeakerEvent>& SpeakerLog() const { return speaker_log_; }
  void ClearSpeakerLog() { speaker_log_.clear(); }
  const std::vector<LaunchCall>& Launches() const { return launches_; }
  // How many screen updates a terminal would have sent: one at each wait
  // or poll that finds the screen changed, paced as the terminal paces
  // them during short pauses.
  int64_t ScreenUpdates() const { return pacer_.Count(); }

  // --- The launcher's behaviour: what the started program "does" (runs
  // inside RunProgram) and what RunProgram answers.
  void SetLaunchResult(int status) { launch_result_ = status; }
  void SetLaunchAction(std::function<void()> action) {
    launch_action_ = std::move(action);
  }

  // The time of day the platform reports: a fixed start plus virtual time.
  uint32_t SecondsSinceMidnight() override {
    return (day_start_seconds_ + now_micros_ / 1000000) % 86400;
  }
  void SetTimeOfDay(uint32_t seconds) { day_start_seconds_ = seconds; }

  // --- Beside the wait observer (SetWaitObserver, which runs at every
  // wait before a scripted key comes or time moves on): `on_speaker` runs
  // at every change of the speaker, once it is logged.
  std::function<void(bool on, uint16_t divisor)> on_speaker;

  // How much virtual time a run may take before it counts as a runaway
  // (24 hours unless set; long runs set more).
  void SetRunawayLimit(int64_t micros) { runaway_micros_ = micros; }

  // Moves virtual time on by `micros` (for tests of elapsed time).
  void Advance(int64_t micros);

  int RunProgram(const std::string& program,
                 const std::vector<std::string>& args) override;

  // There is no display to give back: the report is kept for the test.
  void Shutdown(std::string_view report) override { shutdown_report_ = report; }
  const std::string& ShutdownReport() const { return shutdown_report_; }

 protected:
  int64_t ClockMicros() override { return now_micros_; }
  void Block(WaitKind kind, int64_t deadline_micros) override;
  void Poll() override {
    NoteUpdate(false);
    DeliverDueKeys();
  }
  void SpeakerChanged(bool on, uint16_t divisor) override;

 private:
  struct TimedKey {
    int64_t micros;
    KeyStroke key;
  };
  void DeliverDueKeys();
  void NoteUpdate(bool pausing);
  void MoveTo(int64_t micros);

  bool monochrome_;
  int64_t now_micros_ = 0;
  uint32_t day_start_seconds_ = 12 * 3600;
  int64_t runaway_micros_ = int64_t{24} * 3600 * 1000000;
  std::deque<TimedKey> timed_;  // kept in time order
  std::deque<KeyStroke> when_asked_;
  std::vector<SpeakerEvent> speaker_log_;
  std::vector<LaunchCall> launches_;
  int launch_result_ = 0;
  std::function<void()> launch_action_;
  FramePacer pacer_;
  VideoPage updated_page_{};
  std::string shutdown_report_;
};

}  // namespace zq

#endif  // ZEMBAQIX_TESTING_HEADLESS_H_
