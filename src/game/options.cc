#include "game/options.h"

#include <cmath>
#include <cstdlib>

#include "pc/cp437.h"

namespace zq {

namespace {

constexpr size_t kMaxNameLength = 8;

bool Contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string CommandTail(const std::vector<std::string>& args) {
  // The arguments come as the terminal's UTF-8; the game's text is code
  // page 437, as the keys typed at its prompts give it.
  std::string tail;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) tail += ' ';
    tail += TypedCp437(args[i]);
  }
  const size_t end = tail.find_first_of(std::string_view("\r\0", 2));
  if (end != std::string::npos) tail.resize(end);
  const size_t start = tail.find_first_not_of(' ');
  tail.erase(0, start == std::string::npos ? tail.size() : start);
  for (char& c : tail) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return tail;
}

double ReadLeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    number += text[i++];
  }
  while (i < text.size() && IsDigit(text[i])) number += text[i++];
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && IsDigit(text[i])) number += text[i++];
  }
  // A lone sign or point reads as 0, as strtod leaves it.
  return std::strtod(number.c_str(), nullptr);
}

Options ParseOptions(std::string_view tail) {
  Options options;
  if (Contains(tail, "NOSOUND")) options.sound_mode = SoundMode::kOff;
  if (Contains(tail, "SOMESOUND")) options.sound_mode = SoundMode::kReduced;

  // Every Q: counts and the last one wins; the two characters after it are
  // read, blanks when the line ends there.
  const std::string padded = std::string(tail) + "   ";
  for (size_t i = padded.find("Q:"); i != std::string::npos;
       i = padded.find("Q:", i + 1)) {
    const double v =
        ReadLeadingNumber(std::string_view(padded).substr(i + 2, 2));
    options.round_limit = static_cast<int16_t>(std::nearbyint(v + 1));
  }

  const size_t p = tail.find("P:");
  if (p != std::string_view::npos) {
    const std::string_view name = tail.substr(p + 2);
    if (name.size() > kMaxNameLength) {
      options.bad_player_option = true;
    } else {
      options.player_name = std::string(name);
    }
  }

  options.monochrome = Contains(tail, "NOCOLOR");
  return options;
}

}  // namespace zq
