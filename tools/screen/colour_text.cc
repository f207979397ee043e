/*
 * Translates between PC text-cell attribute bytes and readable colour descriptions. ParseAttribute
 * splits the text with Words, takes off a trailing "blink", finds the "on" word and resolves each
 * side through ColourOf, which tries a number first and then compares Squeezed names with
 * kColourNames. ColourName and AttributeText go the other way, and ParseAttribute reads
 * AttributeText's output back to the same byte.
 */
#include "tools/screen/colour_text.h"

#include <array>
#include <cctype>
#include <vector>

#include "quizsource/message_text.h"
#include "tools/screen/text_util.h"

namespace zq::screen_tool {

namespace {

constexpr std::array<std::string_view, kColourCount> kColourNames = {
    "black",     "blue",          "green",       "cyan",
    "red",       "magenta",       "brown",       "light grey",
    "dark grey", "light blue",    "light green", "light cyan",
    "light red", "light magenta", "yellow",      "white"};

// `text` in small letters, with "gray" spelt "grey" and every blank, "-"
// and "_" dropped, so that "Light-Gray" and "light grey" compare equal.
std::string Squeezed(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Tabs are dropped along with blanks, "-" and "_", so "Light-Gray" squeezes to "lightgrey".
    if (c == ' ' || c == '-' || c == '_' || c == '\t') continue;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (size_t at = out.find("gray"); at != std::string::npos;
       at = out.find("gray", at)) {
    // "grey" is as long as "gray", so searching again from `at` cannot find the text just
    // replaced.
    out.replace(at, 4, "grey");
  }
  return out;
}

// The colour that the words `text` name or number, if below `limit`.
std::optional<int> ColourOf(std::string_view text, int limit,
                            std::string& why) {
  // Numbers are tried before names; a foreground of 15 is accepted but a background of 8 fails
  // here, because `limit` is 8 for backgrounds.
  if (auto number = ParseDecimalOrHex(text)) {
    if (*number >= 0 && *number < limit) return *number;
    why = "colour number " + std::string(text) + " is not 0-" +
          std::to_string(limit - 1);
    return std::nullopt;
  }
  const std::string wanted = Squeezed(text);
  for (int colour = 0; colour < kColourCount; ++colour) {
    if (Squeezed(kColourNames[colour]) != wanted) continue;
    // Only a background limit can reject a name, since every foreground name is below
    // kColourCount; hence the message speaks of the background.
    if (colour < limit) return colour;
    why = "background " + std::string(text) +
          " is not one of the first 8 colours (black to light grey); "
          "blink is bit 7";
    return std::nullopt;
  }
  why = "unknown colour '" + MessageText(text) + "'";
  return std::nullopt;
}

// The blank-separated words of `text`.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  // Leading, trailing and repeated whitespace produce no empty words, and all-blank text gives an
  // empty list.
  while (at < text.size()) {
    while (at < text.size() &&
           std::isspace(static_cast<unsigned char>(text[at])))
      ++at;
    size_t end = at;
    while (end < text.size() &&
           !std::isspace(static_cast<unsigned char>(text[end])))
      ++end;
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// The words from `first` to `last` (exclusive) as one text.
std::string Joined(const std::vector<std::string_view>& words, size_t first,
                   size_t last) {
  std::string out;
  for (size_t i = first; i < last; ++i) {
    // Words are joined with one blank; Squeezed drops it again, so "light   cyan" and "light cyan"
    // compare equal.
    if (!out.empty()) out += ' ';
    out += words[i];
  }
  return out;
}

}  // namespace

// Masking with 15 keeps the index in range for any int, so 17 names "blue".
std::string_view ColourName(int colour) { return kColourNames[colour & 15]; }

std::optional<uint8_t> ParseAttribute(std::string_view text, std::string& why) {
  std::vector<std::string_view> words = Words(text);
  if (words.empty()) {
    why = "no colour given";
    return std::nullopt;
  }
  // A lone number is the whole byte; a lone word that is not a number falls through and is read as
  // a foreground name.
  if (words.size() == 1) {
    if (auto number = ParseDecimalOrHex(words[0])) {
      if (*number >= 0 && *number <= 0xFF) return static_cast<uint8_t>(*number);
      why = "attribute " + std::string(words[0]) + " is not 0-255";
      return std::nullopt;
    }
  }
  uint8_t blink = 0;
  // Text made only of "blink" leaves no words, so `on` stays 0 and the foreground error below
  // reports it.
  if (Squeezed(words.back()) == "blink") {
    blink = kBlinkBit;
    words.pop_back();
  }
  size_t on = 0;
  while (on < words.size() && Squeezed(words[on]) != "on") ++on;
  if (on == 0) {
    why = "no foreground colour in '" + MessageText(text) + "'";
    return std::nullopt;
  }
  const auto foreground = ColourOf(Joined(words, 0, on), kColourCount, why);
  if (!foreground) return std::nullopt;
  int background = 0;
  if (on < words.size()) {
    if (on + 1 == words.size()) {
      why = "no background colour after 'on'";
      return std::nullopt;
    }
    const auto colour =
        ColourOf(Joined(words, on + 1, words.size()), kBackgroundCount, why);
    if (!colour) return std::nullopt;
    background = *colour;
  }
  // Shifting binds tighter than |, so "yellow on blue blink" gives 0x80 | 1 << 4 | 14 = 0x9E.
  return static_cast<uint8_t>(blink | background << 4 | *foreground);
}

std::string AttributeText(uint8_t attribute) {
  std::string text(ColourName(attribute & 0x0F));
  text += " on ";
  // Only bits 4-6 name the background; bit 7 is written as " blink", so the text parses back to
  // the same byte.
  text += ColourName((attribute >> 4) & 0x07);
  if (attribute & kBlinkBit) text += " blink";
  return text;
}

}  // namespace zq::screen_tool
