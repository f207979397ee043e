#include "tools/bank/style_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <string_view>

#include "bank/question_record.h"
#include "pc/cp437.h"

namespace zq {

namespace {

// A file whose longest answers are right this often (of at least
// kFileSample questions) tells the player which answer to pick.
constexpr int kFileSample = 10;
constexpr double kFileLimit = 0.5;
// Over a whole bank chance is 25%; past 30% of kBankSample or more
// questions the lengths give answers away.
constexpr int kBankSample = 40;
constexpr double kBankLimit = 0.3;
// Two answer sets this many answers in common make the questions kin.
constexpr size_t kKinAnswers = 2;
// A last line at most this long, and under half of the longest line above
// it, is a leftover word or two.
constexpr size_t kShortLastLine = 14;
// A line of one word this short, anywhere in the question, reads broken.
constexpr size_t kOneShortWord = 6;

// Names commonly written with accents that code page 437 can show. Names
// that are also right without the accent stay out ("Pele" is the Hawaiian
// goddess as well as the footballer).
constexpr std::array<std::pair<std::string_view, std::string_view>, 30>
    kAccentedNames = {{
        {"Adelie", "Adélie"},       {"Angstrom", "Ångström"},
        {"Beyonce", "Beyoncé"},     {"Bezier", "Bézier"},
        {"Bjork", "Björk"},         {"Bogota", "Bogotá"},
        {"Bronte", "Brontë"},       {"Cezanne", "Cézanne"},
        {"Citroen", "Citroën"},     {"Cordoba", "Córdoba"},
        {"Curacao", "Curaçao"},     {"Dali", "Dalí"},
        {"Durer", "Dürer"},         {"Faberge", "Fabergé"},
        {"Gaudi", "Gaudí"},         {"Godel", "Gödel"},
        {"Lagerlof", "Lagerlöf"},   {"Lumiere", "Lumière"},
        {"Malmo", "Malmö"},         {"Marquez", "Márquez"},
        {"Medellin", "Medellín"},   {"Miro", "Miró"},
        {"Mobius", "Möbius"},       {"Moliere", "Molière"},
        {"Niepce", "Niépce"},       {"Reunion", "Réunion"},
        {"Reykjavik", "Reykjavík"}, {"Rhone", "Rhône"},
        {"Schonberg", "Schönberg"}, {"Schrodinger", "Schrödinger"},
    }};

// Small words inside names: "Leonardo da Vinci", "Duke of Wellington".
constexpr std::array<std::string_view, 12> kNameParticles = {
    "da", "de", "del", "della", "der", "di",
    "du", "la", "le",  "of",    "van", "von"};

// One question as the checks read it.
struct Question {
  const SourceQuestion* source;
  std::vector<std::string> lines;   // UTF-8, trailing blanks and lines dropped
  std::vector<size_t> line_widths;  // in characters on the screen
  std::array<std::string, kAnswerCount> answers;  // UTF-8, trimmed
  std::array<size_t, kAnswerCount> answer_widths{};
  std::array<std::string, kAnswerCount> answer_keys;  // for comparing
  size_t right = 0;  // index of the right answer
};

// `bytes` without trailing blanks.
std::string_view TrimEnd(std::string_view bytes) {
  const size_t last = bytes.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view()
                                        : bytes.substr(0, last + 1);
}

// An answer as the player reads it when comparing answers: letter case
// and a plural "s" make no difference.
std::string AnswerKey(std::string_view answer) {
  std::string key;
  for (char c : answer)
    key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (key.size() > 3 && key.back() == 's') key.pop_back();
  return key;
}

Question ReadQuestion(const SourceQuestion& source) {
  Question q{&source, {}, {}, {}, {}, {}, 0};
  for (const std::string& line : source.record.question_lines) {
    const std::string_view text = TrimEnd(line);
    q.lines.push_back(Cp437ToUtf8(text));
    q.line_widths.push_back(text.size());
  }
  while (!q.lines.empty() && q.lines.back().empty()) {
    q.lines.pop_back();
    q.line_widths.pop_back();
  }
  for (size_t i = 0; i < kAnswerCount; ++i) {
    const std::string_view text = TrimEnd(source.record.answers[i]);
    q.answers[i] = Cp437ToUtf8(text);
    q.answer_widths[i] = text.size();
    q.answer_keys[i] = AnswerKey(text);
  }
  q.right = static_cast<size_t>(source.record.correct_letter - 'A');
  return q;
}

std::string Where(const SourceLocation& where) {
  return where.file + ":" + std::to_string(where.line);
}

// The index of the one answer longer than the other three, or nothing.
std::optional<size_t> SingleLongest(const Question& q) {
  const auto longest =
      std::max_element(q.answer_widths.begin(), q.answer_widths.end());
  if (std::count(q.answer_widths.begin(), q.answer_widths.end(), *longest) != 1)
    return std::nullopt;
  return static_cast<size_t>(longest - q.answer_widths.begin());
}

std::string Percent(int part, int whole) {
  return std::to_string(std::lround(100.0 * part / whole)) + "%";
}

void CountLongest(const std::vector<Question>& questions, StyleReport& report) {
  for (const Question& q : questions) {
    const std::string& file = q.source->where.file;
    if (report.per_file.empty() || report.per_file.back().file != file)
      report.per_file.push_back({file, 0, 0});
    const auto longest = SingleLongest(q);
    if (!longest) continue;
    const int right = *longest == q.right ? 1 : 0;
    report.per_file.back().questions += 1;
    report.per_file.back().right += right;
    report.overall.questions += 1;
    report.overall.right += right;
  }
  for (const LongestShare& share : report.per_file) {
    if (share.questions >= kFileSample &&
        share.right >= kFileLimit * share.questions) {
      report.warnings.push_back(
          {{share.file, 0},
           StyleKind::kLongestAnswerRight,
           "the longest answer is right in " + std::to_string(share.right) +
               " of " + std::to_string(share.questions) + " questions (" +
               Percent(share.right, share.questions) +
               "); lengthen some wrong answers"});
    }
  }
  const LongestShare& all = report.overall;
  if (all.questions >= kBankSample && all.right > kBankLimit * all.questions) {
    report.warnings.push_back(
        {{},
         StyleKind::kLongestAnswerRight,
         "the longest answer is right in " + std::to_string(all.right) +
             " of " + std::to_string(all.questions) + " questions (" +
             Percent(all.right, all.questions) +
             "; chance is 25%); lengthen some wrong answers"});
  }
}

// Answers that are all counts ("3", "Four"): a run of numbers is the
// natural set for many questions and gives nothing away.
bool AllNumbers(const Question& q) {
  constexpr std::array<std::string_view, 12> kNumberWords = {
      "one",   "two",   "three", "four", "five",   "six",
      "seven", "eight", "nine",  "ten",  "eleven", "twelve"};
  return std::all_of(
      q.answer_keys.begin(), q.answer_keys.end(), [&](const std::string& key) {
        const bool digits =
            !key.empty() &&
            key.find_first_not_of("0123456789,.") == std::string::npos;
        return digits || std::find(kNumberWords.begin(), kNumberWords.end(),
                                   key) != kNumberWords.end();
      });
}

// A question that gives a definition and asks for the term ("... is
// called a what?", "the word for ..."): its right answer is a term that
// kin questions offer as a wrong answer, so each tells the other.
bool AsksForATerm(const Question& q) {
  std::string text;
  for (const std::string& line : q.lines) {
    for (char c : line)
      text += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    text += ' ';
  }
  for (std::string_view ending :
       {"called? ", "called what? ", "called a what? ", "called an what? "}) {
    if (text.ends_with(ending)) return true;
  }
  for (std::string_view phrase :
       {"word for ", "term for ", "name for ", "word that ", "word formed "}) {
    if (text.find(phrase) != std::string::npos) return true;
  }
  return false;
}

// Same four answers, and a term asked for by one question that is a wrong
// answer of a question with much the same answers: either lets one
// question answer the other.
void CompareAnswerSets(const std::vector<Question>& questions,
                       std::vector<StyleWarning>& warnings) {
  std::vector<std::set<std::string>> sets;
  for (const Question& q : questions)
    sets.emplace_back(q.answer_keys.begin(), q.answer_keys.end());
  std::map<std::set<std::string>, size_t> first_with;
  // A run of numbers may serve many questions, but not with the same right
  // answer: a player who remembers one has the other free.
  std::map<std::pair<std::set<std::string>, std::string>, size_t>
      first_numbers_with;
  for (size_t i = 0; i < questions.size(); ++i) {
    const Question& q = questions[i];
    if (AllNumbers(q)) {
      const auto [it, fresh] = first_numbers_with.emplace(
          std::pair{sets[i], q.answer_keys[q.right]}, i);
      if (!fresh) {
        warnings.push_back(
            {q.source->where, StyleKind::kSameAnswers,
             "the same four answers and the same right answer as " +
                 Where(questions[it->second].source->where) +
                 "; vary the answers"});
      }
      continue;
    }
    const auto [it, fresh] = first_with.emplace(sets[i], i);
    if (!fresh) {
      warnings.push_back({q.source->where, StyleKind::kSameAnswers,
                          "the same four answers as " +
                              Where(questions[it->second].source->where)});
    }
  }
  for (size_t i = 0; i < questions.size(); ++i) {
    const Question& q = questions[i];
    if (!AsksForATerm(q)) continue;
    const std::string& term = q.answer_keys[q.right];
    for (size_t j = 0; j < questions.size(); ++j) {
      const Question& other = questions[j];
      if (i == j || sets[i] == sets[j]) continue;
      size_t shared = 0;
      for (const std::string& key : sets[i]) shared += sets[j].count(key);
      if (shared < kKinAnswers || other.answer_keys[other.right] == term ||
          sets[j].count(term) == 0)
        continue;
      warnings.push_back({q.source->where, StyleKind::kAnswersEachOther,
                          "the term \"" + q.answers[q.right] +
                              "\" is a wrong answer of " +
                              Where(other.source->where) +
                              ", which offers much the same answers"});
    }
  }
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A word with its surrounding punctuation and a possessive "'s" removed.
std::string_view BareWord(std::string_view word) {
  const auto is_mark = [](char c) {
    return std::string_view("'\"(),.:;?!").find(c) != std::string_view::npos;
  };
  while (!word.empty() && is_mark(word.front())) word.remove_prefix(1);
  while (!word.empty() && is_mark(word.back())) word.remove_suffix(1);
  return word;
}

// A word that belongs to a name: it has a capital letter ("Sagrada",
// "d'Or", "McCartney", "II"); accented capitals count too.
bool NameLike(std::string_view word) {
  word = BareWord(word);
  return std::any_of(word.begin(), word.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) == 0xC3;
  });
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start < line.size()) {
    const size_t blank = line.find(' ', start);
    const size_t end = blank == std::string_view::npos ? line.size() : blank;
    if (end > start) words.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// The end of a name at the end of `words` (the question's first word is
// capitalised as a sentence, not as a name): a name-like word, or a name
// particle after one.
bool EndsInName(const std::vector<std::string_view>& words, bool first_line) {
  const size_t n = words.size();
  const size_t first = first_line ? 1 : 0;
  if (n <= first) return false;
  const std::string_view last = words[n - 1];
  if (std::string_view(",;:.?!)").find(last.back()) != std::string_view::npos)
    return false;
  if (last.ends_with("'s") || last.ends_with("s'")) return false;
  if (NameLike(last)) return true;
  const bool particle = std::find(kNameParticles.begin(), kNameParticles.end(),
                                  last) != kNameParticles.end();
  return particle && n >= first + 2 && NameLike(words[n - 2]);
}

// Quoted texts that a line break cuts although they would fit on one line.
void FindSplitQuotes(const Question& q, std::vector<StyleWarning>& warnings) {
  std::string text;  // the lines joined by '\n'
  for (const std::string& line : q.lines)
    text += (text.empty() ? "" : "\n") + line;
  char open = 0;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\'' && c != '"') continue;
    const char before = i == 0 ? ' ' : text[i - 1];
    const char after = i + 1 < text.size() ? text[i + 1] : ' ';
    if (open == 0) {
      if ((before == ' ' || before == '\n' || before == '(') && after != ' ' &&
          after != '\n') {
        open = c;
        start = i;
      }
    } else if (c == open && before != ' ' && before != '\n' &&
               !IsAsciiLetter(after)) {
      std::string quoted = text.substr(start, i + 1 - start);
      open = 0;
      if (quoted.find('\n') == std::string::npos) continue;
      std::replace(quoted.begin(), quoted.end(), '\n', ' ');
      const auto bytes = Utf8ToCp437(quoted);
      if (!bytes || bytes->size() > kQuestionLineWidth) continue;
      warnings.push_back(
          {q.source->where, StyleKind::kSplitName,
           "a line break inside " + quoted + "; keep it on one line with |"});
    }
  }
}

// Names cut in two by a line break: a name-like word at the end of a line
// and another at the start of the next.
void FindSplitNames(const Question& q, std::vector<StyleWarning>& warnings) {
  for (size_t b = 0; b + 1 < q.lines.size(); ++b) {
    const auto above = Words(q.lines[b]);
    const auto below = Words(q.lines[b + 1]);
    if (below.empty() || !EndsInName(above, b == 0) || !NameLike(below[0]))
      continue;
    // A particle at the line's end is shown with the word it belongs to.
    std::string name(BareWord(above.back()));
    if (!NameLike(above.back()))
      name = std::string(BareWord(above[above.size() - 2])) + " " + name;
    warnings.push_back({q.source->where, StyleKind::kSplitName,
                        "a line break splits \"" + name + " " +
                            std::string(BareWord(below[0])) +
                            "\"; keep the name on one line with |"});
  }
}

// Whether the question's last line is a leftover word or two.
bool ShortLastLine(const Question& q) {
  if (q.lines.size() < 2) return false;
  const size_t last = q.line_widths.back();
  const size_t longest =
      *std::max_element(q.line_widths.begin(), q.line_widths.end() - 1);
  return last <= kShortLastLine && 2 * last < longest;
}

void FindShortLastLine(const Question& q, std::vector<StyleWarning>& warnings) {
  if (!ShortLastLine(q)) return;
  warnings.push_back({q.source->where, StyleKind::kShortLastLine,
                      "the last line \"" + q.lines.back() +
                          "\" is much shorter than the others; break the "
                          "lines earlier with |"});
}

// A line of the question, anywhere in it, that holds one short word alone
// ("to"): the text reads broken there.
void FindOneWordLines(const Question& q, std::vector<StyleWarning>& warnings) {
  if (q.lines.size() < 2) return;
  for (size_t i = 0; i < q.lines.size(); ++i) {
    if (i + 1 == q.lines.size() && ShortLastLine(q)) continue;
    const auto words = Words(q.lines[i]);
    if (words.size() != 1 || q.line_widths[i] > kOneShortWord) continue;
    warnings.push_back({q.source->where, StyleKind::kOneWordLine,
                        "line " + std::to_string(i + 1) + " holds only \"" +
                            q.lines[i] +
                            "\"; break the lines elsewhere with |"});
  }
}

void FindMissingAccents(const Question& q,
                        std::vector<StyleWarning>& warnings) {
  std::string text;
  for (const std::string& line : q.lines) text += line + " ";
  for (const std::string& answer : q.answers) text += answer + " ";
  std::set<std::string_view> reported;
  size_t i = 0;
  while (i < text.size()) {
    if (!IsAsciiLetter(text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && IsAsciiLetter(text[end])) ++end;
    // A word next to a non-ASCII letter is part of a longer word.
    const bool whole =
        (i == 0 || static_cast<unsigned char>(text[i - 1]) < 0x80) &&
        static_cast<unsigned char>(text[end]) < 0x80;
    const std::string_view word(text.data() + i, end - i);
    for (const auto& [plain, accented] : kAccentedNames) {
      if (whole && word == plain && reported.insert(plain).second) {
        warnings.push_back({q.source->where, StyleKind::kMissingAccent,
                            "\"" + std::string(plain) + "\" is written \"" +
                                std::string(accented) + "\""});
      }
    }
    i = end;
  }
}

const char* KindName(StyleKind kind) {
  switch (kind) {
    case StyleKind::kLongestAnswerRight:
      return "longest answer right";
    case StyleKind::kSameAnswers:
      return "same answers";
    case StyleKind::kAnswersEachOther:
      return "answers each other";
    case StyleKind::kSplitName:
      return "split name";
    case StyleKind::kShortLastLine:
      return "short last line";
    case StyleKind::kOneWordLine:
      return "one-word line";
    default:
      return "missing accent";
  }
}

}  // namespace

StyleReport CheckStyle(const std::vector<SourceQuestion>& sources) {
  std::vector<Question> questions;
  for (const SourceQuestion& source : sources)
    questions.push_back(ReadQuestion(source));
  StyleReport report;
  CountLongest(questions, report);
  std::vector<StyleWarning> per_question;
  CompareAnswerSets(questions, per_question);
  for (const Question& q : questions) {
    FindSplitQuotes(q, per_question);
    FindSplitNames(q, per_question);
    FindShortLastLine(q, per_question);
    FindOneWordLines(q, per_question);
    FindMissingAccents(q, per_question);
  }
  // Source order: the file's place in the bank, then the line.
  std::map<std::string, size_t> file_order;
  for (const Question& q : questions)
    file_order.emplace(q.source->where.file, file_order.size());
  std::stable_sort(per_question.begin(), per_question.end(),
                   [&](const StyleWarning& a, const StyleWarning& b) {
                     const size_t fa = file_order[a.where.file];
                     const size_t fb = file_order[b.where.file];
                     if (fa != fb) return fa < fb;
                     return a.where.line < b.where.line;
                   });
  report.warnings.insert(report.warnings.end(), per_question.begin(),
                         per_question.end());
  return report;
}

void WriteStyleReport(const StyleReport& report, std::ostream& out) {
  const auto share = [](const LongestShare& s) {
    return std::to_string(s.right) + " of " + std::to_string(s.questions) +
           (s.questions == 0 ? "" : " (" + Percent(s.right, s.questions) + ")");
  };
  out << "longest answer right: " << share(report.overall)
      << ", counting the questions with one longest answer\n";
  if (report.per_file.size() > 1) {
    for (const LongestShare& s : report.per_file)
      out << "  " << s.file << ": " << share(s) << "\n";
  }
  std::map<std::string, int> per_kind;
  for (const StyleWarning& w : report.warnings) {
    SourceError as_error{w.where, "warning: " + w.message};
    out << FormatError(as_error) << "\n";
    ++per_kind[KindName(w.kind)];
  }
  out << report.warnings.size()
      << (report.warnings.size() == 1 ? " style warning" : " style warnings");
  const char* separator = ": ";
  for (const auto& [kind, count] : per_kind) {
    out << separator << count << " " << kind;
    separator = ", ";
  }
  out << "\n";
}

}  // namespace zq
