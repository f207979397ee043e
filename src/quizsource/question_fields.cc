/*
 * Converts a question's UTF-8 texts into the game's code page 437 fields. GameText does the
 * conversion and, when it fails, looks at the first character it could not convert to choose a
 * message. QuestionField and AnswerField trim their text and pass it through GameText.
 * QuestionField then lays the question out in lines, and AnswerField checks the answer's length
 * and pads it. Each reports failure by returning nothing and filling `error`.
 */
#include "quizsource/question_fields.h"

#include "bank/question_record.h"
#include "pc/cp437.h"
#include "quizsource/message_text.h"

namespace zq {

namespace {

constexpr std::string_view kWhatTheGameShows =
    "the game can show Western European letters, digits, common "
    "punctuation and box drawing; replace or remove it";

// Picks singular or plural: 1 gives "1 character", 2 gives "2 characters".
std::string Characters(size_t n) {
  return std::to_string(n) + (n == 1 ? " character" : " characters");
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // `first` was found, so find_last_not_of also finds a character, and the length is at least 1.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<std::string> GameText(std::string_view text, std::string& error) {
  size_t bad = 0;
  auto bytes = Utf8ToCp437(text, &bad);
  if (bytes) return bytes;
  // `bad` is the byte offset where conversion stopped. Decoding from there tells an undecodable
  // byte, a tab, a control character and a valid but unshowable character apart.
  std::string_view rest = text.substr(bad);
  const auto c = TakeUtf8(rest);
  if (!c) {
    // The byte is counted from 1 for the reader: `bad` 0 reads "at byte 1".
    error = "the text is not valid UTF-8 (" + MessageText(text.substr(bad, 1)) +
            " at byte " + std::to_string(bad + 1) + "); save the file as UTF-8";
  } else if (*c == U'\t') {
    error = "a tab character; write a space instead";
  } else if (IsControlCharacter(*c)) {
    error = "the control character " + CodePointName(*c) +
            " cannot be shown; remove it";
  } else {
    // The length here is the number of bytes TakeUtf8 consumed, so the whole multibyte character
    // is quoted rather than its first byte.
    error = "the character \"" +
            MessageText(text.substr(bad, text.size() - bad - rest.size())) +
            "\" (" + CodePointName(*c) +
            ") cannot be shown: " + std::string(kWhatTheGameShows);
  }
  return std::nullopt;
}

std::optional<QuestionLines> QuestionField(std::string_view text,
                                           std::string& error) {
  text = TrimBlanks(text);
  // In the plain format such a line is a comment: a question that began so
  // could not be written back as source.
  if (text.starts_with('#')) {
    error =
        "the question begins with \"#\", which marks a comment in a "
        "source; begin it otherwise";
    return std::nullopt;
  }
  const auto bytes = GameText(text, error);
  if (!bytes) return std::nullopt;
  return LayOutQuestion(*bytes, error);
}

std::optional<std::string> AnswerField(std::string_view text, char letter,
                                       std::string& error) {
  // Trimmed of spaces only: a tab is refused by GameText with its advice.
  const size_t first = text.find_first_not_of(' ');
  text = first == std::string_view::npos
             ? std::string_view()
             : text.substr(first, text.find_last_not_of(' ') - first + 1);
  auto bytes = GameText(text, error);
  if (!bytes) return std::nullopt;
  const std::string name = std::string("answer ") + letter;
  if (bytes->empty()) {
    error = name + " is empty";
    return std::nullopt;
  }
  // An answer 3 characters past kAnswerWidth is reported as "shorten it by 3".
  if (bytes->size() > kAnswerWidth) {
    error = name + " is " + Characters(bytes->size()) + " long; at most " +
            std::to_string(kAnswerWidth) + " fit: shorten it by " +
            std::to_string(bytes->size() - kAnswerWidth);
    return std::nullopt;
  }
  // Blank padding brings every accepted answer to exactly kAnswerWidth bytes.
  bytes->resize(kAnswerWidth, ' ');
  return bytes;
}

}  // namespace zq
