/*
 * Starts a program on a 25 by 80 pseudo-terminal in a given directory, gathers all it writes into
 * one buffer, types keys to it and waits for its end. The master side is non-blocking, and poll
 * bounds each wait. ReadSome is the only step that reads: ReadUntil, ReadFor and ReadUntilQuiet
 * loop on it until text appears, time runs out or output goes quiet, and Wait keeps reading while
 * it looks for the exit. The destructor kills and reaps a program that Wait has not seen end.
 */
#include "e2e/pty_game.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

namespace zq::e2e {

PtyProgram::PtyProgram(const std::filesystem::path& dir,
                       const std::vector<std::string>& argv) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  // forkpty returns 0 in the child, which runs the program, and the child's pid in the parent;
  // exit codes 126 and 127 tell a failed chdir from a failed exec.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("cannot start a pseudo-terminal");
  if (pid_ == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A home of its own: no run reaches the player's data directory.
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data-home").c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  // A write that would block then fails with EAGAIN, which Type retries.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProgram::~PtyProgram() {
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtyProgram::Type(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return;  // the program has gone
    }
  }
}

// Returns false only when the terminal is closed or failing; a timeout or an interrupted read
// counts as still open.
bool PtyProgram::ReadSome(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      until - Clock::now());
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(std::max<int64_t>(0, left.count()))) <= 0)
    return true;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) {
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }
  return n < 0 && (errno == EAGAIN || errno == EINTR);
}

std::optional<size_t> PtyProgram::ReadUntil(const std::string& text,
                                            size_t from,
                                            Clock::time_point until) {
  for (;;) {
    const size_t at = output_.find(text, from);
    // The position just past the text, so the next search starts there: "Y/N)?" found at 10 gives
    // 15.
    if (at != std::string::npos) return at + text.size();
    if (Clock::now() >= until || !ReadSome(until)) return std::nullopt;
  }
}

void PtyProgram::ReadFor(Clock::time_point until) {
  while (Clock::now() < until && ReadSome(until)) {
  }
}

void PtyProgram::ReadUntilQuiet(Clock::duration quiet,
                                Clock::time_point until) {
  for (;;) {
    const size_t had = output_.size();
    const auto now = Clock::now();
    if (now >= until) return;
    if (!ReadSome(std::min(until, now + quiet))) return;
    // Ends after a whole quiet period with no new bytes; a read that brought bytes starts the
    // period over.
    if (output_.size() == had && Clock::now() - now >= quiet) return;
  }
}

void PtyProgram::Kill(int signal) { kill(pid_, signal); }

std::optional<int> PtyProgram::Wait(Clock::time_point until) {
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      ended_ = true;
      // 128 + n after signal n, so SIGKILL (9) gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (Clock::now() >= until) return std::nullopt;
    // Keep reading, so the program is never stuck writing to a full
    // terminal.
    ReadFor(std::min(until, Clock::now() + std::chrono::milliseconds(20)));
  }
}

}  // namespace zq::e2e
