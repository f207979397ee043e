/*
 * Carries out zembaqix-screen's subcommands by chaining the screen-file reader, the source parser
 * and the file writer with the ANSI and HTML renderers. LoadPage serves show and html, so both
 * apply monochrome the same way.
 */
#include "tools/screen/commands.h"

#include "tools/common/input_file.h"
#include "tools/screen/render.h"
#include "tools/screen/screen_file.h"
#include "tools/screen/screen_source.h"

namespace zq::screen_tool {

namespace {

// The cells of screen file `file`, in monochrome when `mono` says so.
VideoPage LoadPage(const std::string& file, bool mono) {
  const ScreenFile screen = ReadScreenFile(file);
  return mono ? MonochromePage(screen.cells) : screen.cells;
}

}  // namespace

void BuildCommand(const std::string& source, const std::string& output) {
  const ScreenFile screen =
      ParseScreenSource(ReadWholeFile(source), InputName(source));
  // The whole source is parsed and encoded before the output file is touched.
  WriteFileAtomically(output, EncodeScreenFile(screen));
}

std::string DumpCommand(const std::string& file) {
  return WriteScreenSource(ReadScreenFile(file));
}

std::string ShowCommand(const std::string& file, bool mono) {
  return AnsiScreen(LoadPage(file, mono));
}

void HtmlCommand(const std::string& file, const std::string& page, bool mono) {
  // The title is marked so that colour and monochrome pages of one file can be told apart.
  const std::string title = file + (mono ? " (monochrome)" : "");
  WriteFileAtomically(page, HtmlScreen(LoadPage(file, mono), title));
}

}  // namespace zq::screen_tool
