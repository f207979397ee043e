/*
 * Runs a function in a forked child whose controlling terminal is a fresh pseudo-terminal, and
 * lets the parent drive it like a player's terminal. `Type` writes keyboard bytes to the master
 * side. The collecting methods read the child's output into `output_` through the shared
 * `CollectOnce` step, with deadlines on the monotonic clock. `WaitExit` reaps the child, drains
 * remaining output and reads the separate report pipe. The parent keeps its own slave descriptor
 * so the terminal's modes can still be read after the child ends.
 */
#include "testing/pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace zq {

namespace {

int64_t NowMillis() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The monotonic clock keeps deadlines unaffected by changes to the wall clock.
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

void SetSize(int fd, int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // A size set on the master is what the child reads from its terminal.
  ioctl(fd, TIOCSWINSZ, &size);
}

// In the child: makes the terminal `slave_name` its controlling terminal
// and its standard streams.
void TakeTerminal(const char* slave_name) {
  // `setsid` leaves the child in a new session without a controlling terminal, which `TIOCSCTTY`
  // needs before it can adopt the slave.
  setsid();
  const int slave = open(slave_name, O_RDWR);
  // `_exit` leaves at once, without running exit handlers or flushing stdio buffers inherited from
  // the parent.
  if (slave < 0) _exit(127);
  ioctl(slave, TIOCSCTTY, 0);
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  dup2(slave, STDERR_FILENO);
  // The original descriptor is closed only if it is not one of the three standard streams just
  // filled.
  if (slave > STDERR_FILENO) close(slave);
}

}  // namespace

PtyProcess::PtyProcess(const std::function<int(int report_fd)>& body, int rows,
                       int columns, const std::string& term,
                       const std::function<void()>& prepare) {
  // `O_NOCTTY` keeps the parent from gaining the terminal as its controlling terminal.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    throw std::runtime_error("cannot open a pseudo-terminal");
  }
  char slave_name[128];
  if (ptsname_r(master_, slave_name, sizeof slave_name) != 0) {
    throw std::runtime_error("cannot name the pseudo-terminal");
  }
  SetSize(master_, rows, columns);
  // A failure here is not fatal: `slave_` stays -1, and the later uses check for that.
  slave_ = open(slave_name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot make the report pipe");
  }
  // Flushes stdio buffers before forking so pending output is not written twice, once by each
  // process.
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("cannot start the child");
  if (pid_ == 0) {
    // No exec follows, so `O_CLOEXEC` does not apply; the child closes the parent's descriptors
    // itself.
    close(report[0]);
    close(master_);
    if (slave_ >= 0) close(slave_);
    TakeTerminal(slave_name);
    setenv("TERM", term.c_str(), 1);
    if (prepare) prepare();
    const int status = body(report[1]);
    std::fflush(nullptr);
    _exit(status);
  }
  // The parent closes its write end so that reading the report sees end-of-file once the child's
  // end is closed.
  close(report[1]);
  report_read_ = report[0];
}

PtyProcess::~PtyProcess() {
  if (pid_ > 0 && !reaped_) {
    // Kills before waiting so that `waitpid` cannot block on a child that runs forever.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  if (report_read_ >= 0) close(report_read_);
}

void PtyProcess::Type(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // Any error other than `EINTR`, or a zero-byte write, drops the rest of the bytes.
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void PtyProcess::CollectOnce(int millis) {
  pollfd fd{master_, POLLIN, 0};
  // A timeout or a poll error returns without reading.
  if (poll(&fd, 1, millis) <= 0) return;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) {
    output_.append(buffer, static_cast<size_t>(n));
  } else if (n < 0 && errno == EIO) {
    // Nobody holds the terminal any more; do not spin on it.
    struct timespec pause {
      0, 1000000
    };
    nanosleep(&pause, nullptr);
  }
}

void PtyProcess::CollectFor(int millis) {
  const int64_t end = NowMillis() + millis;
  for (int64_t now = NowMillis(); now < end; now = NowMillis()) {
    // The remaining time is recomputed on every pass; a `millis` of zero or less collects nothing.
    CollectOnce(static_cast<int>(end - now));
  }
}

bool PtyProcess::CollectUntil(std::string_view text, int millis) {
  return CollectUntil(text, 0, millis).has_value();
}

std::optional<size_t> PtyProcess::CollectUntil(std::string_view text,
                                               size_t from, int millis) {
  const int64_t end = NowMillis() + millis;
  for (int64_t now = NowMillis();; now = NowMillis()) {
    // Searches what is already collected before reading more, e.g. output "ab>OK" and text "OK"
    // from 0 give 3, returned as 5.
    const size_t at = output_.find(text, from);
    if (at != std::string::npos) return at + text.size();
    // The search comes before the deadline check, so even zero milliseconds gets one search.
    if (now >= end) return std::nullopt;
    CollectOnce(static_cast<int>(end - now));
  }
}

std::optional<int> PtyProcess::WaitExit(int millis) {
  const int64_t end = NowMillis() + millis;
  for (;;) {
    int status = 0;
    if (!reaped_ && waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      // Two non-blocking reads pick up output still buffered in the terminal, each taking at most
      // 4096 bytes.
      CollectOnce(0);
      CollectOnce(0);
      ReadReport();
      return status;
    }
    const int64_t now = NowMillis();
    // Once reaped, later calls return nothing; polling in slices of at most 10 ms lets an exit be
    // noticed soon.
    if (reaped_ || now >= end) return std::nullopt;
    CollectOnce(static_cast<int>(std::min<int64_t>(end - now, 10)));
  }
}

void PtyProcess::ReadReport() {
  char buffer[4096];
  ssize_t n;
  // Reads until end-of-file or an error; this is called only after the child has been reaped.
  while ((n = read(report_read_, buffer, sizeof buffer)) > 0) {
    report_.append(buffer, static_cast<size_t>(n));
  }
}

void PtyProcess::Resize(int rows, int columns) {
  SetSize(master_, rows, columns);
}

termios PtyProcess::Modes() const {
  termios modes{};
  // Uses the slave when it is open, otherwise the master.
  tcgetattr(slave_ >= 0 ? slave_ : master_, &modes);
  return modes;
}

}  // namespace zq
