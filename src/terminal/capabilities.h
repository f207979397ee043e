#ifndef ZEMBAQIX_TERMINAL_CAPABILITIES_H_
#define ZEMBAQIX_TERMINAL_CAPABILITIES_H_

#include <functional>
#include <string>
#include <string_view>

namespace zq {

// The terminal's own strings that the front end writes itself, beside what
// curses draws: read once from terminfo when the terminal is taken over,
// each without terminfo's padding ("$<50>"). Curses turns padding into
// delays; written straight to the terminal it would show as text. Empty
// where the terminal lacks the string.
struct TerminalStrings {
  std::string cursor_address;       // cup: a template of row and column
  std::string cursor_right;         // cuf: a template of a count
  std::string set_cursor_shape;     // Ss: a template of a DECSCUSR shape
  std::string reset_cursor_shape;   // Se, or DECSCUSR 0 where only Ss is
  std::string clear_screen;         // clear
  std::string plain_text;           // sgr0
  std::string normal_cursor;        // cnorm
  std::string hidden_cursor;        // civis
  std::string very_visible_cursor;  // cvvis, or cnorm where it is missing
  std::string leave_alternate;      // rmcup: empty without an alternate screen
};

// A terminfo string capability by its name, "" when the terminal lacks it.
using CapabilityLookup = std::function<std::string(const char* name)>;

// The strings of the terminal that `lookup` describes.
TerminalStrings ReadTerminalStrings(const CapabilityLookup& lookup);

// `text` without terminfo padding ("$<5>", "$<2*/>").
std::string WithoutPadding(std::string_view text);

}  // namespace zq

#endif  // ZEMBAQIX_TERMINAL_CAPABILITIES_H_
