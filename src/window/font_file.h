#ifndef ZEMBAQIX_WINDOW_FONT_FILE_H_
#define ZEMBAQIX_WINDOW_FONT_FILE_H_

#include <filesystem>

#include "window/pc_font.h"

namespace zq {

// Reads the console font file `path`, plain or gzip-compressed; throws
// FontError naming the file when it is missing, damaged, or has no Unicode
// table.
ScreenFont LoadScreenFont(const std::filesystem::path& path);

// Where Debian's console fonts are installed (the console-setup-linux
// package), and the two VGA fonts the window draws with: the first has
// the accented letters, the second the PC's pictures, Greek and maths
// signs. Each code page 437 character comes from the first that has it.
inline constexpr const char* kConsoleFontDir = "/usr/share/consolefonts";
inline constexpr const char* kPcFontFiles[] = {"Uni2-VGA16.psf.gz",
                                               "FullGreek-VGA16.psf.gz"};

// Reads kPcFontFiles from `directory` and builds the PC font; a missing
// file throws a FontError that names it and the package to install.
PcFont LoadPcFont(const std::filesystem::path& directory = kConsoleFontDir);

}  // namespace zq

#endif  // ZEMBAQIX_WINDOW_FONT_FILE_H_
