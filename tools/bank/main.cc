// zembaqix-bank: builds the game's question bank from source files,
// checks sources, writes a bank back as source and imports trivia JSON.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/bank/bank_commands.h"

int main(int argc, char** argv) {
  CLI::App app{
      "Builds and checks the question bank of Zembaqix (ZEMBAQIX.ANS and "
      "ZEMBAQIX.QUE)."};
  app.require_subcommand(1);

  std::vector<std::string> build_sources;
  std::string build_dir;
  std::optional<uint32_t> build_seed;
  CLI::App* build =
      app.add_subcommand("build",
                         "Write ZEMBAQIX.ANS and ZEMBAQIX.QUE into a "
                         "directory from source files, in order");
  build
      ->add_option("SOURCE", build_sources,
                   "Question source files (-: standard input)")
      ->required();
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
                   "Question source files (-: standard input)")
      ->required();

  std::string dump_dir;
  CLI::App* dump = app.add_subcommand(
      "dump",
      "Write the bank in a directory back as source on standard output");
  dump->add_option("DIR", dump_dir, "Directory holding ZEMBAQIX.ANS")
      ->required();

  std::string import_file;
  std::optional<uint32_t> import_seed;
  CLI::App* import = app.add_subcommand(
      "import",
      "Turn trivia JSON (a \"results\" list) into source on standard output");
  import->add_option("FILE", import_file, "The JSON file (-: standard input)")
      ->required();
  import->add_option("--seed", import_seed,
                     "Seed of the letters the right answers get "
                     "(default: random)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : 1;
  }

  if (*build)
    return zq::BuildCommand(build_sources, build_dir, build_seed, std::cout,
                            std::cerr);
  if (*check) return zq::CheckCommand(check_sources, std::cout, std::cerr);
  if (*dump) return zq::DumpCommand(dump_dir, std::cout, std::cerr);
  return zq::ImportCommand(import_file, import_seed, std::cout, std::cerr);
}
