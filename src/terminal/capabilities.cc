/*
 * Reads the strings the front end writes itself through a caller-given terminfo lookup, and strips
 * the padding from each. Fallbacks fill in a cursor-shape reset and a very visible cursor where
 * the terminal names none.
 */
#include "terminal/capabilities.h"

namespace zq {

namespace {

// What resets the cursor's shape (DECSCUSR 0) on a terminal that can set
// it but names no reset.
constexpr char kDefaultCursorShape[] = "\x1b[0 q";

}  // namespace

TerminalStrings ReadTerminalStrings(const CapabilityLookup& lookup) {
  auto read = [&lookup](const char* name) {
    return WithoutPadding(lookup(name));
  };
  TerminalStrings strings;
  strings.cursor_address = read("cup");
  strings.cursor_right = read("cuf");
  strings.set_cursor_shape = read("Ss");
  // The reset is looked up only when a shape can be set; otherwise both stay empty.
  if (!strings.set_cursor_shape.empty()) {
    strings.reset_cursor_shape = read("Se");
    if (strings.reset_cursor_shape.empty())
      strings.reset_cursor_shape = kDefaultCursorShape;
  }
  strings.clear_screen = read("clear");
  strings.plain_text = read("sgr0");
  strings.normal_cursor = read("cnorm");
  strings.hidden_cursor = read("civis");
  strings.very_visible_cursor = read("cvvis");
  if (strings.very_visible_cursor.empty())
    strings.very_visible_cursor = strings.normal_cursor;
  strings.leave_alternate = read("rmcup");
  return strings;
}

std::string WithoutPadding(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Skips from "$<" through the next ">"; an unclosed "$<" is copied as text, so "a$<5" stays
    // whole.
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      const size_t end = text.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace zq
