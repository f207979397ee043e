/*
 * Turns the "results" list of a trivia JSON document into question-block source text. ImportTrivia
 * walks the entries in order and makes an Entry from each one. The Entry constructor runs every
 * check in a fixed order and either records the first failing reason or keeps the plain question
 * and the answers, with the right answer first. Each kept entry is written by Block at a letter
 * drawn from a Mersenne Twister seeded by the caller, so the same document and seed give the same
 * text. One set of question bytes is shared by all entries to reject repeats.
 */
#include "tools/bank/trivia_import.h"

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "bank/question_record.h"
#include "pc/cp437.h"
#include "quizsource/html_entities.h"
#include "quizsource/question_layout.h"
#include "quizsource/shuffled_order.h"
#include "quizsource/source_parser.h"
#include "quizsource/typography.h"
#include "tools/bank/source_writer.h"

namespace zq {

namespace {

// Three, when kAnswerCount is four, as the messages below assume.
constexpr size_t kWrongAnswers = kAnswerCount - 1;

// A text of the document made plain: references decoded, typographic
// characters made ASCII, runs of white space made one blank, no blanks
// at the ends. Nothing when a reference is unknown.
std::optional<std::string> PlainText(const nlohmann::json& value) {
  const auto decoded = DecodeHtmlEntities(value.get<std::string>());
  if (!decoded) return std::nullopt;
  std::string text;
  // A blank is added only after a non-blank, so leading blanks vanish and runs collapse: " a \t
  // b\n" becomes "a b " here, and the last blank is removed below.
  for (char c : PlainTypography(*decoded)) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (!blank) {
      text += c;
    } else if (!text.empty() && text.back() != ' ') {
      text += ' ';
    }
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// One entry made into a question block, or the reason it was left out.
class Entry {
 public:
  // Checks the entry; Block() is only for an entry with no Reason().
  Entry(const nlohmann::json& entry, std::set<std::string>& seen_questions) {
    reason_ = Read(entry, seen_questions);
  }
  const std::string& Reason() const { return reason_; }

  // The block with the right answer at `letter_index` (0-3).
  std::string Block(uint32_t letter_index) const {
    std::array<std::string, kAnswerCount> answers;
    size_t wrong = 0;
    for (size_t i = 0; i < kAnswerCount; ++i)
      answers[i] = i == letter_index ? answers_[0] : answers_[1 + wrong++];
    return QuestionBlock(question_, answers,
                         static_cast<char>('A' + letter_index));
  }

 private:
  std::string Read(const nlohmann::json& entry,
                   std::set<std::string>& seen_questions) {
    // The first failing check gives the reason, so each skipped entry is counted under exactly one
    // reason.
    if (!entry.is_object()) return "entries that are not objects";
    auto field_problem = [&entry](const char* key) -> std::string {
      if (!entry.contains(key)) return std::string("no \"") + key + "\"";
      if (!entry[key].is_string())
        return std::string("\"") + key + "\" not a string";
      return "";
    };
    if (std::string problem = field_problem("type"); !problem.empty())
      return problem;
    if (entry["type"] != "multiple") return "not multiple choice";
    for (const char* key : {"question", "correct_answer"}) {
      if (std::string problem = field_problem(key); !problem.empty())
        return problem;
    }
    if (!entry.contains("incorrect_answers")) return "no \"incorrect_answers\"";
    const nlohmann::json& wrong = entry["incorrect_answers"];
    if (!wrong.is_array() ||
        !std::all_of(wrong.begin(), wrong.end(),
                     [](const auto& a) { return a.is_string(); }))
      return "\"incorrect_answers\" not a list of strings";
    // A list of two or four wrong answers is skipped, not trimmed or padded.
    if (wrong.size() != kWrongAnswers) return "not three wrong answers";

    std::vector<nlohmann::json> texts = {entry["question"],
                                         entry["correct_answer"]};
    texts.insert(texts.end(), wrong.begin(), wrong.end());
    std::vector<std::string> plain;
    for (const auto& text : texts) {
      const auto p = PlainText(text);
      if (!p) return "unknown HTML entity";
      plain.push_back(*p);
    }
    question_ = plain[0];
    for (size_t i = 0; i < kAnswerCount; ++i) answers_[i] = plain[i + 1];

    const auto question_bytes = Utf8ToCp437(question_);
    if (!question_bytes) return "characters outside code page 437";
    std::set<std::string> distinct;
    for (const std::string& answer : answers_) {
      const auto bytes = Utf8ToCp437(answer);
      if (!bytes) return "characters outside code page 437";
      // The width is counted in code page 437 bytes, one per character, so a multi-byte UTF-8
      // character counts once.
      if (bytes->empty() || bytes->size() > kAnswerWidth)
        return "an answer empty or longer than 24 characters";
      distinct.insert(*bytes);
    }
    // Answers are compared as converted bytes after blanks and typography are made plain, so "a
    // b" and "a b" count as repeated.
    if (distinct.size() != kAnswerCount) return "answers repeated";
    if (question_.find('|') != std::string::npos || question_.starts_with('#'))
      return "question with a \"|\" or a leading \"#\"";
    std::string error;
    if (!LayOutQuestion(*question_bytes, error))
      return "question longer than three lines of 36 characters";
    // The question is recorded only after every other check has passed, so a rejected entry never
    // causes a later copy of its question to be skipped.
    if (!seen_questions.insert(*question_bytes).second)
      return "question repeated";
    return "";
  }

  std::string reason_;
  std::string question_;
  std::array<std::string, kAnswerCount> answers_;  // the right one first
};

}  // namespace

ImportResult ImportTrivia(const nlohmann::json& document, uint32_t seed) {
  if (!document.is_object() || !document.contains("results") ||
      !document["results"].is_array())
    throw std::invalid_argument("the document has no \"results\" list");
  ImportResult result;
  std::mt19937 generator(seed);
  std::set<std::string> seen_questions;
  const nlohmann::json& entries = document["results"];
  for (size_t i = 0; i < entries.size(); ++i) {
    // This is checked before the entry is read, so entries past the limit are neither checked nor
    // counted as skipped: with 650 entries all usable, the loop stops at i = 600 and left_out is
    // 50.
    if (static_cast<size_t>(result.imported) == kMaxBankQuestions) {
      result.left_out = entries.size() - i;
      break;
    }
    const Entry entry(entries[i], seen_questions);
    if (!entry.Reason().empty()) {
      ++result.skipped[entry.Reason()];
      // Positions are counted from 1 to match last_entry_kept.
      result.skipped_entries.emplace_back(i + 1, entry.Reason());
      continue;
    }
    // The letter is drawn only for kept entries, so skipped entries do not shift the letters of
    // later questions.
    result.source += entry.Block(DrawBelow(generator, kAnswerCount));
    ++result.imported;
    result.last_entry_kept = i + 1;
  }
  return result;
}

}  // namespace zq
