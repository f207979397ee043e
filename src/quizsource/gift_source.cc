/*
 * Reads Moodle GIFT text into questions for a ParsedBank. Parse splits the text into blocks at
 * blank lines, dropping "//" comment lines, and passes each block to Question with its first line
 * number. Question turns escapes into Text, so marks such as "{", "=", "~" and "#" count only when
 * unescaped. It strips a category, title and format mark, sets aside kinds the game cannot ask
 * through Skip, and builds a record from ShownText of the question and each option. An error ends
 * only its own block; skipped kinds are gathered and become a single warning from Note once all
 * blocks are read.
 */
#include "quizsource/gift_source.h"

#include <optional>
#include <vector>

#include "quizsource/html_entities.h"
#include "quizsource/message_text.h"
#include "quizsource/question_fields.h"

namespace zq {

namespace {

// GIFT text with its escapes kept apart from its marks: each character
// with whether a backslash escaped it.
struct Char {
  // The character after any escape; an escaped "n" is stored as LF.
  char c;
  // Escaped characters never count as GIFT marks.
  bool escaped;
};
using Text = std::vector<Char>;

// "\{a" scans to an escaped '{' and a plain 'a'. A backslash at the very end stays as a plain
// backslash.
Text Scan(std::string_view text) {
  Text scanned;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      scanned.push_back({next == 'n' ? '\n' : next, true});
    } else {
      scanned.push_back({text[i], false});
    }
  }
  return scanned;
}

// The first unescaped `mark` in `text` from `from`, or npos.
size_t Find(const Text& text, std::string_view mark, size_t from = 0) {
  // Every character of the match must be unescaped. In "a\=b=c", "=" is found at index 3 of the
  // scanned text.
  for (size_t i = from; i + mark.size() <= text.size(); ++i) {
    bool match = true;
    for (size_t k = 0; k < mark.size() && match; ++k)
      match = !text[i + k].escaped && text[i + k].c == mark[k];
    if (match) return i;
  }
  return std::string::npos;
}

Text Slice(const Text& text, size_t from, size_t to = std::string::npos) {
  // A start past the end gives nothing; an end past the end, npos included, means to the end.
  if (from >= text.size()) return {};
  return Text(
      text.begin() + static_cast<long>(from),
      to >= text.size() ? text.end() : text.begin() + static_cast<long>(to));
}

// Escape flags are dropped, so escaped and plain marks look the same.
std::string Plain(const Text& text) {
  std::string plain;
  for (const Char& c : text) plain += c.c;
  return plain;
}

// What an HTML tag (the text between "<" and ">") leaves in the text: a
// line break for <br>, a blank for a tag that starts or ends a block
// (<p>, <div> ...), nothing for a tag inside a line (<b>, <span> ...).
std::string_view TagText(std::string_view tag) {
  // The name is the leading letters and digits, lowered: "/P" and "p class=x" give "p", "br/"
  // gives "br".
  if (tag.starts_with('/')) tag.remove_prefix(1);
  std::string name;
  for (char c : tag) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
          (c >= '0' && c <= '9')))
      break;
    name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  if (name == "br") return "|";
  for (std::string_view block :
       {"p", "div", "li", "ul", "ol", "table", "tr", "td", "th", "h1", "h2",
        "h3", "h4", "h5", "h6", "blockquote", "pre", "hr"}) {
    if (name == block) return " ";
  }
  return "";
}

// A text as the game shows it: HTML tags dropped and references decoded
// when the question is in HTML, white space made single blanks; an
// escaped "\n" breaks the line on the screen.
std::string ShownText(const Text& text, bool html) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    const Char& c = text[i];
    // Only an escaped "\n" breaks the screen line; raw line breaks become blanks below.
    if (c.escaped && c.c == '\n') {
      plain += '|';
    } else if (html && !c.escaped && c.c == '<') {
      const size_t close = Find(text, ">", i);
      // A "<" with no ">" after it stays as text.
      if (close == std::string::npos) {
        plain += '<';
        continue;
      }
      plain += TagText(Plain(Slice(text, i + 1, close)));
      // Skips to the ">" so the tag's text is not shown.
      i = close;
    } else {
      plain += c.c == '\n' || c.c == '\t' || c.c == '\r' ? ' ' : c.c;
    }
  }
  if (html) {
    // Runs after tags are gone, so "&lt;b&gt;" shows as "<b>" rather than being dropped. A failed
    // decode leaves the text undecoded.
    if (auto decoded = DecodeHtmlEntities(plain)) plain = *decoded;
  }
  std::string shown;
  // Blanks are dropped at the start, after a blank and after "|", and a blank before "|" goes too.
  // Traced: "a  <br> b" becomes "a  | b", then "a|b".
  for (char c : plain) {
    if (c == ' ' &&
        (shown.empty() || shown.back() == ' ' || shown.back() == '|'))
      continue;
    if (c == '|' && !shown.empty() && shown.back() == ' ') shown.pop_back();
    shown += c;
  }
  while (!shown.empty() && (shown.back() == ' ' || shown.back() == '|'))
    shown.pop_back();
  return shown;
}

// One answer of an answer block: '=' or '~' and its text.
struct Option {
  char mark;
  // Its text runs to the next mark and still holds any feedback.
  Text text;
};

class GiftParser {
 public:
  GiftParser(const std::string& file, ParsedBank& bank)
      : file_(file), bank_(bank) {}

  void Parse(std::string_view text) {
    std::string block;
    int block_line = 0;
    int number = 0;
    // An empty block, such as after several blank lines, reaches Question never.
    const auto flush = [&] {
      if (!block.empty()) Question(block_line, block);
      block.clear();
    };
    while (!text.empty()) {
      const size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      // The last line is read even when no LF ends it.
      text = end == std::string_view::npos ? std::string_view()
                                           : text.substr(end + 1);
      ++number;
      if (line.ends_with('\r')) line.remove_suffix(1);
      const std::string_view trimmed = TrimBlanks(line);
      // Comment lines vanish without ending the block; only a blank line ends it.
      if (trimmed.starts_with("//")) continue;
      if (trimmed.empty()) {
        flush();
        continue;
      }
      // Every message about the block names its first non-comment line.
      if (block.empty()) block_line = number;
      block += std::string(line) + "\n";
    }
    flush();
    // Skipped kinds are reported once, after every block is read.
    Note();
  }

 private:
  void Skip(int line, const char* kind) {
    skipped_.push_back("line " + std::to_string(line) + " (" + kind + ")");
    // The note is placed at the first skipped question.
    if (first_skipped_ == 0) first_skipped_ = line;
  }

  void Fail(int line, std::string message) {
    bank_.errors.push_back({{file_, line}, std::move(message)});
  }

  void Question(int line, const std::string& block) {
    Text text = Scan(block);
    // Strip leading blanks, then a category line or a title.
    size_t at = 0;
    while (at < text.size() && (text[at].c == ' ' || text[at].c == '\n')) ++at;
    text = Slice(text, at);
    // A category block is dropped without a note; the match is case-sensitive.
    if (Plain(Slice(text, 0, 9)) == "$CATEGORY") return;
    if (Find(text, "::") == 0) {
      const size_t end = Find(text, "::", 2);
      if (end == std::string::npos)
        return Fail(line, "the title \"::...\" has no closing \"::\"");
      text = Slice(text, end + 2);
    }
    bool html = false;
    {
      size_t start = 0;
      while (start < text.size() && text[start].c == ' ') ++start;
      // Only an unescaped "[" naming one of four formats is taken; any other bracket stays part of
      // the question. "[html]" and "[moodle]" turn on HTML.
      if (start < text.size() && text[start].c == '[' && !text[start].escaped) {
        const size_t close = Find(text, "]", start);
        const std::string format =
            close == std::string::npos ? "" : Plain(Slice(text, start, close));
        if (format == "[html" || format == "[moodle" || format == "[plain" ||
            format == "[markdown") {
          html = format == "[html" || format == "[moodle";
          text = Slice(text, close + 1);
        }
      }
    }
    const size_t open = Find(text, "{");
    // A block without answers is a description.
    if (open == std::string::npos) return Skip(line, "description");
    // The first unescaped "}" after "{" closes the answers; text after it is the rest of a
    // missing-word question.
    const size_t close = Find(text, "}", open);
    if (close == std::string::npos) {
      return Fail(line,
                  "the answers' \"{\" has no \"}\"; end them with \"}\" "
                  "(a \"}\" in a text is written \"\\}\")");
    }
    Text before = Slice(text, 0, open);
    const Text after = Slice(text, close + 1);
    Text answers = Slice(text, open + 1, close);
    // General feedback goes after "####".
    if (const size_t general = Find(answers, "####");
        general != std::string::npos)
      answers = Slice(answers, 0, general);
    // Line breaks are removed so a kind can be told from the answers' first characters.
    const std::string inside = std::string(TrimBlanks(Plain(answers)));
    std::string trimmed_inside;
    for (char c : inside) {
      if (c != '\n' && c != '\r') trimmed_inside += c;
    }
    const std::string head = std::string(TrimBlanks(trimmed_inside));
    // The text before the first "#"; "{TRUE#well done}" gives "TRUE".
    const std::string key = head.substr(0, head.find('#'));
    // "{}" is an essay.
    if (head.empty()) return Skip(line, "essay");
    if (head.starts_with('#')) return Skip(line, "numerical");
    if (TrimBlanks(key) == "T" || TrimBlanks(key) == "F" ||
        TrimBlanks(key) == "TRUE" || TrimBlanks(key) == "FALSE")
      return Skip(line, "true/false");
    // Any unescaped "->" marks a matching question, even in one answer's text.
    if (Find(answers, "->") != std::string::npos) return Skip(line, "matching");

    std::vector<Option> options;
    // Answers split at each unescaped '=' or '~'; text before the first mark is dropped.
    for (const Char& c : answers) {
      if (!c.escaped && (c.c == '=' || c.c == '~')) {
        options.push_back({c.c, {}});
      } else if (!options.empty()) {
        options.back().text.push_back(c);
      }
    }
    bool any_wrong = false;
    int right = 0;
    for (Option& option : options) {
      // Feedback after '#' is not shown.
      if (const size_t feedback = Find(option.text, "#");
          feedback != std::string::npos)
        option.text = Slice(option.text, 0, feedback);
      const std::string plain = std::string(TrimBlanks(Plain(option.text)));
      // A weight such as "~%50%" means partial credit, which the game has no way to give.
      if (plain.starts_with('%')) return Skip(line, "answers with weights");
      any_wrong = any_wrong || option.mark == '~';
      right += option.mark == '=';
    }
    // Only '=' answers: short answer, each accepted text being right.
    if (!any_wrong) return Skip(line, "short answer");
    // The right count is checked before the answer count, so "=a =b ~c ~d" names the right
    // answers.
    if (right != 1) {
      return Fail(line, "the question has " + std::to_string(right) +
                            " right answers (=); a question has one, and "
                            "three wrong ones (~)");
    }
    if (options.size() != 4) {
      return Fail(line, "the question has " + std::to_string(options.size()) +
                            " answers; the game shows four: one right (=) "
                            "and three wrong (~)");
    }
    // A missing-word question keeps its blank where the answers stood.
    std::string question = ShownText(before, html);
    const std::string rest = ShownText(after, html);
    if (!rest.empty()) question += " _____ " + rest;
    std::string error;
    SourceQuestion made{{file_, line}, {}};
    const auto lines = QuestionField(question, error);
    if (!lines) return Fail(line, error);
    made.record.question_lines = *lines;
    // Letters follow the order in the block; correct_letter is the '=' answer's letter.
    for (size_t i = 0; i < options.size(); ++i) {
      const char letter = static_cast<char>('A' + i);
      const auto answer =
          AnswerField(ShownText(options[i].text, html), letter, error);
      if (!answer) return Fail(line, error);
      made.record.answers[i] = *answer;
      if (options[i].mark == '=') made.record.correct_letter = letter;
    }
    bank_.questions.push_back(std::move(made));
  }

  void Note() {
    if (skipped_.empty()) return;
    std::string list;
    for (const std::string& s : skipped_)
      list += (list.empty() ? "" : ", ") + s;
    bank_.warnings.push_back(
        {{file_, first_skipped_},
         "note: skipped " + std::to_string(skipped_.size()) +
             (skipped_.size() == 1 ? " question" : " questions") +
             " of a kind the game cannot ask (it asks multiple choice with "
             "four answers): " +
             list});
  }

  const std::string& file_;
  ParsedBank& bank_;
  std::vector<std::string> skipped_;
  int first_skipped_ = 0;
};

}  // namespace

void ParseGiftSource(std::string_view text, const std::string& file_name,
                     ParsedBank& bank) {
  GiftParser(file_name, bank).Parse(text);
}

}  // namespace zq
