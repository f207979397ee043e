// ZEMBAQIX.WIN under any text: every place read is a name of at most 8
// characters and a score from 0 to 32767, the table written back reads as
// the same table, and a game's scores merged into it keep the table sorted.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "bank/high_scores.h"
#include "tests/fuzz/fuzz_support.h"

using zq::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::array<std::string, zq::kHighScorePlayers> names;
  std::array<int16_t, zq::kHighScorePlayers> scores{};
  for (size_t p = 0; p < zq::kHighScorePlayers; ++p) {
    names[p] = std::string(p + 1, static_cast<char>('a' + p));
    scores[p] = input.ConsumeIntegralInRange<int16_t>(0, 32767);
  }
  const std::string text = input.ConsumeRemainingBytesAsString();

  const zq::HighScoreTable table = zq::ParseHighScoreFile(text);
  for (const zq::HighScoreEntry& entry : table) {
    Require(entry.name.size() <= zq::kMaxHighScoreNameLength,
            "a name longer than 8 characters");
    Require(entry.score >= 0, "a negative score");
  }
  Require(zq::ParseHighScoreFile(zq::FormatHighScoreFile(table)) == table,
          "the table written back reads differently");

  // A damaged file need not be in order; the merge sorts it, and no place
  // ends lower than the sorted table had it.
  std::array<int16_t, zq::kHighScoreEntries> sorted;
  for (size_t i = 0; i < table.size(); ++i) sorted[i] = table[i].score;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  const zq::HighScoreTable merged = zq::MergeHighScores(table, names, scores);
  Require(zq::ParseHighScoreFile(zq::FormatHighScoreFile(merged)) == merged,
          "the merged table written back reads differently");
  for (size_t i = 0; i < merged.size(); ++i) {
    Require(merged[i].score >= sorted[i],
            "a merge lowered a place of the table");
    if (i > 0) {
      Require(merged[i - 1].score >= merged[i].score,
              "the merged table is out of order");
    }
  }
  return 0;
}
