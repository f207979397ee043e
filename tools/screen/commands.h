#ifndef ZEMBAQIX_TOOLS_SCREEN_COMMANDS_H_
#define ZEMBAQIX_TOOLS_SCREEN_COMMANDS_H_

#include <string>

namespace zq::screen_tool {

// The commands of zembaqix-screen. Each throws ToolError (naming the file,
// and the line of a source) when an input cannot be used; nothing is
// written then.

// Makes screen file `output` from source file `source`.
void BuildCommand(const std::string& source, const std::string& output);
// The source text of screen file `file`.
std::string DumpCommand(const std::string& file);
// Screen file `file` as coloured terminal text (monochrome with `mono`).
std::string ShowCommand(const std::string& file, bool mono);
// Writes an HTML page of screen file `file` to `page`.
void HtmlCommand(const std::string& file, const std::string& page, bool mono);

}  // namespace zq::screen_tool

#endif  // ZEMBAQIX_TOOLS_SCREEN_COMMANDS_H_
