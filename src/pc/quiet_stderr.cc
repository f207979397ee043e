/*
 * Points stderr at /dev/null while a QuietStderr lives and puts the saved descriptor back
 * afterwards; lock_ is declared before saved_, so the shared mutex is held before fd 2 is copied.
 */
#include "pc/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

namespace zq {

std::mutex& StderrRedirectionMutex() {
  static std::mutex mutex;
  return mutex;
}

QuietStderr::QuietStderr()
    : lock_(StderrRedirectionMutex()),
      saved_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3)) {
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Redirects only when a saved copy exists, so the destructor can always undo what was done.
  if (saved_ >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
  if (null_fd >= 0) close(null_fd);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  dup2(saved_, STDERR_FILENO);
  close(saved_);
}

}  // namespace zq
