#ifndef ZEMBAQIX_TOOLS_BANK_TRIVIA_IMPORT_H_
#define ZEMBAQIX_TOOLS_BANK_TRIVIA_IMPORT_H_

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace zq {

// The source text made from a trivia document, and what was left out.
struct ImportResult {
  std::string source;                  // UTF-8 source text
  int imported = 0;                    // questions in `source`
  std::map<std::string, int> skipped;  // reason -> how many
  // Each entry skipped: its place in "results" (counted from 1), its reason.
  std::vector<std::pair<size_t, std::string>> skipped_entries;
  // A bank holds at most 600 questions: once that many are taken, the
  // entries after the last one taken (entry `last_entry_kept`, counted
  // from 1) are left out unread; `left_out` says how many.
  size_t last_entry_kept = 0;
  size_t left_out = 0;
};

// Turns the document's `results` (entries with `type`, `question`,
// `correct_answer` and `incorrect_answers`, HTML-encoded) into source
// text. Only multiple-choice questions that fit the game (three lines of
// 36 characters, answers of 24, code page 437 after plain quotes and
// dashes) are taken; the right answer goes to a letter drawn from `seed`,
// the wrong ones fill the other letters in their order. An entry whose
// fields are missing or of the wrong type is skipped, and that is its
// reason. At most the first 600 usable questions are taken. Throws
// std::invalid_argument when the document has no `results` list.
ImportResult ImportTrivia(const nlohmann::json& document, uint32_t seed);

}  // namespace zq

#endif  // ZEMBAQIX_TOOLS_BANK_TRIVIA_IMPORT_H_
