#ifndef ZEMBAQIX_TOOLS_SCREEN_COLOUR_TEXT_H_
#define ZEMBAQIX_TOOLS_SCREEN_COLOUR_TEXT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq::screen_tool {

// The sixteen colours in PC order (blue is 1, red is 4, yellow is 14).
inline constexpr int kColourCount = 16;
inline constexpr int kBackgroundCount = 8;
inline constexpr uint8_t kBlinkBit = 0x80;

// The name of colour `colour` (0-15): "black", "light grey", "yellow".
std::string_view ColourName(int colour);

// The attribute that `text` describes: a number ("30", "0x1E"), or
// "FOREGROUND [on BACKGROUND] [blink]" with each colour a name ("light
// cyan", "LightCyan", "light-gray") or a number (0-15, background 0-7).
// On failure, nothing, with `why` saying what is wrong.
std::optional<uint8_t> ParseAttribute(std::string_view text, std::string& why);

// The readable form of `attribute`: "yellow on blue", "white on red blink".
std::string AttributeText(uint8_t attribute);

}  // namespace zq::screen_tool

#endif  // ZEMBAQIX_TOOLS_SCREEN_COLOUR_TEXT_H_
