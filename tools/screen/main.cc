// zembaqix-screen: builds screen files from editable sources and shows,
// dumps or pages them.

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "dos/program_options.h"
#include "tools/screen/commands.h"
#include "tools/screen/screen_file.h"

int main(int argc, char** argv) {
  namespace tool = zq::screen_tool;
  CLI::App app{
      "Makes and inspects the game's screen files (ZEMBAQIX.SCR, "
      "ZEMBAQIX.OPN)."};
  // Exactly one subcommand must be given; none or several is a parse error.
  app.require_subcommand(1);
  // The subcommands share these variables; only the chosen subcommand's options fill them.
  std::string input;
  std::string output;
  bool mono = false;

  CLI::App* build = app.add_subcommand(
      "build", "Make a screen file from a source (picture and colours).");
  build->add_option("SOURCE", input, "the source text")->required();
  build->add_option("-o,--output", output, "the screen file to write")
      ->required();
  CLI::App* dump =
      app.add_subcommand("dump", "Print the source of a screen file.");
  dump->add_option("FILE", input, "the screen file")->required();
  CLI::App* show = app.add_subcommand(
      "show", "Show a screen file in colour on this terminal.");
  show->add_option("FILE", input, "the screen file")->required();
  show->add_flag("--mono", mono, "show it as a monochrome display would");
  CLI::App* html = app.add_subcommand(
      "html", "Write an HTML page that shows a screen file.");
  html->add_option("FILE", input, "the screen file")->required();
  html->add_option("-o,--output", output, "the page to write")->required();
  html->add_flag("--mono", mono, "show it as a monochrome display would");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help or error text; help returns 0 and keeps status 0, every other parse
    // failure ends with 1.
    return zq::FinishStandardOutput("zembaqix-screen",
                                    app.exit(e) == 0 ? 0 : 1);
  }

  // Only ToolError is turned into a message and status 1; any other exception leaves main
  // uncaught.
  try {
    if (*build) {
      tool::BuildCommand(input, output);
    } else if (*dump) {
      // dump and show write their whole result to standard output only after it has been built, so
      // a failure prints nothing there.
      std::cout << tool::DumpCommand(input);
    } else if (*show) {
      std::cout << tool::ShowCommand(input, mono);
    } else if (*html) {
      tool::HtmlCommand(input, output, mono);
    }
  } catch (const tool::ToolError& e) {
    std::cerr << "zembaqix-screen: " << e.what() << "\n";
    return 1;
  }
  return zq::FinishStandardOutput("zembaqix-screen");
}
