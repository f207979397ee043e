/*
 * Replaces typographic characters the game cannot draw with plain look-alikes, and reports for
 * each kind how many were replaced and on which line the first one was. FoldTypography walks the
 * UTF-8 text one character at a time and looks each decoded character up in kPlainForms. It
 * tallies hits by the kind index, which also picks the warning text from kKinds; PlainTypography
 * keeps only the text.
 */
#include "quizsource/typography.h"

#include <array>

#include "pc/cp437.h"

namespace zq {

namespace {

// The kinds, in the order their warnings are given.
constexpr std::array<std::string_view, 8> kKinds = {
    "curly quotes replaced by straight ones",
    "long dashes and minus signs replaced by \"-\"",
    "ellipses replaced by \"...\"",
    "no-break and other wide or narrow spaces replaced by plain spaces",
    "multiplication signs replaced by \"x\"",
    "trade mark, copyright and euro signs replaced by letters",
    "invisible characters (soft hyphens, zero-width spaces) removed",
    "accents written on their own replaced by \"'\"",
};

struct Plain {
  char32_t c;
  std::string_view plain;
  // Must be below kKinds.size(), because FoldTypography uses it unchecked to index its tally
  // array.
  size_t kind;  // index into kKinds
};

// Characters the game has no picture for, with the plain text that looks
// like them. Characters the game can show (the half, the degree sign, the
// German sharp s) are not here.
constexpr Plain kPlainForms[] = {
    {0x2018, "'", 0},   {0x2019, "'", 0},   {0x201A, "'", 0},
    {0x201B, "'", 0},   {0x2032, "'", 0},   {0x2039, "'", 0},
    {0x203A, "'", 0},   {0x02BC, "'", 0},   {0x201C, "\"", 0},
    {0x201D, "\"", 0},  {0x201E, "\"", 0},  {0x201F, "\"", 0},
    {0x2033, "\"", 0},  {0x2010, "-", 1},   {0x2011, "-", 1},
    {0x2012, "-", 1},   {0x2013, "-", 1},   {0x2014, "-", 1},
    {0x2015, "-", 1},   {0x2212, "-", 1},   {0x2026, "...", 2},
    {0x00A0, " ", 3},   {0x2002, " ", 3},   {0x2003, " ", 3},
    {0x2004, " ", 3},   {0x2005, " ", 3},   {0x2006, " ", 3},
    {0x2007, " ", 3},   {0x2008, " ", 3},   {0x2009, " ", 3},
    {0x200A, " ", 3},   {0x202F, " ", 3},   {0x205F, " ", 3},
    {0x3000, " ", 3},   {0x00D7, "x", 4},   {0x2122, "TM", 5},
    {0x00A9, "(c)", 5}, {0x00AE, "(R)", 5}, {0x20AC, "EUR", 5},
    {0x00AD, "", 6},    {0x200B, "", 6},    {0x200C, "", 6},
    {0x200D, "", 6},    {0x2060, "", 6},    {0xFEFF, "", 6},
    {0x00B4, "'", 7},
};

// A linear search of the table; nullptr means the character is kept as it is.
const Plain* PlainFormOf(char32_t c) {
  for (const Plain& p : kPlainForms) {
    if (p.c == c) return &p;
  }
  return nullptr;
}

}  // namespace

FoldedText FoldTypography(std::string_view text) {
  FoldedText folded;
  std::array<TypographyReplaced, kKinds.size()> found{};
  int line = 1;
  while (!text.empty()) {
    const std::string_view before = text;
    const auto c = TakeUtf8(text);
    const Plain* plain = c ? PlainFormOf(*c) : nullptr;
    if (plain == nullptr) {
      // Copies exactly the bytes TakeUtf8 consumed, so undecodable bytes and unlisted characters
      // pass through unchanged.
      folded.text += before.substr(0, before.size() - text.size());
      if (c == U'\n') ++line;
      continue;
    }
    folded.text += plain->plain;
    TypographyReplaced& kind = found[plain->kind];
    if (kind.count++ == 0) kind.first_line = line;
  }
  // Results follow kKinds order, not the order in which kinds first appear, and kinds never seen
  // are left out; `what` points at the static kKinds strings.
  for (size_t i = 0; i < kKinds.size(); ++i) {
    if (found[i].count == 0) continue;
    found[i].what = kKinds[i];
    folded.replaced.push_back(found[i]);
  }
  return folded;
}

std::string PlainTypography(std::string_view text) {
  return FoldTypography(text).text;
}

}  // namespace zq
