#include "terminal/launch.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "pc/platform.h"
#include "terminal/signals.h"

extern char** environ;

namespace zq {

namespace {

// Signals whose handlers or dispositions here must not reach the program.
constexpr int kResetSignals[] = {SIGINT,   SIGQUIT, SIGTERM, SIGHUP,
                                 SIGWINCH, SIGCHLD, SIGSEGV, SIGBUS,
                                 SIGFPE,   SIGABRT, SIGTSTP, SIGPIPE};

// The exit status that `status` from waitpid stands for.
int ExitStatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return kSignalExitBase + WTERMSIG(status);
  return -1;
}

// Sleeps until the child may have ended or a termination signal came; a
// termination signal is passed on to the child and returned.
int AwaitChildEvent(pid_t child) {
  pollfd wake{terminal_signals::WakeFd(), POLLIN, 0};
  if (poll(&wake, 1, -1) < 0 && errno != EINTR) return 0;
  terminal_signals::DrainWake();
  const int signal = terminal_signals::TakePendingTermination();
  if (signal != 0) kill(child, signal);
  return signal;
}

}  // namespace

int RunAndWait(const std::string& program, const std::vector<std::string>& args,
               int stderr_fd) {
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stderr_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, stderr_fd, STDERR_FILENO);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int s : kResetSignals) sigaddset(&defaults, s);
  sigset_t no_mask;
  sigemptyset(&no_mask);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &no_mask);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  terminal_signals::BeginChildWait();
  pid_t child = -1;
  const int error = posix_spawnp(&child, program.c_str(), &actions, &attributes,
                                 argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  int result = -1;
  int passed_on = 0;
  if (error == 0) {
    // Without a wake-up pipe (no front end) it waits for the child outright.
    const bool can_wake = terminal_signals::WakeFd() >= 0;
    for (;;) {
      int status = 0;
      const pid_t done =
          waitpid(child, &status, can_wake ? WNOHANG | WUNTRACED : 0);
      if (done == child && WIFSTOPPED(status)) {
        // The program was suspended (Ctrl+Z) and has given the terminal
        // back: this process stops too, so the shell sees the game stop,
        // and once continued it makes sure the program goes on as well.
        terminal_signals::StopThisProcess();
        kill(child, SIGCONT);
        continue;
      }
      if (done == child) {
        result = ExitStatusOf(status);
        // Ctrl+C and Ctrl+\ in the program (the manual) end the game too,
        // as they do everywhere else in it.
        if (passed_on == 0 && WIFSIGNALED(status) &&
            (WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGQUIT))
          passed_on = WTERMSIG(status);
        break;
      }
      if (done < 0 && errno != EINTR) break;
      if (done == 0) {
        if (const int signal = AwaitChildEvent(child)) passed_on = signal;
      }
    }
  }
  terminal_signals::EndChildWait();
  // The front end ends this program too once it has the terminal back.
  if (passed_on != 0) terminal_signals::NoteTermination(passed_on);
  return result;
}

}  // namespace zq
