#include "tools/screen/screen_source.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "pc/cp437.h"
#include "quizsource/message_text.h"
#include "tools/screen/colour_text.h"
#include "tools/screen/text_util.h"

namespace zq::screen_tool {

namespace {

constexpr char32_t kZeroGlyph = 0x2400;  // SYMBOL FOR NULL
constexpr char32_t kFullGlyph = 0x237D;  // SHOULDERED OPEN BOX
constexpr uint8_t kBlank = 32;
constexpr uint8_t kDefaultAttribute = 0x07;

enum class Section { kSettings, kPicture, kColours, kAttributes, kRaw };

struct SectionName {
  std::string_view name;
  Section section;
};
constexpr SectionName kSectionNames[] = {
    {"picture", Section::kPicture}, {"colours", Section::kColours},
    {"colors", Section::kColours},  {"attributes", Section::kAttributes},
    {"raw", Section::kRaw},
};

// The keys the dump gives to colours, in the order it hands them out: none
// of them is a blank, "#", "=", "[" or "]", and each is one column wide.
std::vector<char32_t> KeyPool() {
  std::vector<char32_t> pool;
  std::string_view ascii =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
      "!$%&*+-/:;<>?@^_~|(){}.,'\"`\\";
  for (char c : ascii) pool.push_back(static_cast<unsigned char>(c));
  for (char32_t c = 0xC0; c <= 0xFF; ++c) {
    if (c != 0xD7 && c != 0xF7) pool.push_back(c);  // not × or ÷
  }
  for (char32_t c = 0x391; c <= 0x3A9; ++c) {
    if (c != 0x3A2) pool.push_back(c);  // Greek capitals
  }
  for (char32_t c = 0x3B1; c <= 0x3C9; ++c) pool.push_back(c);
  for (char32_t c = 0x410; c <= 0x44F; ++c) pool.push_back(c);  // Cyrillic
  return pool;
}

// The section that `line` opens, if it is a section header such as
// "[picture]" (any letter case, blanks after it allowed).
std::optional<Section> SectionHeader(std::string_view line) {
  line = TrimRight(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') {
    return std::nullopt;
  }
  std::string name;
  for (char c : line.substr(1, line.size() - 2)) {
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const SectionName& s : kSectionNames) {
    if (s.name == name) return s.section;
  }
  return std::nullopt;
}

// A code point quoted for a message: the glyph and its number, or just the
// number for a control character.
std::string Quoted(char32_t c) {
  if (IsControlCharacter(c)) return CodePointName(c);
  std::string out = "'";
  AppendUtf8(c, out);
  return out + "' (" + CodePointName(c) + ")";
}

// A byte written as decimal or as 0x hex.
std::optional<uint8_t> ParseByte(std::string_view text) {
  const auto value = ParseDecimalOrHex(text);
  if (!value || *value < 0 || *value > 0xFF) return std::nullopt;
  return static_cast<uint8_t>(*value);
}

// Reads a source line by line, section by section.
class SourceParser {
 public:
  explicit SourceParser(const std::string& file_name) : file_name_(file_name) {
    for (VideoCell& cell : screen_.cells) cell = {kBlank, 0};
  }

  ScreenFile Parse(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // BOM
    while (!text.empty()) {
      ++line_;
      const size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      RefuseNul(line);
      Take(line);
    }
    if (!seen_[static_cast<int>(Section::kPicture)]) {
      line_ = 0;
      Fail("no [picture] section");
    }
    ResolveAttributes();
    ApplyRaw();
    return screen_;
  }

 private:
  // A row of attribute keys: the line it came from and its screen row.
  struct KeyRow {
    int line;
    int row;
    std::vector<char32_t> keys;
  };
  struct RawRun {
    int index;
    std::vector<uint8_t> bytes;
  };

  [[noreturn]] void Fail(const std::string& why) const {
    const std::string where =
        line_ > 0 ? file_name_ + ":" + std::to_string(line_) : file_name_;
    throw ToolError(where + ": " + why);
  }

  // A NUL byte has no place in a text source (it is usually a binary file
  // given by mistake): named, with its column, before anything else.
  void RefuseNul(std::string_view line) const {
    const size_t nul = line.find('\0');
    if (nul == std::string_view::npos) return;
    size_t column = 1;
    for (size_t i = 0; i < nul; ++i) {
      // Every byte but a UTF-8 continuation byte starts a column.
      if ((static_cast<uint8_t>(line[i]) & 0xC0) != 0x80) ++column;
    }
    Fail("a NUL byte at column " + std::to_string(column) +
         " (a picture writes the character 0 as ␀)");
  }

  // Hands one line to the section it belongs to, or opens a new section.
  void Take(std::string_view line) {
    const bool grid =
        section_ == Section::kPicture || section_ == Section::kAttributes;
    // In a grid only the known headers end the section; elsewhere any
    // bracketed name is meant as one.
    if (const auto next = SectionHeader(line)) {
      Open(*next, line);
      return;
    }
    if (grid) {
      GridLine(line);
      return;
    }
    const std::string_view content = Trim(line);
    if (content.empty() || content.front() == '#') return;
    if (content.front() == '[' && content.back() == ']') {
      Fail("unknown section " + MessageText(content) +
           " (known: [picture], [colours], [attributes], [raw])");
    }
    switch (section_) {
      case Section::kSettings:
        Setting(content);
        break;
      case Section::kColours:
        ColourLine(content);
        break;
      case Section::kRaw:
        RawLine(content);
        break;
      default:
        break;
    }
  }

  // Starts section `section`; each may come once.
  void Open(Section section, std::string_view header) {
    bool& seen = seen_[static_cast<int>(section)];
    if (seen) Fail("a second " + std::string(TrimRight(header)) + " section");
    seen = true;
    section_ = section;
    grid_rows_ = 0;
  }

  // The code points of `line`; malformed UTF-8 is an error.
  std::vector<char32_t> CodePoints(std::string_view line) const {
    std::vector<char32_t> out;
    while (!line.empty()) {
      const auto c = TakeUtf8(line);
      if (!c) {
        Fail("not valid UTF-8 after column " + std::to_string(out.size()));
      }
      out.push_back(*c);
    }
    return out;
  }

  // A row of the picture or of the attribute keys.
  void GridLine(std::string_view line) {
    const bool picture = section_ == Section::kPicture;
    const char* what = picture ? "picture" : "attribute";
    if (grid_rows_ == kScreenRows) {
      if (Trim(line).empty()) return;
      Fail(std::string("more than ") + std::to_string(kScreenRows) + " " +
           what + " rows");
    }
    std::vector<char32_t> glyphs = CodePoints(line);
    // Blanks past the last column change nothing; editors leave them about.
    while (glyphs.size() > static_cast<size_t>(kScreenColumns) &&
           glyphs.back() == ' ') {
      glyphs.pop_back();
    }
    if (glyphs.size() > static_cast<size_t>(kScreenColumns)) {
      Fail(std::string(what) + " row " + std::to_string(grid_rows_ + 1) +
           " is " + std::to_string(glyphs.size()) +
           " columns wide, more than " + std::to_string(kScreenColumns));
    }
    const int row = grid_rows_++;
    if (!picture) {
      key_rows_.push_back({line_, row, std::move(glyphs)});
      return;
    }
    for (size_t col = 0; col < glyphs.size(); ++col) {
      screen_.cells[row * kScreenColumns + col].character =
          PictureByte(glyphs[col], col);
    }
  }

  // The byte of a picture glyph.
  uint8_t PictureByte(char32_t glyph, size_t col) const {
    if (glyph == kZeroGlyph) return 0;
    if (glyph == kFullGlyph) return 0xFF;
    if (const auto code = UnicodeToCp437(glyph)) return *code;
    std::string why = Quoted(glyph) + " at column " + std::to_string(col + 1) +
                      " is not in code page 437";
    if (glyph == '\t') why += " (write blanks instead of tabs)";
    Fail(why);
  }

  // "origin = B800:0000" or "default = COLOUR".
  void Setting(std::string_view content) {
    const size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
      Fail(
          "expected 'origin = SEGMENT:OFFSET', 'default = COLOUR' or a "
          "section header such as [picture]");
    }
    const std::string_view name = Trim(content.substr(0, equals));
    const std::string_view value = WithoutComment(content.substr(equals + 1));
    if (name == "origin") {
      const auto origin = ParseIntPair(value, ":", 16);
      if (!origin || origin->first < 0 || origin->first > 0xFFFF ||
          origin->second < 0 || origin->second > 0xFFFF) {
        Fail("origin '" + MessageText(value) +
             "' is not SEGMENT:OFFSET in hex, like B800:0000");
      }
      screen_.segment = static_cast<uint16_t>(origin->first);
      screen_.offset = static_cast<uint16_t>(origin->second);
    } else if (name == "default") {
      default_attribute_ = Attribute(value);
    } else {
      Fail("unknown setting '" + MessageText(name) +
           "' (known: origin, default)");
    }
  }

  // `text` up to a "#" comment, trimmed.
  static std::string_view WithoutComment(std::string_view text) {
    return Trim(text.substr(0, text.find('#')));
  }

  uint8_t Attribute(std::string_view text) const {
    std::string why;
    const auto attribute = ParseAttribute(text, why);
    if (!attribute) Fail(why);
    return *attribute;
  }

  // "KEY = COLOUR".
  void ColourLine(std::string_view content) {
    std::string_view rest = content;
    const auto key = TakeUtf8(rest);
    if (!key) Fail("not valid UTF-8");
    if (*key < 0x21 || *key == 0x7F || *key == '=' || *key == '[' ||
        *key == ']') {
      Fail(
          "a colour key must be one character other than a blank, '#', "
          "'=', '[' or ']'");
    }
    rest = Trim(rest);
    if (rest.empty() || rest.front() != '=') {
      Fail(
          "expected 'KEY = COLOUR' with a one-character key, like "
          "'Y = yellow on blue'");
    }
    const uint8_t attribute = Attribute(WithoutComment(rest.substr(1)));
    const auto [it, added] =
        keys_.emplace(*key, KeyDefinition{attribute, line_});
    if (!added) {
      Fail("colour key " + Quoted(*key) + " is defined twice (first on line " +
           std::to_string(it->second.line) + ")");
    }
  }

  // "ROW COL = BYTE BYTE ...": characters stored from (ROW, COL) on.
  void RawLine(std::string_view content) {
    const size_t equals = content.find('=');
    const auto place = equals == std::string_view::npos
                           ? std::nullopt
                           : ParseIntPair(content.substr(0, equals), " \t", 10);
    if (!place) {
      Fail("expected 'ROW COL = BYTE BYTE ...', like '1 1 = 0 255'");
    }
    const auto [row, col] = *place;
    if (row < 1 || row > kScreenRows || col < 1 || col > kScreenColumns) {
      Fail("row " + std::to_string(row) + " column " + std::to_string(col) +
           " is off the 25 x 80 screen");
    }
    RawRun run{(row - 1) * kScreenColumns + (col - 1), {}};
    std::string_view bytes = WithoutComment(content.substr(equals + 1));
    while (!(bytes = Trim(bytes)).empty()) {
      const size_t end = bytes.find_first_of(" \t");
      const std::string_view word = bytes.substr(0, end);
      const auto value = ParseByte(word);
      if (!value) Fail("'" + MessageText(word) + "' is not a byte (0-255)");
      run.bytes.push_back(*value);
      bytes.remove_prefix(word.size());
    }
    if (run.index + run.bytes.size() > static_cast<size_t>(kScreenCells)) {
      Fail("the bytes run past the last cell of the screen");
    }
    raw_.push_back(std::move(run));
  }

  // Gives every cell the colour of its key (the default for a blank key,
  // a short row or a missing row).
  void ResolveAttributes() {
    for (VideoCell& cell : screen_.cells) cell.attribute = default_attribute_;
    for (const KeyRow& row : key_rows_) {
      for (size_t col = 0; col < row.keys.size(); ++col) {
        const char32_t key = row.keys[col];
        if (key == ' ') continue;
        const auto it = keys_.find(key);
        if (it == keys_.end()) {
          line_ = row.line;
          Fail("unknown colour key " + Quoted(key) + " at column " +
               std::to_string(col + 1) + " (define it under [colours])");
        }
        screen_.cells[row.row * kScreenColumns + col].attribute =
            it->second.attribute;
      }
    }
  }

  void ApplyRaw() {
    for (const RawRun& run : raw_) {
      for (size_t i = 0; i < run.bytes.size(); ++i) {
        screen_.cells[run.index + i].character = run.bytes[i];
      }
    }
  }

  struct KeyDefinition {
    uint8_t attribute;
    int line;
  };

  const std::string file_name_;
  int line_ = 0;
  Section section_ = Section::kSettings;
  std::array<bool, 5> seen_{};
  int grid_rows_ = 0;
  ScreenFile screen_;
  uint8_t default_attribute_ = kDefaultAttribute;
  std::map<char32_t, KeyDefinition> keys_;
  std::vector<KeyRow> key_rows_;
  std::vector<RawRun> raw_;
};

// The attributes of `screen`, most used first (ties: lower value first).
std::vector<uint8_t> AttributesByUse(const ScreenFile& screen) {
  std::array<int, 256> uses{};
  for (const VideoCell& cell : screen.cells) ++uses[cell.attribute];
  std::vector<uint8_t> order;
  for (int a = 0; a < 256; ++a) {
    if (uses[a] > 0) order.push_back(static_cast<uint8_t>(a));
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](uint8_t a, uint8_t b) { return uses[a] > uses[b]; });
  return order;
}

// A key for each attribute of `by_use` but the first (the default): the
// initial of its foreground colour ("Y" for yellow, then "y") where that is
// still free, else the next free key of the pool.
std::array<char32_t, 256> ChooseKeys(const std::vector<uint8_t>& by_use) {
  const std::vector<char32_t> pool = KeyPool();
  std::set<char32_t> used;
  auto pool_next = pool.begin();
  std::array<char32_t, 256> key_of{};
  for (size_t i = 1; i < by_use.size(); ++i) {
    const char initial = ColourName(by_use[i] & 0x0F).front();
    char32_t key = static_cast<char32_t>(std::toupper(initial));
    if (used.contains(key)) key = static_cast<char32_t>(initial);
    while (used.contains(key)) key = *pool_next++;
    used.insert(key);
    key_of[by_use[i]] = key;
  }
  return key_of;
}

// `text` without trailing blanks.
void DropTrailingBlanks(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

}  // namespace

char32_t PictureGlyph(uint8_t code) {
  if (code == 0) return kZeroGlyph;
  if (code == 0xFF) return kFullGlyph;
  return Cp437ToUnicode(code);
}

ScreenFile ParseScreenSource(std::string_view text,
                             const std::string& file_name) {
  return SourceParser(file_name).Parse(text);
}

std::string WriteScreenSource(const ScreenFile& screen) {
  const std::vector<uint8_t> by_use = AttributesByUse(screen);
  const uint8_t default_attribute = by_use.front();
  const std::array<char32_t, 256> key_of = ChooseKeys(by_use);

  char origin[32];
  std::snprintf(origin, sizeof origin, "origin = %04X:%04X\n", screen.segment,
                screen.offset);
  std::string out =
      "# A Zembaqix screen. Build it with:  zembaqix-screen build SOURCE -o "
      "FILE\n"
      "# [picture] holds the glyphs, [attributes] one colour key per cell, "
      "[colours]\n"
      "# what each key means; a blank key takes the default colour.\n";
  out += origin;
  out += "default = " + AttributeText(default_attribute) + "\n";

  std::string raw;
  out += "\n[picture]\n";
  for (int row = 0; row < kScreenRows; ++row) {
    std::string line;
    for (int col = 0; col < kScreenColumns; ++col) {
      AppendUtf8(
          PictureGlyph(screen.cells[row * kScreenColumns + col].character),
          line);
    }
    DropTrailingBlanks(line);
    // A row that reads as a section header keeps its "[" in [raw].
    if (SectionHeader(line)) {
      line[0] = ' ';
      raw += std::to_string(row + 1) + " 1 = " + std::to_string('[') + "\n";
    }
    out += line + "\n";
  }

  out += "\n[colours]\n";
  for (size_t i = 1; i < by_use.size(); ++i) {
    AppendUtf8(key_of[by_use[i]], out);
    out += " = " + AttributeText(by_use[i]) + "\n";
  }

  out += "\n[attributes]\n";
  std::vector<std::string> key_rows;
  for (int row = 0; row < kScreenRows; ++row) {
    std::string line;
    for (int col = 0; col < kScreenColumns; ++col) {
      const uint8_t a = screen.cells[row * kScreenColumns + col].attribute;
      AppendUtf8(a == default_attribute ? U' ' : key_of[a], line);
    }
    DropTrailingBlanks(line);
    key_rows.push_back(line);
  }
  while (!key_rows.empty() && key_rows.back().empty()) key_rows.pop_back();
  for (const std::string& line : key_rows) out += line + "\n";

  if (!raw.empty()) out += "\n[raw]\n" + raw;
  return out;
}

}  // namespace zq::screen_tool
