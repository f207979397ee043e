#ifndef ZEMBAQIX_TOOLS_SCREEN_RENDER_H_
#define ZEMBAQIX_TOOLS_SCREEN_RENDER_H_

#include <string>
#include <string_view>

#include "pc/video_cell.h"

namespace zq::screen_tool {

// `page` with every attribute turned into its monochrome form, as the game
// shows the screen on a monochrome display.
VideoPage MonochromePage(const VideoPage& page);

// The screen as terminal text: UTF-8 glyphs coloured with ANSI SGR codes
// (the 16 PC colours, blink), one line per row.
std::string AnsiScreen(const VideoPage& page);

// A standalone HTML page that shows the screen in the PC palette with a
// code page 437-like monospace font; blinking cells blink.
std::string HtmlScreen(const VideoPage& page, std::string_view title);

}  // namespace zq::screen_tool

#endif  // ZEMBAQIX_TOOLS_SCREEN_RENDER_H_
