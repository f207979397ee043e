// zembaqix-bank: builds the game's question bank from source files (plain
// text, CSV or GIFT), checks sources, writes a bank back as source and
// imports trivia JSON.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dos/program_options.h"
#include "tools/bank/bank_commands.h"

int main(int argc, char** argv) {
  CLI::App app{
      "Builds and checks the question bank of Zembaqix (ZEMBAQIX.ANS and "
      "ZEMBAQIX.QUE)."};
  // The dispatch below assumes that exactly one subcommand was parsed, so its final else branch
  // can only be import.
  app.require_subcommand(1);

  // --encoding: how the sources' bytes are read.
  const std::map<std::string, zq::SourceEncoding> encodings = {
      {"utf8", zq::SourceEncoding::kUtf8},
      {"utf-8", zq::SourceEncoding::kUtf8},
      {"latin1", zq::SourceEncoding::kWindows1252},
      {"windows-1252", zq::SourceEncoding::kWindows1252},
      {"cp1252", zq::SourceEncoding::kWindows1252}};
  // One variable serves build, check and import; only one of them runs, so they cannot clash.
  std::string encoding = "utf8";
  // With a transform and ignore_case, IsMember replaces the typed value with the matching map key
  // (for example "UTF8" becomes "utf8"), so encodings.at below finds it.
  const auto add_encoding = [&](CLI::App* command) {
    command
        ->add_option("--encoding", encoding,
                     "How the sources are written: utf8 (the default) or "
                     "latin1 (Windows-1252, as older Windows programs save)")
        ->transform(CLI::IsMember(encodings, CLI::ignore_case))
        ->option_text("utf8|latin1");
  };

  std::vector<std::string> build_sources;
  std::string build_dir;
  // Empty means a random seed, and 0 keeps the order of the sources.
  std::optional<uint32_t> build_seed;
  CLI::App* build =
      app.add_subcommand("build",
                         "Write ZEMBAQIX.ANS and ZEMBAQIX.QUE into a "
                         "directory from source files, in order");
  build
      ->add_option("SOURCE", build_sources,
                   "Question source files: plain text, CSV or GIFT "
                   "(-: standard input)")
      ->required();
  bool skip_invalid = false;
  build->add_flag("--skip-invalid", skip_invalid,
                  "Build the questions without errors and name each one "
                  "left out (default: a source with errors builds nothing)");
  add_encoding(build);
  build->add_option("-o,--output", build_dir, "Directory to write into")
      ->required();
  build->add_option("--seed", build_seed,
                    "Seed of the question order (0: the order of the "
                    "sources; default: random)");

  std::vector<std::string> check_sources;
  CLI::App* check = app.add_subcommand(
      "check", "Report every error of the sources and a summary");
  check
      ->add_option("SOURCE", check_sources,
                   "Question source files: plain text, CSV or GIFT "
                   "(-: standard input)")
      ->required();
  add_encoding(check);

  std::string dump_dir;
  CLI::App* dump = app.add_subcommand(
      "dump",
      "Write the bank in a directory back as source on standard output");
  dump->add_option("DIR", dump_dir, "Directory holding ZEMBAQIX.ANS")
      ->required();
  std::string dump_format = "text";
  // The transform lowers "CSV" to "csv", so the plain comparison at the dispatch is enough.
  dump->add_option("--format", dump_format,
                   "text (the default) or csv, for a spreadsheet")
      ->transform(CLI::IsMember({"text", "csv"}, CLI::ignore_case))
      ->option_text("text|csv");

  std::string import_file;
  std::optional<uint32_t> import_seed;
  CLI::App* import = app.add_subcommand(
      "import",
      "Turn trivia JSON (a \"results\" list), CSV or GIFT into plain text "
      "source on standard output");
  import
      ->add_option("FILE", import_file,
                   "The JSON, CSV or GIFT file (-: standard input)")
      ->required();
  add_encoding(import);
  import->add_option("--seed", import_seed,
                     "Seed of the letters the right answers get "
                     "(default: random)");

  // CLI11 also reports --help as a ParseError; app.exit prints the text and returns 0 for it, and
  // every real parse error becomes status 1.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return zq::FinishStandardOutput("zembaqix-bank",
                                    app.exit(error) == 0 ? 0 : 1);
  }

  zq::SourceOptions source_options;
  // Built only after a successful parse, when encoding is sure to be a key of the map.
  source_options.encoding = encodings.at(encoding);
  int status = 0;
  // A CLI::App tests true when that subcommand was given on the command line.
  if (*build) {
    status = zq::BuildCommand(build_sources, build_dir, build_seed,
                              skip_invalid, source_options, std::cout,
                              std::cerr);
  } else if (*check) {
    status = zq::CheckCommand(check_sources, source_options, std::cout,
                              std::cerr);
  } else if (*dump) {
    status = zq::DumpCommand(
        dump_dir,
        dump_format == "csv" ? zq::DumpFormat::kCsv : zq::DumpFormat::kText,
        std::cout, std::cerr);
  } else {
    status = zq::ImportCommand(import_file, import_seed, source_options,
                               std::cout, std::cerr);
  }
  // Every path through main ends here or in the parse-error return, both passing the status
  // through FinishStandardOutput.
  return zq::FinishStandardOutput("zembaqix-bank", status);
}
