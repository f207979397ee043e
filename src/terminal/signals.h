#ifndef ZEMBAQIX_TERMINAL_SIGNALS_H_
#define ZEMBAQIX_TERMINAL_SIGNALS_H_

#include <termios.h>

#include <string_view>

namespace zq::terminal_signals {

// The process-wide signal handling of the terminal front end.
//
// SIGINT, SIGTERM, SIGHUP and SIGQUIT are noted and wake the front end
// (WakeFd() becomes readable), which restores the terminal at its next wait
// and then lets the signal end the process; a second one of them before
// that restores what it can at once and ends the process. SIGWINCH is
// noted the same way, and so is SIGTSTP (Ctrl+Z), which the front end
// answers by giving the terminal back and stopping (StopThisProcess).
// SIGSEGV, SIGBUS, SIGFPE and SIGABRT restore what they can at once and
// then end the process as they would have.

// What "restore what can be restored at once" does, in signal context:
// writes `output` to `terminal_fd`, sets `modes` on it and puts `stderr_fd`
// back as standard error (when it is not -1).
void SetEmergencyRestore(int terminal_fd, const termios& modes,
                         std::string_view output, int stderr_fd);

// Installs the handlers and the wake-up pipe; false when that failed.
bool Install();
// Puts back the handlers found by Install.
void Uninstall();

// Readable while something was noted; to be polled with the input.
int WakeFd();
// Empties the wake-up pipe.
void DrainWake();
// The termination signal noted (and forgets it), or 0.
int TakePendingTermination();
// Notes termination signal `signal` as if it had just arrived.
void NoteTermination(int signal);
// Whether the terminal was resized since the last call.
bool TakeResize();
// Whether a request to suspend (SIGTSTP) came since the last call.
bool TakeSuspend();
// Stops this process as SIGTSTP does by default, and returns once it is
// continued (at once when its process group has no shell to continue it).
void StopThisProcess();

// While a started program has the terminal: Ctrl+C, Ctrl+\ and Ctrl+Z are
// its alone, and the end or stop of a child process wakes WakeFd.
void BeginChildWait();
void EndChildWait();

// Restores what SetEmergencyRestore describes; safe in a signal handler.
void EmergencyRestore();
// Ends the process through `signal` with its default action.
[[noreturn]] void Reraise(int signal);

}  // namespace zq::terminal_signals

#endif  // ZEMBAQIX_TERMINAL_SIGNALS_H_
