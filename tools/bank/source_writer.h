#ifndef ZEMBAQIX_TOOLS_BANK_SOURCE_WRITER_H_
#define ZEMBAQIX_TOOLS_BANK_SOURCE_WRITER_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "bank/question_record.h"

namespace zq {

// One question as a source block (UTF-8): the question line, answers
// "A. " to "D. ", "ANSWER: X" and the blank line that ends it.
std::string QuestionBlock(std::string_view question,
                          const std::array<std::string, kAnswerCount>& answers,
                          char correct_letter);

// The source block that builds back into exactly `record`, or nothing with
// `error` saying what cannot be written as source.
std::optional<std::string> RecordSource(const QuestionRecord& record,
                                        std::string& error);

// The first row of a bank written as CSV, naming the columns, after the
// byte-order mark that tells spreadsheet programs the text is UTF-8.
std::string CsvHeader();

// The CSV row (comma-separated, ended by CRLF) that builds back into
// exactly `record`, or nothing with `error` saying what cannot be written.
std::optional<std::string> RecordCsvRow(const QuestionRecord& record,
                                        std::string& error);

}  // namespace zq

#endif  // ZEMBAQIX_TOOLS_BANK_SOURCE_WRITER_H_
