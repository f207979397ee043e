#ifndef ZEMBAQIX_TERMINAL_LAUNCH_H_
#define ZEMBAQIX_TERMINAL_LAUNCH_H_

#include <string>
#include <vector>

namespace zq {

// Starts `program` (a path, or a name looked up on PATH) with `args`,
// without a shell, with `stderr_fd` as its standard error (-1: this
// process's own) and the default action for every signal, and waits for it.
// Meanwhile Ctrl+C, Ctrl+\ and Ctrl+Z go to the program (when it stops,
// this process stops with it), and a termination signal sent to this
// process is passed on to it (and stays noted here). A program that the
// interrupt or quit signal ended (Ctrl+C, Ctrl+\) has that signal noted
// here too, so that this program ends as well.
// Needs terminal_signals installed. Returns the exit status (128 + the
// signal number when a signal ended it), or -1 when it could not start.
int RunAndWait(const std::string& program, const std::vector<std::string>& args,
               int stderr_fd);

}  // namespace zq

#endif  // ZEMBAQIX_TERMINAL_LAUNCH_H_
