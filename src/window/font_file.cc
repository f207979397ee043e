/*
 * Loads console fonts from disk. Each file is read whole through zlib's gz reader, which passes
 * plain files through unchanged and inflates gzip data, then is parsed as a ScreenFont. LoadPcFont
 * checks that every file in kPcFontFiles exists before reading it, and merges the fonts in that
 * order.
 */
#include "window/font_file.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace zq {

namespace {

constexpr size_t kReadChunk = 65536;

// The whole file, uncompressed when it is gzip data.
std::string ReadMaybeCompressed(const std::filesystem::path& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    throw FontError("cannot read the console font " + path.string() + ": " +
                    std::strerror(errno));
  }
  std::string bytes;
  // The 64 KiB read buffer lives on the stack.
  char buffer[kReadChunk];
  int n = 0;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
  const bool failed = n < 0;
  gzclose(file);
  if (failed) {
    throw FontError("the console font " + path.string() +
                    " is damaged (bad compressed data)");
  }
  return bytes;
}

}  // namespace

ScreenFont LoadScreenFont(const std::filesystem::path& path) {
  return ScreenFont::Parse(ReadMaybeCompressed(path), path.string());
}

PcFont LoadPcFont(const std::filesystem::path& directory) {
  std::vector<ScreenFont> fonts;
  for (const char* name : kPcFontFiles) {
    const std::filesystem::path path = directory / name;
    if (!std::filesystem::exists(path)) {
      throw FontError("the console font " + path.string() +
                      " is missing (install the console-setup-linux package)");
    }
    fonts.push_back(LoadScreenFont(path));
  }
  return BuildPcFont(fonts);
}

}  // namespace zq
