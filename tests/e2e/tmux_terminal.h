#ifndef ZEMBAQIX_TESTS_E2E_TMUX_TERMINAL_H_
#define ZEMBAQIX_TESTS_E2E_TMUX_TERMINAL_H_

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zq::e2e {

// Runs `argv` (no shell) and returns its exit status; its standard output
// goes to `out` when given, its standard error is discarded.
int RunProgram(const std::vector<std::string>& argv,
               std::string* out = nullptr);

// The bytes of file `path`, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// A fresh temporary directory, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const {
    return path_ / name;
  }

 private:
  std::filesystem::path path_;
};

// One program running in a terminal of its own: a tmux server on a socket
// of its own, with one pane of the given size whose program is `argv`,
// started in `dir` with `env` added to (or, for an empty value, removed
// from) its environment. A small shell around the program records the
// terminal modes before and after it (stty.before, stty.after in `dir`),
// its process id (game.pid) and its exit status (exit.status); the pane
// stays, with the program's last screen, once the program has ended.
class TmuxTerminal {
 public:
  using Clock = std::chrono::steady_clock;
  // Long enough for a sanitizer build on a loaded machine; a wait that
  // passes it fails the test with the screen in the message.
  static constexpr std::chrono::seconds kDefaultDeadline{30};

  TmuxTerminal(const std::filesystem::path& dir,
               const std::vector<std::string>& argv,
               const std::map<std::string, std::string>& env = {},
               int width = 80, int height = 25);
  ~TmuxTerminal();
  TmuxTerminal(const TmuxTerminal&) = delete;
  TmuxTerminal& operator=(const TmuxTerminal&) = delete;

  // Types `text` as it stands, one character after another.
  void Type(const std::string& text);
  // Presses keys by tmux's names: "F1", "Escape", "Enter", "C-c"...
  void Press(const std::string& key_name);
  // Makes the terminal `width` x `height`.
  void Resize(int width, int height);

  // The screen now: one string per row, trailing blanks dropped.
  std::vector<std::string> Screen() const;
  // The screen now with its colours as SGR escape sequences.
  std::string ScreenWithColours() const;
  // Row `row` (1-based) of the screen now.
  std::string Row(int row) const;
  // `length` characters of row `row` from column `column` (1-based), the
  // row padded with blanks.
  std::string Text(int row, int column, int length) const;
  // Whether the screen now shows `text` anywhere.
  bool Shows(const std::string& text) const;

  // Waits until `ready` holds for the screen, for at most `deadline`;
  // false when it never did.
  bool WaitFor(
      const std::function<bool(const std::vector<std::string>&)>& ready,
      std::chrono::milliseconds deadline = kDefaultDeadline);
  // All the program has written to the terminal so far.
  std::string Output() const;
  // Waits until the program has written `text` to the terminal.
  bool WaitForOutput(const std::string& text,
                     std::chrono::milliseconds deadline = kDefaultDeadline);
  // Waits until the screen shows `text` anywhere.
  bool WaitForText(const std::string& text,
                   std::chrono::milliseconds deadline = kDefaultDeadline);
  // Waits until row `row` holds `text` from column `column` (1-based).
  bool WaitForRow(int row, int column, const std::string& text,
                  std::chrono::milliseconds deadline = kDefaultDeadline);
  // Waits until the program has ended and the shell around it has noted
  // the terminal modes; its exit status (128 + n after signal n), or
  // nothing when it did not end in time.
  std::optional<int> WaitForExit(
      std::chrono::milliseconds deadline = kDefaultDeadline);
  // The program's process id, once it has started.
  std::optional<int> ProgramPid(
      std::chrono::milliseconds deadline = kDefaultDeadline);

  // The screen as text with row numbers, for failure messages.
  std::string Dump() const;

 private:
  // Polls `ready` until it holds (true) or `deadline` passes (false).
  bool PollUntil(const std::function<bool()>& ready,
                 std::chrono::milliseconds deadline);
  // The contents of file `name` of the directory once it is there.
  std::optional<std::string> WaitForFile(const std::string& name,
                                         std::chrono::milliseconds deadline);
  std::vector<std::string> Tmux(std::vector<std::string> args) const;
  int TmuxStatus(std::vector<std::string> args, std::string* out) const;

  std::filesystem::path dir_;
  std::string socket_;
};

}  // namespace zq::e2e

#endif  // ZEMBAQIX_TESTS_E2E_TMUX_TERMINAL_H_
