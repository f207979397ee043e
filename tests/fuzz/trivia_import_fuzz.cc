// The trivia JSON import under any document: a document without a results
// list is refused with invalid_argument, anything else becomes source text
// that the bank's parser reads without an error, one question for each
// question imported.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "quizsource/source_parser.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/bank/trivia_import.h"

using zq::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t seed = data[0] | (data[1] << 8) | (data[2] << 16) |
                        (static_cast<uint32_t>(data[3]) << 24);
  const nlohmann::json document =
      nlohmann::json::parse(data + 4, data + size, nullptr, false);
  if (document.is_discarded()) return 0;
  zq::ImportResult result;
  try {
    result = zq::ImportTrivia(document, seed);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  zq::ParsedBank bank;
  zq::ParseSource(result.source, "import.txt", bank);
  Require(bank.errors.empty(), "imported source has errors");
  Require(static_cast<int>(bank.questions.size()) == result.imported,
          "imported source holds another number of questions");
  return 0;
}
