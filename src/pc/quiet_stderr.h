#ifndef ZEMBAQIX_PC_QUIET_STDERR_H_
#define ZEMBAQIX_PC_QUIET_STDERR_H_

#include <mutex>

namespace zq {

// Held by whoever points file descriptor 2 somewhere else and back, so
// that the sound thread and the terminal front end never undo each other's
// redirection (the terminal's last message must reach the real stderr).
std::mutex& StderrRedirectionMutex();

// Points fd 2 at /dev/null for its lifetime, so that the messages sound
// libraries write straight to stderr while a device is opened or closed
// never reach the terminal.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  std::lock_guard<std::mutex> lock_;
  int saved_;
};

}  // namespace zq

#endif  // ZEMBAQIX_PC_QUIET_STDERR_H_
