/*
 * Drives one program inside a private tmux server for end-to-end tests. The constructor writes a
 * wrapper script and a tmux config into the test directory, starts a detached session, pipes the
 * pane's output to a file, and only then signals the script to go, so the recorder is attached
 * before the program writes anything. Every screen query runs the tmux client through RunProgram
 * and splits what it prints into lines, and each wait polls such a query or a file every 20 ms
 * until its deadline. The wrapper leaves game.pid, exit.status and stty snapshots in the directory
 * for the file waits to pick up.
 */
#include "tests/e2e/tmux_terminal.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace zq::e2e {

namespace {

// How often a wait looks at the screen again.
constexpr std::chrono::milliseconds kPollInterval{20};

// `text` quoted for a POSIX shell.
std::string ShellQuoted(const std::string& text) {
  // Each single quote becomes '\'' (close, escaped quote, reopen), so "it's" comes out as
  // 'it'\''s'.
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// getline drops each newline, so "a\nb\n" gives two lines and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The byte offset of 1-based `column` in a UTF-8 `line` (its size when the
// line is shorter).
size_t ColumnOffset(const std::string& line, int column) {
  size_t at = 0;
  // Each column step skips one lead byte and then any continuation bytes (10xxxxxx); for "éx" (C3
  // A9 78), column 2 is at offset 2.
  for (int c = 1; c < column && at < line.size(); ++c) {
    do ++at;
    while (at < line.size() && (line[at] & 0xC0) == 0x80);
  }
  return at;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv, std::string* out) {
  int pipe_fds[2];
  // The duplicate that dup2 makes does not carry close-on-exec, so only the child's stdout stays
  // open in the executed program.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDERR_FILENO);
    dup2(null_fd, STDIN_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when exec failed; 127 is the status shells give for a command not found.
    _exit(127);
  }
  // Without closing the parent's write end, read would never see end-of-file.
  close(pipe_fds[1]);
  std::string text;
  char buffer[4096];
  // Reads to end-of-file, retrying on EINTR and giving up on any other error.
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) text.append(buffer, static_cast<size_t>(n));
    if (n < 0 && errno != EINTR) break;
  }
  close(pipe_fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (out) *out = text;
  // A signal death maps like a shell's status: SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TempDir::TempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "zq-e2e-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place and creates the directory.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  std::filesystem::remove_all(path_, ignored);
}

TmuxTerminal::TmuxTerminal(const std::filesystem::path& dir,
                           const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& env,
                           int width, int height)
    : dir_(dir) {
  // The process id plus a per-process counter give each instance its own socket, and so its own
  // server, even across concurrent test processes.
  static std::atomic<int> serial{0};
  socket_ =
      "zq-e2e-" + std::to_string(getpid()) + "-" + std::to_string(serial++);

  // The program runs through `env`, which starts it in the process the
  // inner shell made (so game.pid is its id), with the variables set.
  // env takes its removals before its settings.
  std::string program = "exec env";
  // Removals go first, as env needs: {"A":"", "B":"1"} with argv {"g"} yields exec env -u A 'B=1'
  // 'g'.
  for (const auto& [name, value] : env) {
    if (value.empty()) program += " -u " + name;
  }
  for (const auto& [name, value] : env) {
    if (!value.empty()) program += " " + ShellQuoted(name + "=" + value);
  }
  for (const std::string& a : argv) program += " " + ShellQuoted(a);
  // The shell waits for the recorder of the output before it starts the
  // program, and stays afterwards (the pane with it, showing what the
  // program left) until the server goes.
  WriteFile(dir_ / "run.sh",
            "cd " + ShellQuoted(dir_.string()) +
                " || exit 1\n"
                "tmux wait-for zq-go\n"
                "stty -a >stty.before\n"
                "sh -c 'echo $$ >game.pid.part && mv game.pid.part game.pid && "
                "exec \"$@\"' sh sh -c " +
                ShellQuoted(program) +
                "\n"
                "echo $? >exit.status.part\n"
                "stty -a >stty.after\n"
                "mv exit.status.part exit.status\n"
                "exec tmux wait-for zq-end\n");
  // No status line keeps the pane at the full height, no history keeps captures to the visible
  // screen, and a zero escape-time stops tmux from holding an Escape.
  WriteFile(dir_ / "tmux.conf",
            "set -g status off\n"
            "set -g history-limit 0\n"
            "set -g escape-time 0\n");
  int status = TmuxStatus(
      {"-f", (dir_ / "tmux.conf").string(), "new-session", "-d", "-s", "zq",
       "-x", std::to_string(width), "-y", std::to_string(height), "-c",
       dir_.string(), "sh " + ShellQuoted((dir_ / "run.sh").string())},
      nullptr);
  // Each step runs only if the one before it succeeded, and zq-go comes last so the script waits
  // until pipe-pane is recording.
  if (status == 0) {
    status = TmuxStatus({"pipe-pane", "-t", "zq", "-o",
                         "cat >>" + ShellQuoted((dir_ / "output").string())},
                        nullptr);
  }
  if (status == 0) status = TmuxStatus({"wait-for", "-S", "zq-go"}, nullptr);
  if (status != 0) throw std::runtime_error("tmux would not start");
}

// The exit status is ignored: a destructor has nothing to report it to.
TmuxTerminal::~TmuxTerminal() { TmuxStatus({"kill-server"}, nullptr); }

int TmuxTerminal::TmuxStatus(std::vector<std::string> args,
                             std::string* out) const {
  // Every command goes through -L with this socket, so it reaches this instance's server only.
  args.insert(args.begin(), {"tmux", "-L", socket_});
  return RunProgram(args, out);
}

std::vector<std::string> TmuxTerminal::Tmux(
    std::vector<std::string> args) const {
  std::string out;
  TmuxStatus(std::move(args), &out);
  return Lines(out);
}

void TmuxTerminal::Type(const std::string& text) {
  // With -l the text is sent literally rather than looked up as key names.
  Tmux({"send-keys", "-t", "zq", "-l", text});
}

void TmuxTerminal::Press(const std::string& key_name) {
  Tmux({"send-keys", "-t", "zq", key_name});
}

void TmuxTerminal::Resize(int width, int height) {
  Tmux({"resize-window", "-t", "zq", "-x", std::to_string(width), "-y",
        std::to_string(height)});
}

std::vector<std::string> TmuxTerminal::Screen() const {
  return Tmux({"capture-pane", "-p", "-t", "zq"});
}

std::string TmuxTerminal::ScreenWithColours() const {
  std::string out;
  TmuxStatus({"capture-pane", "-p", "-e", "-t", "zq"}, &out);
  return out;
}

std::string TmuxTerminal::Row(int row) const {
  const std::vector<std::string> screen = Screen();
  return row >= 1 && static_cast<size_t>(row) <= screen.size() ? screen[row - 1]
                                                               : "";
}

std::string TmuxTerminal::Text(int row, int column, int length) const {
  // The padding makes both offsets land inside the string however short the row is: row "ab" with
  // column 2 and length 3 gives "b  ".
  const std::string line = Row(row) + std::string(80 + column + length, ' ');
  const size_t from = ColumnOffset(line, column);
  return line.substr(from, ColumnOffset(line, column + length) - from);
}

bool TmuxTerminal::Shows(const std::string& text) const {
  for (const std::string& line : Screen()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

bool TmuxTerminal::WaitFor(
    const std::function<bool(const std::vector<std::string>&)>& ready,
    std::chrono::milliseconds deadline) {
  return PollUntil([&] { return ready(Screen()); }, deadline);
}

bool TmuxTerminal::PollUntil(const std::function<bool()>& ready,
                             std::chrono::milliseconds deadline) {
  const auto end = Clock::now() + deadline;
  for (;;) {
    // The condition is tested before the clock, so a zero deadline still checks once, and a final
    // check follows the last sleep.
    if (ready()) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::optional<std::string> TmuxTerminal::WaitForFile(
    const std::string& name, std::chrono::milliseconds deadline) {
  std::optional<std::string> text;
  // The lambda stores each read, so the text is returned on success and nullopt stays on timeout.
  PollUntil([&] { return (text = ReadFile(dir_ / name)).has_value(); },
            deadline);
  return text;
}

std::string TmuxTerminal::Output() const {
  return ReadFile(dir_ / "output").value_or("");
}

bool TmuxTerminal::WaitForOutput(const std::string& text,
                                 std::chrono::milliseconds deadline) {
  return PollUntil([&] { return Output().find(text) != std::string::npos; },
                   deadline);
}

bool TmuxTerminal::WaitForText(const std::string& text,
                               std::chrono::milliseconds deadline) {
  return WaitFor(
      [&](const std::vector<std::string>& screen) {
        for (const std::string& line : screen) {
          if (line.find(text) != std::string::npos) return true;
        }
        return false;
      },
      deadline);
}

bool TmuxTerminal::WaitForRow(int row, int column, const std::string& text,
                              std::chrono::milliseconds deadline) {
  return WaitFor(
      [&](const std::vector<std::string>& screen) {
        if (row < 1 || static_cast<size_t>(row) > screen.size()) return false;
        // Columns count characters, and the screen is UTF-8.
        const std::string& line = screen[row - 1];
        // A short row clamps the offset to its size, so the compare fails instead of reading past
        // the end.
        return line.compare(ColumnOffset(line, column), text.size(), text) == 0;
      },
      deadline);
}

std::optional<int> TmuxTerminal::WaitForExit(
    std::chrono::milliseconds deadline) {
  const auto text = WaitForFile("exit.status", deadline);
  if (!text) return std::nullopt;
  // atoi stops at the newline that echo wrote; the shell's $? already gives 128 + n for signal n.
  return std::atoi(text->c_str());
}

std::optional<int> TmuxTerminal::ProgramPid(
    std::chrono::milliseconds deadline) {
  const auto text = WaitForFile("game.pid", deadline);
  if (!text) return std::nullopt;
  return std::atoi(text->c_str());
}

std::string TmuxTerminal::Dump() const {
  std::string dump = "screen:\n";
  int row = 1;
  for (const std::string& line : Screen()) {
    char number[16];
    // Row numbers are padded to two characters so the bars line up up to row 99.
    std::snprintf(number, sizeof number, "%2d|", row++);
    dump += number + line + "\n";
  }
  return dump;
}

}  // namespace zq::e2e
