#ifndef ZEMBAQIX_TERMINAL_LAYOUT_H_
#define ZEMBAQIX_TERMINAL_LAYOUT_H_

#include <optional>
#include <string>
#include <vector>

namespace zq {

// A cell of the terminal, 0-based.
struct TerminalCell {
  int row = 0;
  int column = 0;
  bool operator==(const TerminalCell&) const = default;
};

// Where the top-left cell of the 80 x 25 page stands in a terminal of
// `rows` x `columns` (centred), or nothing when the page does not fit.
std::optional<TerminalCell> PageOrigin(int rows, int columns);

// The message shown instead of the page in a terminal that is too small: it
// names the size needed and the size there is, in lines that are at most
// `columns` wide (at least one character).
std::vector<std::string> TooSmallMessage(int rows, int columns);

}  // namespace zq

#endif  // ZEMBAQIX_TERMINAL_LAYOUT_H_
