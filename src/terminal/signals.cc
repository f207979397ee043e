/*
 * Installs process-wide signal handlers for a full-screen terminal program. Each handler sets a
 * flag and writes a byte to a non-blocking self-pipe, so a loop polling WakeFd wakes and collects
 * signals through the Take functions. A second termination signal, or any crash signal, first
 * writes a saved reset sequence and the saved termios modes to the terminal, then lets the signal
 * take its default action. SetEmergencyRestore supplies what that restore writes, and Uninstall
 * puts back the replaced actions in reverse order. BeginChildWait and EndChildWait bracket the
 * wait for a child program.
 */
#include "terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pc/platform.h"

namespace zq::terminal_signals {

namespace {

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT};
// Enough for the few control sequences that reset a terminal.
constexpr size_t kEmergencyOutputMax = 256;
// Exit status of a process that a signal should have ended.

volatile sig_atomic_t g_pending_termination = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_suspend = 0;
volatile sig_atomic_t g_restored = 0;
int g_wake_read = -1;
int g_wake_write = -1;

// The bytes are copied in advance because a handler can only use memory that already exists.
char g_emergency_output[kEmergencyOutputMax];
size_t g_emergency_length = 0;
int g_terminal_fd = -1;
int g_stderr_fd = -1;
termios g_modes{};
bool g_have_modes = false;

struct SavedAction {
  int signal;
  struct sigaction action;
};
// Holds the actions Catch replaced, in install order; Uninstall walks it backwards.
SavedAction g_saved[12];
int g_saved_count = 0;
struct sigaction g_saved_chld {};
struct sigaction g_saved_int {};
struct sigaction g_saved_quit {};
struct sigaction g_saved_tstp {};

// Makes WakeFd readable; safe in a signal handler.
void Wake() {
  // errno is saved and restored because the handler may interrupt code that reads it. A failed
  // write on a full pipe is ignored, since a pending byte already keeps WakeFd readable.
  if (g_wake_write < 0) return;
  const int saved_errno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(g_wake_write, &byte, 1);
  errno = saved_errno;
}

void OnTermination(int signal) {
  // If the first termination is still untaken, the terminal is restored and the process ends by
  // this signal at once.
  if (g_pending_termination != 0) {
    EmergencyRestore();
    Reraise(signal);
  }
  g_pending_termination = signal;
  Wake();
}

void OnResize(int) {
  g_resized = 1;
  Wake();
}

void OnSuspend(int) {
  g_suspend = 1;
  Wake();
}

void OnChild(int) { Wake(); }

void OnCrash(int signal) {
  EmergencyRestore();
  // The handler was reset to the default action when it ran (SA_RESETHAND);
  // the raised signal is delivered when the handler returns.
  raise(signal);
}

// Installs `handler` for `signal`, remembering the action it replaces.
bool Catch(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  SavedAction& saved = g_saved[g_saved_count];
  // The signal and count are recorded only after sigaction succeeds, so Uninstall puts back only
  // actions that were really replaced.
  if (sigaction(signal, &action, &saved.action) != 0) return false;
  saved.signal = signal;
  ++g_saved_count;
  return true;
}

}  // namespace

void SetEmergencyRestore(int terminal_fd, const termios& modes,
                         std::string_view output, int stderr_fd) {
  g_terminal_fd = terminal_fd;
  g_modes = modes;
  g_have_modes = true;
  g_emergency_length = std::min(output.size(), kEmergencyOutputMax);
  std::memcpy(g_emergency_output, output.data(), g_emergency_length);
  g_stderr_fd = stderr_fd;
  g_restored = 0;
}

bool Install() {
  int fds[2];
  // Non-blocking keeps Wake from blocking inside a handler and lets DrainWake stop when the pipe
  // is empty. Close-on-exec keeps the pipe out of spawned programs.
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  g_wake_read = fds[0];
  g_wake_write = fds[1];
  g_pending_termination = 0;
  g_resized = 0;
  g_suspend = 0;
  g_saved_count = 0;
  bool ok = true;
  for (int s : kTerminationSignals)
    ok = ok && Catch(s, OnTermination, SA_RESTART);
  ok = ok && Catch(SIGWINCH, OnResize, SA_RESTART);
  ok = ok && Catch(SIGTSTP, OnSuspend, SA_RESTART);
  for (int s : kCrashSignals) {
    // SA_RESETHAND lets a crash handler run once; SA_NODEFER leaves the signal unblocked while
    // OnCrash runs.
    ok = ok && Catch(s, OnCrash, SA_RESETHAND | SA_NODEFER);
  }
  if (!ok) Uninstall();
  return ok;
}

void Uninstall() {
  for (int i = g_saved_count - 1; i >= 0; --i) {
    sigaction(g_saved[i].signal, &g_saved[i].action, nullptr);
  }
  g_saved_count = 0;
  if (g_wake_read >= 0) close(g_wake_read);
  if (g_wake_write >= 0) close(g_wake_write);
  g_wake_read = g_wake_write = -1;
  // With these cleared, a later EmergencyRestore writes nothing and leaves standard error alone.
  g_have_modes = false;
  g_emergency_length = 0;
  g_stderr_fd = -1;
}

int WakeFd() { return g_wake_read; }

void DrainWake() {
  char buffer[64];
  // Reads until the non-blocking pipe reports empty, so one poll wake-up covers any number of
  // signals.
  while (g_wake_read >= 0 && read(g_wake_read, buffer, sizeof buffer) > 0) {
  }
}

int TakePendingTermination() {
  const int signal = g_pending_termination;
  g_pending_termination = 0;
  return signal;
}

void NoteTermination(int signal) {
  g_pending_termination = signal;
  Wake();
}

bool TakeResize() {
  const bool resized = g_resized != 0;
  g_resized = 0;
  return resized;
}

bool TakeSuspend() {
  const bool suspend = g_suspend != 0;
  g_suspend = 0;
  return suspend;
}

void StopThisProcess() {
  // SIGTSTP is set to its default and unblocked, so raise stops the process instead of reaching
  // OnSuspend or the ignore that BeginChildWait set. Mask and action are put back once the process
  // continues.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction saved {};
  sigaction(SIGTSTP, &stop, &saved);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigset_t old_mask;
  sigprocmask(SIG_UNBLOCK, &set, &old_mask);
  raise(SIGTSTP);  // returns when the process is continued
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGTSTP, &saved, nullptr);
}

void BeginChildWait() {
  struct sigaction action {};
  action.sa_handler = OnChild;
  sigemptyset(&action.sa_mask);
  // A child that stops wakes the wait too: this process then stops with it.
  action.sa_flags = SA_RESTART;
  sigaction(SIGCHLD, &action, &g_saved_chld);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // The terminal sends these keyboard signals to the whole foreground process group; ignoring them
  // here leaves them to the child.
  sigaction(SIGINT, &ignore, &g_saved_int);
  sigaction(SIGQUIT, &ignore, &g_saved_quit);
  sigaction(SIGTSTP, &ignore, &g_saved_tstp);
}

void EndChildWait() {
  // Restores the actions in the reverse of the order BeginChildWait set them.
  sigaction(SIGTSTP, &g_saved_tstp, nullptr);
  sigaction(SIGQUIT, &g_saved_quit, nullptr);
  sigaction(SIGINT, &g_saved_int, nullptr);
  sigaction(SIGCHLD, &g_saved_chld, nullptr);
}

void EmergencyRestore() {
  // g_restored makes the restore happen once, even if a crash follows a termination;
  // SetEmergencyRestore arms it again.
  if (g_restored) return;
  g_restored = 1;
  const int saved_errno = errno;
  if (g_terminal_fd >= 0) {
    size_t done = 0;
    while (done < g_emergency_length) {
      const ssize_t n = write(g_terminal_fd, g_emergency_output + done,
                              g_emergency_length - done);
      // An interrupted write is retried. Any other failure stops the writing, but the modes are
      // still restored.
      if (n <= 0 && errno != EINTR) break;
      if (n > 0) done += static_cast<size_t>(n);
    }
    if (g_have_modes) tcsetattr(g_terminal_fd, TCSANOW, &g_modes);
  }
  // Points standard error back at the descriptor given to SetEmergencyRestore.
  if (g_stderr_fd >= 0) dup2(g_stderr_fd, STDERR_FILENO);
  errno = saved_errno;
}

void Reraise(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  // If the default action does not end the process, it exits with kSignalExitBase plus the signal
  // number, the status that death by that signal gives.
  _exit(kSignalExitBase + signal);
}

}  // namespace zq::terminal_signals
