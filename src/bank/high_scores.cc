#include "bank/high_scores.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "bank/data_file.h"

namespace zq {

namespace {

constexpr size_t kWorkPlaces = kHighScoreEntries + kHighScorePlayers;

// The lines of `text`, each without its CR LF (or LF) end.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The score a score line holds, blanks around it ignored: a whole number
// from 0 to 32767, or nothing.
std::optional<int16_t> ParseScore(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  line = line.substr(first, line.find_last_not_of(' ') - first + 1);
  if (line.front() == '+') line.remove_prefix(1);
  int value = 0;
  const auto [end, error] =
      std::from_chars(line.data(), line.data() + line.size(), value);
  if (error != std::errc() || end != line.data() + line.size() || value < 0 ||
      value > INT16_MAX)
    return std::nullopt;
  return static_cast<int16_t>(value);
}

}  // namespace

const FileKind& HighScoreFileKind() {
  static const FileKind kind{
      "a high-score file", kMaxHighScoreFileBytes, [](std::string_view text) {
        // Whole places only, up to five: a name line and a score line each.
        const std::vector<std::string_view> lines = SplitLines(text);
        if (lines.empty() || lines.size() % 2 != 0 ||
            lines.size() > 2 * kHighScoreEntries)
          return false;
        for (size_t k = 0; 2 * k < lines.size(); ++k) {
          if (lines[2 * k].size() > kMaxHighScoreNameLength ||
              !ParseScore(lines[2 * k + 1]))
            return false;
        }
        return true;
      }};
  return kind;
}

HighScoreTable ParseHighScoreFile(std::string_view text) {
  const std::vector<std::string_view> lines = SplitLines(text);
  HighScoreTable table;
  for (size_t k = 0; k < kHighScoreEntries && 2 * k + 1 < lines.size(); ++k) {
    const std::string_view name = lines[2 * k];
    const auto score = ParseScore(lines[2 * k + 1]);
    if (name.size() > kMaxHighScoreNameLength || !score) continue;
    table[k] = {std::string(name), *score};
  }
  return table;
}

std::string FormatHighScoreFile(const HighScoreTable& table) {
  std::string text;
  for (const HighScoreEntry& entry : table) {
    text += entry.name + "\r\n";
    text +=
        (entry.score < 0 ? "" : " ") + std::to_string(entry.score) + " \r\n";
  }
  return text;
}

HighScoreTable MergeHighScores(
    const HighScoreTable& table,
    const std::array<std::string, kHighScorePlayers>& names,
    const std::array<int16_t, kHighScorePlayers>& scores) {
  std::array<HighScoreEntry, kWorkPlaces> places{};
  std::copy(table.begin(), table.end(), places.begin());
  const int16_t lowest =
      std::min_element(table.begin(), table.end(),
                       [](const HighScoreEntry& a, const HighScoreEntry& b) {
                         return a.score < b.score;
                       })
          ->score;
  for (size_t p = 0; p < kHighScorePlayers; ++p) {
    if (scores[p] > lowest)
      places[kHighScoreEntries + p] = {names[p], scores[p]};
  }
  // Sort place numbers, not places: the exchange sort below never swaps
  // equal scores, which decides who stays when scores tie.
  std::array<size_t, kWorkPlaces> order{};
  for (size_t i = 0; i < kWorkPlaces; ++i) order[i] = i;
  for (size_t i = 0; i + 1 < kWorkPlaces; ++i) {
    for (size_t j = i + 1; j < kWorkPlaces; ++j) {
      if (places[order[i]].score < places[order[j]].score)
        std::swap(order[i], order[j]);
    }
  }
  HighScoreTable merged;
  for (size_t h = 0; h < kHighScoreEntries; ++h) merged[h] = places[order[h]];
  return merged;
}

HighScoreUpdate SaveHighScores(
    const std::array<std::string, kHighScorePlayers>& names,
    const std::array<int16_t, kHighScorePlayers>& scores,
    const LockWait& wait) {
  // What shows when the file cannot be read: the game's scores alone. A
  // file that cannot be read is never overwritten.
  HighScoreUpdate update{MergeHighScores(HighScoreTable{}, names, scores), {}};
  update.saved = UpdateFile(
      kHighScoreFileName,
      [&](std::string_view old_text) {
        update.table =
            MergeHighScores(ParseHighScoreFile(old_text), names, scores);
        return FormatHighScoreFile(update.table);
      },
      HighScoreFileKind(), wait);
  return update;
}

}  // namespace zq
