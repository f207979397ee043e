// Screen files (ZEMBAQIX.SCR, ZEMBAQIX.OPN) under any bytes: the game's
// loader takes a whole screen or refuses with its error and leaves the
// image untouched; the screen tool decodes the same files, and what it
// decodes it encodes back to the same bytes.
#include <cstdint>
#include <cstring>
#include <string>

#include "screen/image.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/screen/screen_file.h"

using zq::fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zq::fuzz::EnterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  zq::fixture::PutFile("ZEMBAQIX.SCR", bytes);

  zq::ScreenImage image;
  image.cells.back() = {0xAB, 0xCD};  // the spare cell: never loaded into
  bool loaded = true;
  try {
    zq::LoadScreenImage("ZEMBAQIX.SCR", image);
  } catch (const zq::ScreenImageError&) {
    loaded = false;
  }
  if (loaded) {
    Require(size >= zq::kScreenFileHeaderBytes + zq::kScreenImageBytes,
            "a short screen file loaded");
    for (int i = 0; i < zq::kScreenCells; ++i) {
      const size_t at = zq::kScreenFileHeaderBytes + 2 * i;
      Require(image.cells[i].character == data[at] &&
                  image.cells[i].attribute == data[at + 1],
              "a cell loaded other than the file holds it");
    }
  } else {
    for (int i = 0; i < zq::kScreenCells; ++i) {
      Require(image.cells[i].character == 0 && image.cells[i].attribute == 0,
              "a refused screen file changed the image");
    }
  }
  Require(image.cells.back().character == 0xAB &&
              image.cells.back().attribute == 0xCD,
          "the spare cell was written");

  try {
    const auto screen =
        zq::screen_tool::DecodeScreenFile(bytes, "ZEMBAQIX.SCR");
    Require(loaded, "the tool reads a screen file the game refuses");
    Require(zq::screen_tool::EncodeScreenFile(screen) == bytes,
            "a decoded screen file encodes to other bytes");
  } catch (const zq::screen_tool::ToolError&) {
  }
  return 0;
}
