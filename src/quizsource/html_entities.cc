/*
 * Decodes HTML character references to UTF-8. DecodeHtmlEntities moves from one "&" to the next.
 * ReferenceBodyLength tells whether an "&" starts a well-formed body: letters or digits, maybe
 * after "#", closed by ";". ReferenceCharacter turns that body into a code point, as a decimal or
 * hexadecimal number or a name from the table, and AppendUtf8 writes it. An "&" without such a
 * body stays as text, but a well-formed body naming nothing fails the whole decode.
 */
#include "quizsource/html_entities.h"

#include <cctype>
#include <charconv>
#include <unordered_map>

#include "pc/cp437.h"

namespace zq {

namespace {

// Named references and their characters.
const std::unordered_map<std::string_view, char32_t>& NamedReferences() {
  // Built on first use and never destroyed. Keys view string literals, which live for the whole
  // program; lookups are case-sensitive, so "Auml" and "auml" differ.
  static const auto* table = new std::unordered_map<std::string_view, char32_t>{
      {"quot", 0x22},     {"amp", 0x26},      {"apos", 0x27},
      {"lt", 0x3C},       {"gt", 0x3E},       {"nbsp", 0xA0},
      {"iexcl", 0xA1},    {"cent", 0xA2},     {"pound", 0xA3},
      {"curren", 0xA4},   {"yen", 0xA5},      {"brvbar", 0xA6},
      {"sect", 0xA7},     {"uml", 0xA8},      {"copy", 0xA9},
      {"ordf", 0xAA},     {"laquo", 0xAB},    {"not", 0xAC},
      {"shy", 0xAD},      {"reg", 0xAE},      {"macr", 0xAF},
      {"deg", 0xB0},      {"plusmn", 0xB1},   {"sup2", 0xB2},
      {"sup3", 0xB3},     {"acute", 0xB4},    {"micro", 0xB5},
      {"para", 0xB6},     {"middot", 0xB7},   {"cedil", 0xB8},
      {"sup1", 0xB9},     {"ordm", 0xBA},     {"raquo", 0xBB},
      {"frac14", 0xBC},   {"frac12", 0xBD},   {"frac34", 0xBE},
      {"iquest", 0xBF},   {"Agrave", 0xC0},   {"Aacute", 0xC1},
      {"Acirc", 0xC2},    {"Atilde", 0xC3},   {"Auml", 0xC4},
      {"Aring", 0xC5},    {"AElig", 0xC6},    {"Ccedil", 0xC7},
      {"Egrave", 0xC8},   {"Eacute", 0xC9},   {"Ecirc", 0xCA},
      {"Euml", 0xCB},     {"Igrave", 0xCC},   {"Iacute", 0xCD},
      {"Icirc", 0xCE},    {"Iuml", 0xCF},     {"ETH", 0xD0},
      {"Ntilde", 0xD1},   {"Ograve", 0xD2},   {"Oacute", 0xD3},
      {"Ocirc", 0xD4},    {"Otilde", 0xD5},   {"Ouml", 0xD6},
      {"times", 0xD7},    {"Oslash", 0xD8},   {"Ugrave", 0xD9},
      {"Uacute", 0xDA},   {"Ucirc", 0xDB},    {"Uuml", 0xDC},
      {"Yacute", 0xDD},   {"THORN", 0xDE},    {"szlig", 0xDF},
      {"agrave", 0xE0},   {"aacute", 0xE1},   {"acirc", 0xE2},
      {"atilde", 0xE3},   {"auml", 0xE4},     {"aring", 0xE5},
      {"aelig", 0xE6},    {"ccedil", 0xE7},   {"egrave", 0xE8},
      {"eacute", 0xE9},   {"ecirc", 0xEA},    {"euml", 0xEB},
      {"igrave", 0xEC},   {"iacute", 0xED},   {"icirc", 0xEE},
      {"iuml", 0xEF},     {"eth", 0xF0},      {"ntilde", 0xF1},
      {"ograve", 0xF2},   {"oacute", 0xF3},   {"ocirc", 0xF4},
      {"otilde", 0xF5},   {"ouml", 0xF6},     {"divide", 0xF7},
      {"oslash", 0xF8},   {"ugrave", 0xF9},   {"uacute", 0xFA},
      {"ucirc", 0xFB},    {"uuml", 0xFC},     {"yacute", 0xFD},
      {"thorn", 0xFE},    {"yuml", 0xFF},     {"OElig", 0x152},
      {"oelig", 0x153},   {"Scaron", 0x160},  {"scaron", 0x161},
      {"Yuml", 0x178},    {"fnof", 0x192},    {"circ", 0x2C6},
      {"tilde", 0x2DC},   {"Alpha", 0x391},   {"Beta", 0x392},
      {"Gamma", 0x393},   {"Delta", 0x394},   {"Theta", 0x398},
      {"Lambda", 0x39B},  {"Pi", 0x3A0},      {"Sigma", 0x3A3},
      {"Phi", 0x3A6},     {"Psi", 0x3A8},     {"Omega", 0x3A9},
      {"alpha", 0x3B1},   {"beta", 0x3B2},    {"gamma", 0x3B3},
      {"delta", 0x3B4},   {"epsilon", 0x3B5}, {"theta", 0x3B8},
      {"lambda", 0x3BB},  {"mu", 0x3BC},      {"pi", 0x3C0},
      {"sigma", 0x3C3},   {"tau", 0x3C4},     {"phi", 0x3C6},
      {"omega", 0x3C9},   {"ensp", 0x2002},   {"emsp", 0x2003},
      {"thinsp", 0x2009}, {"ndash", 0x2013},  {"mdash", 0x2014},
      {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"sbquo", 0x201A},
      {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"bdquo", 0x201E},
      {"dagger", 0x2020}, {"Dagger", 0x2021}, {"bull", 0x2022},
      {"hellip", 0x2026}, {"permil", 0x2030}, {"prime", 0x2032},
      {"Prime", 0x2033},  {"lsaquo", 0x2039}, {"rsaquo", 0x203A},
      {"euro", 0x20AC},   {"trade", 0x2122},  {"minus", 0x2212},
      {"infin", 0x221E},  {"le", 0x2264},     {"ge", 0x2265},
      {"ne", 0x2260},     {"asymp", 0x2248},  {"radic", 0x221A},
  };
  return *table;
}

// The character of the reference body between "&" and ";" (without
// them), or nothing when it names none.
std::optional<char32_t> ReferenceCharacter(std::string_view body) {
  if (body.starts_with('#')) {
    body.remove_prefix(1);
    int base = 10;
    // "x" or "X" after "#" switches to hexadecimal: "#x41" is 0x41.
    if (body.starts_with('x') || body.starts_with('X')) {
      body.remove_prefix(1);
      base = 16;
    }
    uint32_t code = 0;
    const auto [end, error] =
        std::from_chars(body.data(), body.data() + body.size(), code, base);
    // Rejected: no digits, trailing characters ("#12ab" stops at 'a'), overflow, zero, values past
    // 0x10FFFF and surrogates. So "#x" and "#0" give nothing.
    if (body.empty() || error != std::errc() ||
        end != body.data() + body.size() || code == 0 || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
      return std::nullopt;
    return static_cast<char32_t>(code);
  }
  const auto& named = NamedReferences();
  const auto it = named.find(body);
  if (it == named.end()) return std::nullopt;
  return it->second;
}

// The length of the reference body at the start of `text` (up to, not
// including, the ";"), or 0 when `text` does not start one.
size_t ReferenceBodyLength(std::string_view text) {
  // A leading "#" is counted in the length, so the body handed on still starts with it.
  const size_t start = text.starts_with('#') ? 1 : 0;
  size_t length = start;
  while (length < text.size() &&
         std::isalnum(static_cast<unsigned char>(text[length])))
    ++length;
  const bool named_something = length > start;
  // "amp;x" gives 3, "amp x" gives 0, and "#;" gives 0 because nothing follows "#".
  return named_something && length < text.size() && text[length] == ';' ? length
                                                                        : 0;
}

}  // namespace

std::optional<std::string> DecodeHtmlEntities(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const size_t amp = text.find('&');
    // substr with npos copies the rest when no "&" is left.
    out += text.substr(0, amp);
    if (amp == std::string_view::npos) break;
    text.remove_prefix(amp + 1);
    const size_t length = ReferenceBodyLength(text);
    if (length == 0) {
      // A lone "&" stays, and scanning goes on just after it.
      out += '&';
      continue;
    }
    const auto c = ReferenceCharacter(text.substr(0, length));
    // A well-formed but unknown body such as "&foo;" makes the whole text fail, not just that
    // reference.
    if (!c) return std::nullopt;
    AppendUtf8(*c, out);
    // Skips the body and its ";".
    text.remove_prefix(length + 1);
  }
  return out;
}

}  // namespace zq
