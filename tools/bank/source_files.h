#ifndef ZEMBAQIX_TOOLS_BANK_SOURCE_FILES_H_
#define ZEMBAQIX_TOOLS_BANK_SOURCE_FILES_H_

#include <string>
#include <vector>

#include "quizsource/source_parser.h"

namespace zq {

// The longest source file read; a bank's sources are far smaller.
inline constexpr size_t kMaxSourceBytes = size_t{64} << 20;

// Reads and parses each file in order ("-": standard input, read to its
// end), in whichever format each is, then checks the whole bank.
ParsedBank ParseSourceFiles(const std::vector<std::string>& paths,
                            const SourceOptions& options = {});

}  // namespace zq

#endif  // ZEMBAQIX_TOOLS_BANK_SOURCE_FILES_H_
