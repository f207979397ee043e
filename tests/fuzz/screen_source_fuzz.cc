// The screen tool's source parser under any text: it gives a screen or an
// error naming the file, and the source written from a screen parses back
// into the same screen.
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "tools/screen/screen_source.h"

using zq::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zq::screen_tool::ScreenFile screen;
  try {
    screen = zq::screen_tool::ParseScreenSource(text, "fuzz.screen");
  } catch (const zq::screen_tool::ToolError& error) {
    Require(std::string(error.what()).find("fuzz.screen") != std::string::npos,
            "an error that does not name the file");
    return 0;
  }
  const std::string written = zq::screen_tool::WriteScreenSource(screen);
  zq::screen_tool::ScreenFile again;
  try {
    again = zq::screen_tool::ParseScreenSource(written, "again.screen");
  } catch (const zq::screen_tool::ToolError&) {
    Require(false, "a written source does not parse");
  }
  Require(again == screen, "a written source parses into another screen");
  return 0;
}
