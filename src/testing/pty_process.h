#ifndef ZEMBAQIX_TESTING_PTY_PROCESS_H_
#define ZEMBAQIX_TESTING_PTY_PROCESS_H_

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// A child process on a pseudo-terminal of its own, to try the terminal
// front end as a player's terminal would drive it (tests, measurements):
// what the child writes is collected, and bytes can be typed to it.
class PtyProcess {
 public:
  // Runs `body` in a child process whose controlling terminal, standard
  // input, output and error are a new pseudo-terminal of `rows` x `columns`
  // with TERM=`term`; `body` gets a descriptor for a report to the parent
  // and its result is the child's exit status. `prepare` (optional) runs in
  // the child first, to change its environment. Throws std::runtime_error
  // when no pseudo-terminal can be made.
  PtyProcess(const std::function<int(int report_fd)>& body, int rows,
             int columns, const std::string& term,
             const std::function<void()>& prepare = {});
  // Kills and reaps a child that still runs.
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // Types `bytes` on the terminal's keyboard.
  void Type(std::string_view bytes);
  // Collects output for `millis` milliseconds.
  void CollectFor(int millis);
  // Collects output until `text` shows up in it (true) or `millis` pass.
  bool CollectUntil(std::string_view text, int millis);
  // Collects output until `text` shows up at or after byte `from` of it
  // (the offset just past `text`) or `millis` pass (nothing).
  std::optional<size_t> CollectUntil(std::string_view text, size_t from,
                                     int millis);
  // Collects output until the child ends (its wait status) or `millis`
  // pass (nothing).
  std::optional<int> WaitExit(int millis);
  // Everything the child wrote to the terminal so far.
  const std::string& Output() const { return output_; }
  void ClearOutput() { output_.clear(); }
  // What the child wrote to its report descriptor, once it has ended.
  const std::string& Report() const { return report_; }
  // Gives the terminal a new size (the child gets SIGWINCH).
  void Resize(int rows, int columns);
  // The terminal's modes as they stand.
  termios Modes() const;

 private:
  // Waits up to `millis` for output and collects what came.
  void CollectOnce(int millis);
  void ReadReport();

  int master_ = -1;
  int slave_ = -1;  // kept open so the terminal's modes outlive the child
  int report_read_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string output_;
  std::string report_;
};

}  // namespace zq

#endif  // ZEMBAQIX_TESTING_PTY_PROCESS_H_
