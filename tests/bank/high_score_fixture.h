#ifndef ZEMBAQIX_TESTS_BANK_HIGH_SCORE_FIXTURE_H_
#define ZEMBAQIX_TESTS_BANK_HIGH_SCORE_FIXTURE_H_

#include <vector>

#include "bank/high_scores.h"

namespace zq::fixture {

// A table of `entries` from the top, the places after them empty.
inline HighScoreTable Table(const std::vector<HighScoreEntry>& entries) {
  HighScoreTable table;
  for (size_t i = 0; i < entries.size(); ++i) table[i] = entries[i];
  return table;
}

}  // namespace zq::fixture

#endif  // ZEMBAQIX_TESTS_BANK_HIGH_SCORE_FIXTURE_H_
