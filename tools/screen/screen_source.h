#ifndef ZEMBAQIX_TOOLS_SCREEN_SCREEN_SOURCE_H_
#define ZEMBAQIX_TOOLS_SCREEN_SCREEN_SOURCE_H_

#include <string>
#include <string_view>

#include "tools/screen/screen_file.h"

namespace zq::screen_tool {

// The editable text form of a screen file:
//
//   origin = B800:0000            where the data was saved from (optional)
//   default = light grey on black the colour of a blank key (optional)
//   [picture]                     up to 25 rows of up to 80 glyphs
//   [colours]                     lines "KEY = COLOUR"
//   [attributes]                  up to 25 rows of up to 80 keys
//   [raw]                         lines "ROW COL = BYTE BYTE ..." (optional)
//
// Picture glyphs are code page 437 characters written as Unicode; "␀"
// (U+2400) stands for byte 0 and "⍽" (U+237D) for byte 255. Short rows and
// missing rows are blanks in the default colour.

// The screen that source `text` describes. Errors throw ToolError naming
// `file_name` and the line.
ScreenFile ParseScreenSource(std::string_view text,
                             const std::string& file_name);

// The source of `screen`; ParseScreenSource of it gives `screen` back.
std::string WriteScreenSource(const ScreenFile& screen);

// The picture glyph of byte `code`: the code page 437 glyph, or the markers
// for 0 and 255, which would otherwise look like blanks.
char32_t PictureGlyph(uint8_t code);

}  // namespace zq::screen_tool

#endif  // ZEMBAQIX_TOOLS_SCREEN_SCREEN_SOURCE_H_
