#ifndef ZEMBAQIX_QUIZSOURCE_BANK_BUILD_H_
#define ZEMBAQIX_QUIZSOURCE_BANK_BUILD_H_

#include <cstdint>
#include <string>
#include <vector>

#include "bank/question_record.h"
#include "quizsource/source_parser.h"

namespace zq {

// The remarks and errors of `bank` as "FILE:LINE: message" lines, each
// file's in the order of its lines, the files in the order they were read,
// the messages about the bank as a whole last; with `left_out` each error
// says that what it names was left out.
std::vector<std::string> ReportLines(const ParsedBank& bank, bool left_out);

// A bank's two files built from the questions read: the answer file and a
// fresh question order drawn from `seed` (0: the order as read).
struct BankFiles {
  std::vector<QuestionRecord> records;
  std::string answers;  // ZEMBAQIX.ANS
  std::string order;    // ZEMBAQIX.QUE
};
BankFiles BuildBankFiles(const ParsedBank& bank, uint32_t seed);

}  // namespace zq

#endif  // ZEMBAQIX_QUIZSOURCE_BANK_BUILD_H_
