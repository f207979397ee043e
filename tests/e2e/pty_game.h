#ifndef ZEMBAQIX_TESTS_E2E_PTY_GAME_H_
#define ZEMBAQIX_TESTS_E2E_PTY_GAME_H_

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zq::e2e {

// A program on a pseudo-terminal of 80 x 25 of its own, read and typed at
// directly: lighter than a terminal emulator, for runs that end in a
// signal many times over. Everything it writes is kept; nothing of it is
// interpreted.
class PtyProgram {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts `argv` in `dir` with TERM=xterm-256color.
  PtyProgram(const std::filesystem::path& dir,
             const std::vector<std::string>& argv);
  // Kills the program if it still runs.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  void Type(const std::string& bytes);
  // Reads what the program writes until `text` has been written since
  // byte `from` of the output, or until `until`; the offset just past
  // `text`, or nothing.
  std::optional<size_t> ReadUntil(const std::string& text, size_t from,
                                  Clock::time_point until);
  // Reads what the program writes until `until`.
  void ReadFor(Clock::time_point until);
  // Reads until the program has written nothing for `quiet` (it waits for
  // a key, which a key typed while it still draws could miss) or until
  // `until`.
  void ReadUntilQuiet(Clock::duration quiet, Clock::time_point until);
  const std::string& Output() const { return output_; }

  void Kill(int signal);
  // Waits for the program to end: its exit status, 128 + n after signal
  // n, or nothing when it did not end by `until`.
  std::optional<int> Wait(Clock::time_point until);

 private:
  // Reads what is there, waiting for it until `until`; false once the
  // program has closed the terminal.
  bool ReadSome(Clock::time_point until);

  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string output_;
};

}  // namespace zq::e2e

#endif  // ZEMBAQIX_TESTS_E2E_PTY_GAME_H_
