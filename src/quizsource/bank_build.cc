/*
 * Turns a parsed question bank into report lines and into the bank's files. ReportLines merges
 * warnings and errors, groups them by the order in which their files first appear, and sorts each
 * group by line number. BuildBankFiles encodes the question records into the answer file and a
 * seeded shuffle of their indices into the order file.
 */
#include "quizsource/bank_build.h"

#include <algorithm>
#include <limits>

#include "bank/answer_file.h"
#include "bank/order_file.h"
#include "quizsource/shuffled_order.h"

namespace zq {

std::vector<std::string> ReportLines(const ParsedBank& bank, bool left_out) {
  std::vector<std::string> files;
  // Numbers files by first appearance: if warnings name b.txt and then errors name a.txt, b.txt is
  // 0 and a.txt is 1, so b.txt's lines print first.
  const auto file_index = [&files](const std::string& file) {
    const auto it = std::find(files.begin(), files.end(), file);
    if (it != files.end()) return static_cast<size_t>(it - files.begin());
    files.push_back(file);
    return files.size() - 1;
  };
  struct Line {
    size_t file;
    int line;
    std::string text;
  };
  std::vector<Line> lines;
  for (const SourceError& warning : bank.warnings) {
    lines.push_back({file_index(warning.where.file), warning.where.line,
                     FormatError(warning)});
  }
  // Taken by copy so that the "left out: " prefix does not change the bank.
  for (SourceError error : bank.errors) {
    if (left_out) error.message = "left out: " + error.message;
    // Messages about the bank as a whole come last.
    const size_t file = error.where.file.empty()
                            ? std::numeric_limits<size_t>::max()
                            : file_index(error.where.file);
    lines.push_back({file, error.where.line, FormatError(error)});
  }
  // A stable sort keeps the input order for equal file and line, so a warning stays ahead of an
  // error at the same spot.
  std::stable_sort(
      lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
      });
  std::vector<std::string> texts;
  for (Line& line : lines) texts.push_back(std::move(line.text));
  return texts;
}

BankFiles BuildBankFiles(const ParsedBank& bank, uint32_t seed) {
  BankFiles files;
  for (const SourceQuestion& question : bank.questions)
    files.records.push_back(question.record);
  files.answers = EncodeAnswerFile(files.records);
  // The shuffle covers one index per record, taken from the record count.
  files.order = EncodeQuestionOrder(
      ShuffledOrder(static_cast<int>(files.records.size()), seed));
  return files;
}

}  // namespace zq
