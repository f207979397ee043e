#include "terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "pc/cp437.h"
#include "pc/local_time.h"
#include "pc/quiet_stderr.h"
#include "terminal/capabilities.h"
#include "terminal/farewell.h"
#include "terminal/launch.h"
#include "terminal/signals.h"

// Last: curses defines macros with common names.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace zq {

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kNanosPerMicro = 1000;
// DECSCUSR shapes: steady underline and steady block.
constexpr int kUnderlineShape = 4;
constexpr int kBlockShape = 2;
constexpr size_t kReadChunk = 256;
// xterm sends Alt+letter as the letter with its high bit set unless told
// to send an ESC prefix: in UTF-8 that looks like an accented letter. The
// setting is saved first and restored at the end.
constexpr char kAltSendsEscape[] = "\x1b[?1036s\x1b[?1036h";
constexpr char kAltSettingBack[] = "\x1b[?1036r";
// How long a terminal asked to grow to the page's size has to do it, and
// how often its size is looked at meanwhile.
constexpr int64_t kGrowWaitMicros = 500000;
constexpr int64_t kGrowStepMicros = 20000;

// The terminal's size in rows and columns, or nothing when it says none.
std::optional<std::pair<int, int>> TerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 ||
      size.ws_col == 0) {
    return std::nullopt;
  }
  return std::pair<int, int>{size.ws_row, size.ws_col};
}

// Whether a terminal of `size` holds the page.
bool HoldsPage(const std::pair<int, int>& size) {
  return size.first >= kScreenRows && size.second >= kScreenColumns;
}

// The one active front end, for the exit hook.
TerminalPlatform* g_active = nullptr;

// Shuts the active front end down when the program calls exit() without
// doing so itself.
void ShutdownAtExit() {
  if (g_active) g_active->Shutdown("");
}

int64_t MonotonicMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * kMicrosPerSecond + now.tv_nsec / kNanosPerMicro;
}

// Reads and draws UTF-8 whatever the environment's locale says: with a
// locale that is not UTF-8 the glyphs would turn into question marks.
void UseUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, name) != nullptr) return;
  }
}

// A terminfo string capability, or "" when the terminal lacks it.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
    return "";
  }
  return value;
}

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

std::unique_ptr<TerminalPlatform> TerminalPlatform::Start(
    SpeakerDevice* speaker) {
  if (g_active) throw std::runtime_error("the terminal is already in use");
  std::unique_ptr<TerminalPlatform> platform(new TerminalPlatform(speaker));
  platform->Open();
  return platform;
}

TerminalPlatform::TerminalPlatform(SpeakerDevice* speaker)
    : speaker_(speaker), start_raw_micros_(MonotonicMicros()) {}

TerminalPlatform::~TerminalPlatform() { Shutdown(""); }

std::string TerminalPlatform::CannotStart() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    return "standard input and output must be a terminal to play";
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0')
    return "TERM is not set: the terminal type is unknown";
  return "";
}

void TerminalPlatform::Open() {
  if (const std::string reason = CannotStart(); !reason.empty())
    throw std::runtime_error(reason);
  const char* term = std::getenv("TERM");
  UseUtf8Characters();
  if (tcgetattr(STDIN_FILENO, &shell_modes_) != 0) {
    throw std::runtime_error("cannot read the terminal's modes");
  }
  if (!terminal_signals::Install()) {
    throw std::runtime_error("cannot install the signal handlers");
  }
  // Libraries must not write onto the game's screen: standard error goes
  // to /dev/null until the terminal is given back.
  std::unique_lock stderr_lock(StderrRedirectionMutex());
  saved_stderr_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd >= 0) {
    dup2(null_fd, STDERR_FILENO);
    close(null_fd);
  }
  use_tioctl(TRUE);
  screen_ = newterm(nullptr, stdout, stdin);
  const bool known = screen_ != nullptr;
  if (known) set_term(screen_);
  // Without cursor addressing (TERM=dumb, a printing terminal) every cell
  // would land on one line: refused, before anything reaches the terminal.
  if (known) strings_ = ReadTerminalStrings(Capability);
  if (!known || strings_.cursor_address.empty()) {
    if (known) {
      delscreen(screen_);
      screen_ = nullptr;
      tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes_);
    }
    if (saved_stderr_ >= 0) {
      dup2(saved_stderr_, STDERR_FILENO);
      close(saved_stderr_);
      saved_stderr_ = -1;
    }
    stderr_lock.unlock();
    terminal_signals::Uninstall();
    throw std::runtime_error(std::string("cannot drive a terminal of type \"") +
                             term + "\"" +
                             (known ? ": it cannot move the cursor" : ""));
  }
  open_ = true;
  g_active = this;
  static const bool hooked = std::atexit(ShutdownAtExit) == 0;
  (void)hooked;

  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  AllowEightBitInput();
  typeahead(-1);
  scrollok(stdscr, FALSE);
  ChooseColours();
  if (std::string_view(term).starts_with("xterm")) {
    terminal_setup_ = kAltSendsEscape;
    terminal_restore_ = kAltSettingBack;
  }
  PrepareOutput();
  decoder_ = KeyDecoder(FunctionKeyStyleFor(term));
  pending_output_ = terminal_setup_;
  AskToHoldThePage();
  Relayout();
}

void TerminalPlatform::AskToHoldThePage() {
  const std::optional<std::pair<int, int>> size = TerminalSize();
  if (!size || HoldsPage(*size)) return;
  // The window-size control sequence (CSI 8 ; rows ; columns t), which
  // xterm, GNOME Terminal, xfce4-terminal and others honour and the rest
  // ignore: a new terminal window is often 80 x 24, one row short.
  const std::string request =
      "\x1b[8;" + std::to_string(std::max(size->first, kScreenRows)) + ";" +
      std::to_string(std::max(size->second, kScreenColumns)) + "t";
  WriteAll(STDOUT_FILENO, request);
  // A moment for the terminal to grow before the game says it is too small.
  for (int64_t waited = 0; waited < kGrowWaitMicros;
       waited += kGrowStepMicros) {
    const std::optional<std::pair<int, int>> now = TerminalSize();
    if (now && HoldsPage(*now)) return;
    const timespec step{0, kGrowStepMicros * kNanosPerMicro};
    nanosleep(&step, nullptr);
  }
}

void TerminalPlatform::AllowEightBitInput() {
  // UTF-8 needs all eight bits of every byte (curses' meta() would also
  // switch xterm to sending Alt as the high bit).
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_cflag = (modes.c_cflag & ~CSIZE) | CS8;
  modes.c_iflag &= ~ISTRIP;
  // Ctrl+C, Ctrl+\ and Ctrl+Z keep their meaning (interrupt, quit,
  // suspend) instead of arriving as keys.
  modes.c_lflag |= ISIG;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  def_prog_mode();
}

void TerminalPlatform::ChooseColours() {
  const char* no_colour = std::getenv("NO_COLOR");
  if ((no_colour != nullptr && *no_colour != '\0') || !has_colors() ||
      start_color() != OK) {
    depth_ = ColourDepth::kNone;
    return;
  }
  // The margins around the page and the message keep the terminal's own
  // colours; the page's cells set theirs with SGR sequences.
  use_default_colors();
  depth_ = COLORS >= 16 ? ColourDepth::kSixteen : ColourDepth::kEight;
}

void TerminalPlatform::PrepareOutput() {
  if (!strings_.set_cursor_shape.empty()) {
    underline_cursor_ =
        tiparm(strings_.set_cursor_shape.c_str(), kUnderlineShape);
    block_cursor_ = tiparm(strings_.set_cursor_shape.c_str(), kBlockShape);
  }
  CursorMoves moves;
  moves.to = [address = strings_.cursor_address](int row, int column) {
    return std::string(tiparm(address.c_str(), row, column));
  };
  if (!strings_.cursor_right.empty()) {
    moves.right = [right = strings_.cursor_right](int count) {
      return std::string(tiparm(right.c_str(), count));
    };
  }
  painter_.emplace(depth_, std::move(moves));
  ArmEmergencyRestore();
}

void TerminalPlatform::ArmEmergencyRestore() {
  // What a crash writes: plain attributes, the usual cursor, the normal
  // screen, the terminal's own settings and a fresh line.
  const std::string output = strings_.plain_text +
                             (shape_sent_ ? strings_.reset_cursor_shape : "") +
                             strings_.normal_cursor + strings_.leave_alternate +
                             terminal_restore_ + "\r\n";
  terminal_signals::SetEmergencyRestore(STDOUT_FILENO, shell_modes_, output,
                                        saved_stderr_);
}

void TerminalPlatform::Shutdown(std::string_view report) {
  if (!open_) return;
  open_ = false;
  SendSpeaker(false, SpeakerDivisor());
  HandOver();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &shell_modes_);
  std::string farewell =
      strings_.leave_alternate.empty() ? strings_.clear_screen : "";
  farewell +=
      FarewellText(Page(), CursorRow(), CursorColumn(), depth_, columns_);
  WriteAll(STDOUT_FILENO, farewell);
  delscreen(screen_);
  screen_ = nullptr;
  std::lock_guard stderr_lock(StderrRedirectionMutex());
  if (saved_stderr_ >= 0) {
    dup2(saved_stderr_, STDERR_FILENO);
    close(saved_stderr_);
    saved_stderr_ = -1;
  }
  terminal_signals::Uninstall();
  g_active = nullptr;
  PrintReport(report);
}

void TerminalPlatform::EndBySignal(int signal) {
  Shutdown("");
  terminal_signals::Reraise(signal);
}

int64_t TerminalPlatform::RawMicros() const {
  return MonotonicMicros() - start_raw_micros_;
}

int64_t TerminalPlatform::ClockMicros() { return clock_.Now(RawMicros()); }

uint32_t TerminalPlatform::SecondsSinceMidnight() {
  return LocalSecondsSinceMidnight();
}

void TerminalPlatform::SpeakerChanged(bool on, uint16_t divisor) {
  // A resize pause keeps the speaker quiet; it sounds again afterwards.
  if (!clock_.Paused()) SendSpeaker(on, divisor);
}

void TerminalPlatform::SendSpeaker(bool on, uint16_t divisor) {
  if (speaker_) speaker_->Set(on, divisor, stamps_.Stamp(SteadyMicros()));
}

void TerminalPlatform::ServiceEvents() {
  // Drain first: a signal that comes later writes the pipe again.
  terminal_signals::DrainWake();
  if (const int signal = terminal_signals::TakePendingTermination()) {
    EndBySignal(signal);
  }
  if (terminal_signals::TakeSuspend()) Suspend();
  if (terminal_signals::TakeResize()) Relayout();
}

void TerminalPlatform::Suspend() {
  // The game's clock and the speaker stand still while it is stopped.
  const bool was_paused = clock_.Paused();
  clock_.Pause(RawMicros());
  SendSpeaker(false, SpeakerDivisor());
  def_prog_mode();
  HandOver();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &shell_modes_);
  terminal_signals::StopThisProcess();
  // Continued: the terminal is taken back and the whole page drawn anew.
  reset_prog_mode();
  pending_output_ = terminal_setup_;
  if (!was_paused) clock_.Resume(RawMicros());
  Relayout();
  if (!clock_.Paused()) SendSpeaker(SpeakerOn(), SpeakerDivisor());
}

void TerminalPlatform::Relayout() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
      size.ws_col > 0) {
    if (size.ws_row != LINES || size.ws_col != COLS) {
      resizeterm(size.ws_row, size.ws_col);
    }
  }
  rows_ = LINES;
  columns_ = COLS;
  const bool was_hidden = !origin_.has_value();
  origin_ = PageOrigin(rows_, columns_);
  if (!origin_ && !clock_.Paused()) {
    clock_.Pause(RawMicros());
    SendSpeaker(false, SpeakerDivisor());
  } else if (origin_ && was_hidden && clock_.Paused()) {
    clock_.Resume(RawMicros());
    SendSpeaker(SpeakerOn(), SpeakerDivisor());
  }
  // Curses clears the screen (and enters the alternate screen again after
  // another program had the terminal) in plain attributes.
  WriteAll(STDOUT_FILENO, strings_.plain_text);
  erase();
  clearok(stdscr, TRUE);
  refresh();
  if (painter_) painter_->Forget();
  drawn_valid_ = false;
  message_drawn_ = false;
  drawn_cursor_.reset();
}

void TerminalPlatform::Flush() {
  if (!open_) return;
  if (!origin_) {
    if (!message_drawn_) DrawTooSmall();
    SendPendingOutput();
    return;
  }
  std::string out;
  const bool changed = painter_->Paint(Page(), *origin_, columns_, out);
  drawn_ = Page();
  drawn_valid_ = true;
  PlaceCursor(out);
  out += pending_output_;
  pending_output_.clear();
  WriteAll(STDOUT_FILENO, out);
  if (changed) pacer_.Sent(RawMicros());
}

void TerminalPlatform::SendPendingOutput() {
  // Curses has written its own output by now.
  if (pending_output_.empty()) return;
  WriteAll(STDOUT_FILENO, pending_output_);
  pending_output_.clear();
}

void TerminalPlatform::HandOver() {
  std::string restore = strings_.plain_text + strings_.normal_cursor;
  restore += terminal_restore_;
  if (shape_sent_) restore += strings_.reset_cursor_shape;
  shape_sent_ = false;
  ArmEmergencyRestore();
  WriteAll(STDOUT_FILENO, restore);
  if (painter_) painter_->Forget();
  drawn_cursor_.reset();
  curs_set(1);
  endwin();
}

void TerminalPlatform::PlaceCursor(std::string& out) {
  const CursorView want{CursorRow(), CursorColumn(), CursorVisible(),
                        CursorIsUnderline()};
  const bool changed = drawn_cursor_ != want;
  if (want.visible) {
    if (changed && !underline_cursor_.empty()) {
      out += want.underline ? underline_cursor_ : block_cursor_;
      if (!shape_sent_) {
        shape_sent_ = true;
        ArmEmergencyRestore();
      }
      out += strings_.normal_cursor;
    } else if (changed) {
      out += want.underline ? strings_.normal_cursor
                            : strings_.very_visible_cursor;
    }
    painter_->MoveCursor(
        {origin_->row + want.row, origin_->column + want.column}, out);
  } else if (changed) {
    out += strings_.hidden_cursor;
  }
  drawn_cursor_ = want;
}

void TerminalPlatform::DrawTooSmall() {
  WriteAll(STDOUT_FILENO, strings_.plain_text);
  curs_set(0);
  erase();
  const std::vector<std::string> lines = TooSmallMessage(rows_, columns_);
  const int count = static_cast<int>(lines.size());
  const int top = std::max(0, (rows_ - count) / 2);
  for (int i = 0; i < count && top + i < rows_; ++i) {
    const int width = static_cast<int>(lines[i].size());
    mvaddnstr(top + i, std::max(0, (columns_ - width) / 2), lines[i].c_str(),
              columns_);
  }
  refresh();
  if (painter_) painter_->Forget();
  message_drawn_ = true;
}

bool TerminalPlatform::Deliver(const std::vector<KeyStroke>& keys) {
  // Keys typed while the page cannot be seen are not the player's answers.
  if (!origin_) return false;
  for (const KeyStroke& key : keys) PushKey(key);
  return !keys.empty();
}

bool TerminalPlatform::TakeInput(std::optional<int64_t> timeout_micros) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0},
                   {terminal_signals::WakeFd(), POLLIN, 0}};
  timespec timeout{};
  if (timeout_micros) {
    timeout.tv_sec = *timeout_micros / kMicrosPerSecond;
    timeout.tv_nsec = (*timeout_micros % kMicrosPerSecond) * kNanosPerMicro;
  }
  const int ready = ppoll(fds, 2, timeout_micros ? &timeout : nullptr, nullptr);
  std::string bytes;
  if (ready > 0 && fds[0].revents != 0) {
    char buffer[kReadChunk];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
      bytes.assign(buffer, static_cast<size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal has gone away: end as a hangup does.
      EndBySignal(SIGHUP);
    }
  }
  return Deliver(decoder_.Feed(bytes, RawMicros()));
}

void TerminalPlatform::Block(WaitKind kind, int64_t deadline_micros) {
  if (!open_) throw std::logic_error("the terminal has been given back");
  // The observer may type: a key it typed ends a wait for a key at once.
  if (NoteWait(kind) &&
      (kind == WaitKind::kKey || kind == WaitKind::kKeyOrTick) &&
      KeyWaiting()) {
    stamps_.WaitCutShort();
    return;
  }
  const bool pausing = kind == WaitKind::kPause;
  for (;;) {
    ServiceEvents();
    bool held_back = false;
    if (pacer_.Due(RawMicros(), pausing)) {
      Flush();
    } else {
      held_back = drawn_valid_ && Page() != drawn_;
    }
    std::optional<int64_t> timeout;
    if (origin_ && kind != WaitKind::kKey) {
      timeout = std::max<int64_t>(0, deadline_micros - ClockMicros());
    }
    if (held_back && timeout) {
      // The screen goes out at the next frame even if the pause lasts.
      timeout = std::min(*timeout,
                         std::max<int64_t>(0, pacer_.NextDue() - RawMicros()));
    }
    if (const auto pending = decoder_.PendingDeadline()) {
      const int64_t until = std::max<int64_t>(0, *pending - RawMicros());
      timeout = timeout ? std::min(*timeout, until) : until;
    }
    const bool got_key = TakeInput(timeout);
    if (!origin_) continue;  // the clock stands still; so does the program
    if (got_key && (kind == WaitKind::kKey || kind == WaitKind::kKeyOrTick)) {
      stamps_.WaitCutShort();
      return;
    }
    if (kind == WaitKind::kKey) continue;
    const int64_t late_micros = ClockMicros() - deadline_micros;
    if (late_micros >= 0) {
      stamps_.WaitEnded(SteadyMicros() - late_micros);
      return;
    }
  }
}

void TerminalPlatform::Poll() {
  if (!open_) return;
  ServiceEvents();
  Flush();
  TakeInput(0);
}

int TerminalPlatform::RunProgram(const std::string& program,
                                 const std::vector<std::string>& args) {
  if (!open_) return RunAndWait(program, args, -1);
  Flush();
  def_prog_mode();
  HandOver();
  const int status = RunAndWait(program, args, saved_stderr_);
  reset_prog_mode();
  pending_output_ = terminal_setup_;
  // The program may have changed anything: size, modes, cursor, screen.
  Relayout();
  Flush();
  return status;
}

}  // namespace zq
