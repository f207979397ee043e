#include "tools/bank/source_files.h"

#include "tools/common/input_file.h"

namespace zq {

ParsedBank ParseSourceFiles(const std::vector<std::string>& paths,
                            const SourceOptions& options) {
  ParsedBank bank;
  for (const std::string& path : paths) {
    std::string error;
    const auto input = ReadInput(path, kMaxSourceBytes, error);
    if (!input) {
      bank.errors.push_back({{InputName(path), 0}, error});
      continue;
    }
    if (input->cut) {
      bank.errors.push_back({{InputName(path), 0},
                             "more than " +
                                 std::to_string(kMaxSourceBytes >> 20) +
                                 " MiB, too long for a question source"});
      continue;
    }
    ReadQuizSource(input->bytes, InputName(path), options, bank);
  }
  CheckWholeBank(bank);
  return bank;
}

}  // namespace zq
