#ifndef ZEMBAQIX_TERMINAL_TERMINAL_H_
#define ZEMBAQIX_TERMINAL_TERMINAL_H_

#include <termios.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/frame_pacer.h"
#include "pc/platform.h"
#include "pc/speaker_device.h"
#include "terminal/capabilities.h"
#include "terminal/key_decoder.h"
#include "terminal/layout.h"
#include "terminal/painter.h"
#include "terminal/pausable_clock.h"
#include "terminal/style.h"

struct screen;  // the curses screen

namespace zq {

// The front end that plays on the terminal of standard input and output:
// the page drawn with ncursesw in its colours (centred in a larger
// terminal; a message asks for more room in a smaller one, while the
// game's clock stands still), keys decoded from the raw bytes the terminal
// sends, a monotonic clock, the speaker through a SpeakerDevice, and a
// launcher that lends the terminal to another program.
//
// Output reaches the terminal whenever the program waits or polls, and
// only cells that changed are sent. However the program ends (normally, by
// an error, a termination signal or a crash), the terminal gets back the
// modes it had, a visible cursor, and the program's last page on its
// normal screen. Ctrl+C and Ctrl+\ are the interrupt and quit signals;
// Ctrl+Z gives the terminal back and stops the program until the shell
// continues it (the clock stands still meanwhile), and then the whole page
// is drawn again. Only one can be active at a time.
class TerminalPlatform : public Platform {
 public:
  // Takes over the terminal. `speaker` (may be null: silence) must outlive
  // the platform. Throws std::runtime_error when standard input and output
  // are not a terminal that curses can drive with cursor addressing.
  static std::unique_ptr<TerminalPlatform> Start(SpeakerDevice* speaker);
  // Why Start would refuse at once (standard input or output not a
  // terminal, TERM unset), asked before anything is done; "" when it would
  // go on to the terminal itself.
  static std::string CannotStart();
  ~TerminalPlatform() override;

  // Gives the terminal back as it was found, leaves the last page on its
  // normal screen, and then prints `report` (when not empty) on standard
  // error. Later calls do nothing.
  void Shutdown(std::string_view report) override;

  // No colours on this terminal, or the user asked for none (NO_COLOR).
  bool MonochromeDisplay() const override {
    return depth_ == ColourDepth::kNone;
  }
  int RunProgram(const std::string& program,
                 const std::vector<std::string>& args) override;
  uint32_t SecondsSinceMidnight() override;
  // How many times changed cells have gone out to the terminal.
  int64_t ScreenUpdates() const { return pacer_.Count(); }

 protected:
  int64_t ClockMicros() override;
  void Block(WaitKind kind, int64_t deadline_micros) override;
  void Poll() override;
  void SpeakerChanged(bool on, uint16_t divisor) override;

 private:
  // The cursor as last shown.
  struct CursorView {
    int row = 0;
    int column = 0;
    bool visible = false;
    bool underline = false;
    bool operator==(const CursorView&) const = default;
  };

  explicit TerminalPlatform(SpeakerDevice* speaker);
  void Open();
  void AllowEightBitInput();
  // Asks a terminal smaller than the page to grow to hold it, and gives it
  // a moment to do so.
  void AskToHoldThePage();
  void ChooseColours();
  // Makes what the output needs from the terminal's strings.
  void PrepareOutput();
  // Tells the crash handlers what undoes this program's terminal settings.
  void ArmEmergencyRestore();
  int64_t RawMicros() const;
  void ServiceEvents();
  // Gives the terminal back, stops the process (Ctrl+Z) and, once it is
  // continued, takes the terminal again and redraws everything.
  void Suspend();
  void Relayout();
  void Flush();
  void SendPendingOutput();
  // Gives the terminal its usual settings and curses' shell mode.
  void HandOver();
  void DrawTooSmall();
  // Appends what shows the cursor as the page has it.
  void PlaceCursor(std::string& out);
  bool TakeInput(std::optional<int64_t> timeout_micros);
  // Passes a speaker change on with its time.
  void SendSpeaker(bool on, uint16_t divisor);
  bool Deliver(const std::vector<KeyStroke>& keys);
  [[noreturn]] void EndBySignal(int signal);

  SpeakerDevice* speaker_;
  SpeakerStamps stamps_;
  screen* screen_ = nullptr;
  bool open_ = false;
  ColourDepth depth_ = ColourDepth::kNone;
  KeyDecoder decoder_;
  PausableClock clock_;
  FramePacer pacer_;
  int64_t start_raw_micros_ = 0;
  termios shell_modes_{};
  int saved_stderr_ = -1;

  int rows_ = 0;
  int columns_ = 0;
  std::optional<TerminalCell> origin_;  // nothing while too small
  VideoPage drawn_{};
  bool drawn_valid_ = false;
  bool message_drawn_ = false;
  std::optional<CursorView> drawn_cursor_;
  std::optional<TerminalPainter> painter_;

  // The terminal's strings, read once, and the cursor shapes made from
  // them (empty when the terminal has none).
  TerminalStrings strings_;
  std::string underline_cursor_;
  std::string block_cursor_;
  bool shape_sent_ = false;
  // What starts and ends this program's use of the terminal beyond curses.
  std::string terminal_setup_;
  std::string terminal_restore_;
  // Control sequences to send after curses' next update.
  std::string pending_output_;
};

}  // namespace zq

#endif  // ZEMBAQIX_TERMINAL_TERMINAL_H_
