#ifndef ZEMBAQIX_DOS_PROGRAM_END_H_
#define ZEMBAQIX_DOS_PROGRAM_END_H_

#include <string>

namespace zq {

// Thrown to end the program in an orderly way: only main catches it, after
// the terminal has been put back, and exits with `status`, printing
// `report` (when there is one) on standard error.
// The exit status of a command line the program cannot take.
inline constexpr int kUsageStatus = 2;

struct EndProgram {
  int status = 0;
  std::string report{};
};

}  // namespace zq

#endif  // ZEMBAQIX_DOS_PROGRAM_END_H_
