#include "quizsource/question_layout.h"

#include <algorithm>
#include <vector>

#include "pc/cp437.h"
#include "quizsource/message_text.h"

namespace zq {

namespace {

// `text` without blanks at either end.
std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Wraps one piece of the question greedily into `lines`: a word goes on
// the current line when it fits with the blanks before it, else it starts
// a new line (the blanks at the break are dropped). False when a word is
// longer than a line.
bool WrapPiece(std::string_view piece, std::vector<std::string>& lines,
               std::string& error) {
  std::string line;
  bool first_word = true;
  size_t at = 0;
  while (at < piece.size()) {
    const size_t word_start = piece.find_first_not_of(' ', at);
    const size_t word_end = std::min(piece.find(' ', word_start), piece.size());
    const std::string_view gap = piece.substr(at, word_start - at);
    const std::string_view word =
        piece.substr(word_start, word_end - word_start);
    if (word.size() > kQuestionLineWidth) {
      error = "the word \"" + MessageText(Cp437ToUtf8(word)) + "\" (" +
              std::to_string(word.size()) + " characters) is longer than " +
              std::to_string(kQuestionLineWidth) + " characters";
      return false;
    }
    if (first_word) {
      line = word;
      first_word = false;
    } else if (line.size() + gap.size() + word.size() <= kQuestionLineWidth) {
      line += std::string(gap) + std::string(word);
    } else {
      lines.push_back(line);
      line = word;
    }
    at = word_end;
  }
  lines.push_back(line);
  return true;
}

// What to say of a question that needs more than three lines: how long it
// is and how much has to go.
std::string TooLongMessage(std::string_view text,
                           const std::vector<std::string>& lines) {
  constexpr size_t kRoom = kQuestionLineCount * kQuestionLineWidth;
  const std::string width = std::to_string(kQuestionLineWidth);
  if (text.size() > kRoom) {
    return "the question is " + std::to_string(text.size()) +
           " characters long; three lines of " + width + " hold at most " +
           std::to_string(kRoom) + ": shorten it by at least " +
           std::to_string(text.size() - kRoom);
  }
  // Short enough, but the words do not wrap into three lines: what goes
  // past the third line has to go, or about as much elsewhere.
  std::string past;
  for (size_t i = kQuestionLineCount; i < lines.size(); ++i)
    past += (past.empty() ? "" : " ") + lines[i];
  return "the question needs " + std::to_string(lines.size()) + " lines of " +
         width + " characters; three fit: shorten it by about " +
         std::to_string(past.size() + 1) + " (\"" +
         MessageText(Cp437ToUtf8(past)) + "\" is past the third line)";
}

}  // namespace

std::optional<QuestionLines> LayOutQuestion(std::string_view text,
                                            std::string& error) {
  std::vector<std::string> lines;
  bool any_text = false;
  size_t start = 0;
  while (true) {
    const size_t bar = text.find('|', start);
    const std::string_view piece = TrimBlanks(text.substr(
        start,
        bar == std::string_view::npos ? std::string_view::npos : bar - start));
    any_text = any_text || !piece.empty();
    if (!WrapPiece(piece, lines, error)) return std::nullopt;
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  if (!any_text) {
    error = "the question is empty";
    return std::nullopt;
  }
  // Blank lines at the end are the padding every question has anyway.
  while (lines.size() > kQuestionLineCount && lines.back().empty())
    lines.pop_back();
  if (lines.size() > kQuestionLineCount) {
    error = TooLongMessage(text, lines);
    return std::nullopt;
  }
  QuestionLines laid_out;
  for (size_t i = 0; i < kQuestionLineCount; ++i) {
    if (i < lines.size()) laid_out[i] = lines[i];
    laid_out[i].resize(kQuestionLineWidth, ' ');
  }
  return laid_out;
}

std::optional<std::string> QuestionSourceText(const QuestionLines& lines) {
  std::vector<std::string_view> trimmed;
  for (const std::string& line : lines) {
    const size_t last = line.find_last_not_of(' ');
    trimmed.push_back(last == std::string::npos
                          ? std::string_view()
                          : std::string_view(line).substr(0, last + 1));
  }
  while (!trimmed.empty() && trimmed.back().empty()) trimmed.pop_back();
  if (trimmed.empty()) return std::nullopt;
  for (std::string_view line : trimmed) {
    if (line.find('|') != std::string_view::npos ||
        (!line.empty() && line.front() == ' '))
      return std::nullopt;
  }
  std::string error;
  // Join each line on with a blank where the wrap breaks there by itself,
  // else with a bar.
  std::string text(trimmed[0]);
  for (size_t i = 1; i < trimmed.size(); ++i) {
    if (!trimmed[i].empty() && !trimmed[i - 1].empty()) {
      const std::string joined = text + " " + std::string(trimmed[i]);
      const auto layout = LayOutQuestion(joined, error);
      bool same = layout.has_value();
      for (size_t k = 0; same && k < kQuestionLineCount; ++k) {
        const std::string want =
            k <= i ? std::string(trimmed[k]) : std::string();
        same = (*layout)[k] ==
               want + std::string(kQuestionLineWidth - want.size(), ' ');
      }
      if (same) {
        text = joined;
        continue;
      }
    }
    text += "|" + std::string(trimmed[i]);
  }
  if (text.front() == '#') return std::nullopt;
  const auto check = LayOutQuestion(text, error);
  if (!check || *check != lines) return std::nullopt;
  return text;
}

}  // namespace zq
