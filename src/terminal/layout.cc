/*
 * Works out where the page of kScreenColumns x kScreenRows cells sits, centred, in a terminal of a
 * given size. When the page does not fit, it word-wraps a message that gives the size needed and
 * the size there is.
 */
#include "terminal/layout.h"

#include <algorithm>
#include <sstream>

#include "pc/video_cell.h"

namespace zq {

std::optional<TerminalCell> PageOrigin(int rows, int columns) {
  if (rows < kScreenRows || columns < kScreenColumns) return std::nullopt;
  // Integer halving puts any odd spare row or column after the page: a spare of 5 rows gives
  // origin row 2, leaving 3 rows below.
  return TerminalCell{(rows - kScreenRows) / 2, (columns - kScreenColumns) / 2};
}

std::vector<std::string> TooSmallMessage(int rows, int columns) {
  const std::string text =
      "The game needs a terminal of at least " +
      std::to_string(kScreenColumns) + " x " + std::to_string(kScreenRows) +
      " characters; this one has " + std::to_string(columns) + " x " +
      std::to_string(rows) +
      ". Please make the window larger: the game waits until then.";
  // A width of zero or less counts as one, so the cutting loop below always removes characters and
  // ends.
  const size_t width = static_cast<size_t>(std::max(columns, 1));
  std::vector<std::string> lines;
  std::string line;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    // The extra 1 is the joining space, and it counts only when the line already holds a word.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    // A word wider than the terminal is cut into pieces.
    while (line.size() > width) {
      lines.push_back(line.substr(0, width));
      line.erase(0, width);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace zq
