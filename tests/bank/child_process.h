#ifndef ZEMBAQIX_TESTS_BANK_CHILD_PROCESS_H_
#define ZEMBAQIX_TESTS_BANK_CHILD_PROCESS_H_

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zq::fixture {

// The user and group a test drops to when it runs as root, which may
// write anywhere: "nobody".
inline constexpr uid_t kOrdinaryUser = 65534;
inline constexpr gid_t kOrdinaryGroup = 65534;

// How a child process runs.
struct ChildOptions {
  // As an ordinary user: nobody when the tests run as root, else the user
  // running them.
  bool as_ordinary_user = false;
  // A limit on the size of the files the child writes, as on a full disk:
  // with SIGXFSZ ignored a write past it fails with EFBIG. Only the soft
  // limit is set, so the child may lift it again.
  std::optional<rlim_t> file_size_limit{};
};

// Lifts a file-size limit set by ChildOptions.
inline void LiftFileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_FSIZE, &limit);
}

// Lets an ordinary user in the child work in `dir` (a scratch directory
// is its creator's alone).
inline void OpenToEveryone(const std::filesystem::path& dir) {
  chmod(dir.c_str(), 0777);
}

// A child process started by StartChild, with the pipe its result comes
// back through.
struct Child {
  pid_t pid = -1;
  int result_fd = -1;
};

// Forks a child that runs `body` and sends back the text it returns, or a
// line starting "child:" when it could not run it or `body` threw. The
// child leaves with _exit, so nothing of the test runs twice.
inline Child StartChild(const std::function<std::string()>& body,
                        const ChildOptions& options = {}) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  const pid_t pid = fork();
  if (pid != 0) {
    close(pipe_fds[1]);
    if (pid < 0) close(pipe_fds[0]);
    return {pid, pid < 0 ? -1 : pipe_fds[0]};
  }
  close(pipe_fds[0]);
  std::string result;
  if (options.as_ordinary_user && geteuid() == 0 &&
      (setgroups(0, nullptr) != 0 || setgid(kOrdinaryGroup) != 0 ||
       setuid(kOrdinaryUser) != 0)) {
    result = "child: cannot become an ordinary user";
  } else {
    if (options.file_size_limit) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = *options.file_size_limit;
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    try {
      result = body();
    } catch (const std::exception& error) {
      result = std::string("child: threw ") + error.what();
    } catch (...) {
      result = "child: threw";
    }
  }
  for (size_t done = 0; done < result.size();) {
    const ssize_t n =
        write(pipe_fds[1], result.data() + done, result.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  _exit(0);
}

// Waits for `child` and gives back its text; a child that could not be
// started or did not end normally gives a line starting "child:".
inline std::string FinishChild(const Child& child) {
  if (child.pid < 0) return "child: not started";
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = read(child.result_fd, buffer, sizeof buffer)) > 0;)
    result.append(buffer, static_cast<size_t>(n));
  close(child.result_fd);
  int status = 0;
  waitpid(child.pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "child: died with status " + std::to_string(status);
  return result;
}

// Runs `body` in a child process and gives back its text.
inline std::string RunInChild(const std::function<std::string()>& body,
                              const ChildOptions& options = {}) {
  return FinishChild(StartChild(body, options));
}

}  // namespace zq::fixture

#endif  // ZEMBAQIX_TESTS_BANK_CHILD_PROCESS_H_
