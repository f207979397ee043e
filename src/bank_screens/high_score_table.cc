#include "bank_screens/high_score_table.h"

#include <algorithm>
#include <string_view>

#include "bank_screens/save_wait.h"
#include "screen/centring.h"
#include "screen/console.h"
#include "screen/primitives.h"

namespace zq {

namespace {

constexpr PcColour kTableColour = PcColour::kLightRed;
constexpr uint8_t kTableAttribute = Attr(kTableColour, PcColour::kBlack);
// The row under the table's box, where a failed save is reported.
constexpr int kSaveFailureRow = 8;

// `text` without its trailing blanks.
std::string_view TrimRight(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view()
                                        : text.substr(0, last + 1);
}

// Draws the table's box at the top of the screen, with the rows of the
// entries that scored.
void ShowHighScores(Machine& m, const HighScoreTable& table) {
  DrawBox(m, 1, 28, 7, 52, kDoubleFrame, kTableAttribute);
  FillRect(m, 2, 29, 6, 51, kTableAttribute);
  SetColour(m, kTableColour, PcColour::kBlack);
  SetCursor(m, 1, 29);
  PrintText(m, " High Scores to date. ", false);
  for (size_t h = 0; h < kHighScoreEntries; ++h) {
    if (table[h].score <= 0) continue;
    const int row = static_cast<int>(h) + 2;
    SetCursor(m, row, 30);
    PrintText(m, TrimRight(table[h].name), false);
    SetCursor(m, row, 45);
    PrintUsing(m, "##,###", table[h].score);
  }
}

// The line under the table's box that says the table was not saved, in
// the table's colours, centred and cut to the width of the screen.
void ShowSaveFailure(Machine& m, const FileFailure& failure) {
  std::string text = "Scores not saved: " + failure.Line();
  const auto width = static_cast<size_t>(kScreenColumns);
  if (text.size() > width) text.resize(width);
  PrintAt(m, text, kSaveFailureRow, std::max(1, CentredScreenColumn(text)),
          kTableAttribute);
}

}  // namespace

SaveResult UpdateHighScores(
    Machine& m, const std::array<std::string, kHighScorePlayers>& names,
    const std::array<int16_t, kHighScorePlayers>& scores) {
  const HighScoreUpdate update = [&] {
    SaveWait waiting(m);
    return SaveHighScores(names, scores, waiting.Wait());
  }();
  ShowHighScores(m, update.table);
  if (!update.saved) ShowSaveFailure(m, *update.saved.failure);
  return update.saved;
}

}  // namespace zq
