#ifndef ZEMBAQIX_TOOLS_COMMON_INPUT_FILE_H_
#define ZEMBAQIX_TOOLS_COMMON_INPUT_FILE_H_

#include <cstddef>
#include <optional>
#include <string>

namespace zq {

// The name that stands for standard input on a tool's command line.
inline constexpr const char* kStandardInputName = "-";

// What a tool read from one input.
struct InputBytes {
  std::string bytes;  // at most the limit asked for
  bool cut = false;   // the input goes on past the limit (not read further)
};

// Reads file `name` (standard input for "-") to its end, whatever it is: a
// file, a pipe, a terminal or a device. Reading stops after `limit` bytes,
// so an endless input such as /dev/zero cannot fill the memory. Nothing
// when it cannot be opened or read, with `error` saying which and the
// system's reason ("cannot open: No such file or directory").
std::optional<InputBytes> ReadInput(const std::string& name, size_t limit,
                                    std::string& error);

// How messages name input `name`: "<stdin>" for standard input.
std::string InputName(const std::string& name);

}  // namespace zq

#endif  // ZEMBAQIX_TOOLS_COMMON_INPUT_FILE_H_
