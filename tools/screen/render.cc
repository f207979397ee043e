/*
 * Renders a screen page as monochrome cells, as ANSI terminal text, or as a standalone HTML page.
 * ForEachRun splits each row into runs of one attribute, so AnsiScreen emits one SGR sequence and
 * HtmlScreen one span per run rather than per cell. Both convert characters from code page 437 to
 * UTF-8, and both read the attribute the same way: bits 0-3 foreground, bits 4-6 background, bit 7
 * blink.
 */
#include "tools/screen/render.h"

#include <array>

#include "pc/cp437.h"
#include "screen/image.h"
#include "tools/screen/colour_text.h"

namespace zq::screen_tool {

namespace {

// The ANSI colour number (0-7) of each PC colour 0-7: the two orders swap
// blue with red and cyan with brown.
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC palette as CSS colours.
constexpr std::array<std::string_view, kColourCount> kCssColours = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
    "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
    "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

// Calls `run(attribute, first, last)` for each run of cells of one
// attribute in row `row` (cell indexes, `last` exclusive).
template <typename Run>
void ForEachRun(const VideoPage& page, int row, Run run) {
  // The page is stored row by row, so row 2 starts at cell 2 * kScreenColumns.
  const int begin = row * kScreenColumns;
  const int end = begin + kScreenColumns;
  for (int first = begin; first < end;) {
    int last = first + 1;
    while (last < end && page[last].attribute == page[first].attribute) ++last;
    run(page[first].attribute, first, last);
    first = last;
  }
}

// The SGR sequence that sets `attribute`.
std::string Sgr(uint8_t attribute) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  // Foregrounds 8-15 use the bright codes 90-97: 0x1E (yellow on blue) gives 90 + 3 = 93 and 40 +
  // 4 = 44, so "\x1b[0;93;44m".
  const int ansi_foreground =
      (foreground >= 8 ? 90 : 30) + kAnsiOfPc[foreground & 7];
  // The leading 0 resets every attribute, so blink from an earlier run does not carry over.
  std::string sgr = "\x1b[0;";
  if (attribute & kBlinkBit) sgr += "5;";
  return sgr + std::to_string(ansi_foreground) + ";" +
         std::to_string(40 + kAnsiOfPc[background]) + "m";
}

// Appends UTF-8 `text` with the characters that HTML reserves escaped.
void AppendHtmlText(std::string_view text, std::string& out) {
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
}

}  // namespace

VideoPage MonochromePage(const VideoPage& page) {
  VideoPage mono = page;
  // Only attributes change; the characters and the caller's page are left as they were.
  for (VideoCell& cell : mono) cell.attribute = MonoAttribute(cell.attribute);
  return mono;
}

std::string AnsiScreen(const VideoPage& page) {
  std::string out;
  for (int row = 0; row < kScreenRows; ++row) {
    ForEachRun(page, row, [&](uint8_t attribute, int first, int last) {
      out += Sgr(attribute);
      for (int i = first; i < last; ++i) {
        AppendUtf8(Cp437ToUnicode(page[i].character), out);
      }
    });
    // Resetting before the newline keeps the row's last background from spreading to the end of
    // the terminal line.
    out += "\x1b[0m\n";
  }
  return out;
}

std::string HtmlScreen(const VideoPage& page, std::string_view title) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>";
  AppendHtmlText(title, out);
  out +=
      "</title>\n<style>\n"
      "body { background: #303030; margin: 2em; }\n"
      "pre.screen { display: inline-block; margin: 0; padding: 0.5em;\n"
      "  background: #000000; font-size: 20px; line-height: 1;\n"
      "  font-family: 'Perfect DOS VGA 437', 'Less Perfect DOS VGA',\n"
      "    'DejaVu Sans Mono', 'Consolas',\n"
      "    'Liberation Mono', monospace; }\n"
      ".k { animation: blink 1.1s step-end infinite; }\n"
      "@keyframes blink { 50% { color: transparent; } }\n";
  for (int colour = 0; colour < kColourCount; ++colour) {
    out += ".f" + std::to_string(colour) +
           " { color: " + std::string(kCssColours[colour]) + "; }\n";
  }
  // Background classes stop at 7 because bit 7 is blink, which the "k" class animates instead.
  for (int colour = 0; colour < kBackgroundCount; ++colour) {
    out += ".b" + std::to_string(colour) +
           " { background: " + std::string(kCssColours[colour]) + "; }\n";
  }
  out += "</style>\n</head>\n<body>\n<pre class=\"screen\">";
  for (int row = 0; row < kScreenRows; ++row) {
    ForEachRun(page, row, [&](uint8_t attribute, int first, int last) {
      out += "<span class=\"f" + std::to_string(attribute & 0x0F) + " b" +
             std::to_string((attribute >> 4) & 0x07) +
             ((attribute & kBlinkBit) ? " k" : "") + "\">";
      // Characters are converted to UTF-8 first and escaped afterwards, so the escaping sees the
      // characters the page will show.
      std::string glyphs;
      for (int i = first; i < last; ++i) {
        AppendUtf8(Cp437ToUnicode(page[i].character), glyphs);
      }
      AppendHtmlText(glyphs, out);
      out += "</span>";
    });
    out += "\n";
  }
  out += "</pre>\n</body>\n</html>\n";
  return out;
}

}  // namespace zq::screen_tool
