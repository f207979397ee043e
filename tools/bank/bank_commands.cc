#include "tools/bank/bank_commands.h"

#include <cmath>
#include <filesystem>
#include <ostream>
#include <random>

#include "bank/answer_file.h"
#include "bank/data_file.h"
#include "bank/order_file.h"
#include "tools/bank/shuffled_order.h"
#include "tools/bank/source_parser.h"
#include "tools/bank/source_writer.h"
#include "tools/bank/style_check.h"
#include "tools/bank/trivia_import.h"
#include "tools/common/input_file.h"
#include "tools/common/message_text.h"

namespace zq {

namespace {

constexpr const char* kProgram = "zembaqix-bank: ";

// The largest JSON document imported: far more questions than a bank holds.
constexpr size_t kMaxImportBytes = size_t{256} << 20;

// Room enough for a whole message of the JSON parser.
constexpr size_t kWholeMessage = 400;

// The seed given, or a fresh random one.
uint32_t SeedOrRandom(std::optional<uint32_t> seed) {
  if (seed) return *seed;
  std::random_device device;
  uint32_t random = 0;
  // 0 stands for "no shuffle"; a random seed is never that.
  while (random == 0) random = device();
  return random;
}

// Parses the sources and reports their errors; nothing when there were any.
std::optional<ParsedBank> ParseOrReport(const std::vector<std::string>& sources,
                                        std::ostream& err) {
  ParsedBank bank = ParseSourceFiles(sources);
  for (const SourceError& error : bank.errors)
    err << FormatError(error) << "\n";
  if (!bank.errors.empty()) return std::nullopt;
  return bank;
}

// `dir`/`name` as a path string.
std::string InDirectory(const std::string& dir, const char* name) {
  return (std::filesystem::path(dir) / name).string();
}

// `word` as a shell reads it back: unchanged when it is safe, else in
// single quotes; a leading '-' gets "./" so it is not read as an option.
std::string ShellWord(std::string word) {
  if (!word.empty() && word[0] == '-') word = "./" + word;
  const bool plain = !word.empty() &&
                     word.find_first_not_of(
                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                         "0123456789_./+-,:@%") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  for (char c : word)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

int BuildCommand(const std::vector<std::string>& sources,
                 const std::string& dir, std::optional<uint32_t> seed,
                 std::ostream& out, std::ostream& err) {
  const auto bank = ParseOrReport(sources, err);
  if (!bank) return 1;
  std::vector<QuestionRecord> records;
  for (const SourceQuestion& question : bank->questions)
    records.push_back(question.record);
  const std::vector<float> order =
      ShuffledOrder(static_cast<int>(records.size()), SeedOrRandom(seed));

  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    err << kProgram << "cannot make the directory " << dir << ": "
        << error.message() << "\n";
    return 1;
  }
  const std::string answer_path = InDirectory(dir, kAnswerFileName);
  const std::string order_path = InDirectory(dir, kOrderFileName);
  for (const std::string& path : {answer_path, order_path}) {
    if (std::filesystem::is_directory(path, error)) {
      err << kProgram << "cannot write " << path
          << ": it is a directory; nothing written\n";
      return 1;
    }
  }
  if (!ReplaceFiles({{answer_path, EncodeAnswerFile(records)},
                     {order_path, EncodeQuestionOrder(order)}})) {
    err << kProgram << "cannot write " << answer_path << " and " << order_path
        << "; both are left as they were\n";
    return 1;
  }
  out << records.size() << (records.size() == 1 ? " question" : " questions")
      << " written to " << answer_path << " and " << order_path << "\n"
      << "To play them: cd " << ShellWord(dir) << " && zembaqix\n";
  return 0;
}

int CheckCommand(const std::vector<std::string>& sources, std::ostream& out,
                 std::ostream& err) {
  const auto bank = ParseOrReport(sources, err);
  if (!bank) return 1;
  std::array<size_t, kAnswerCount> per_letter{};
  for (const SourceQuestion& question : bank->questions)
    ++per_letter[static_cast<size_t>(question.record.correct_letter - 'A')];
  const size_t total = bank->questions.size();
  out << total << (total == 1 ? " question" : " questions")
      << "; right answers:";
  for (size_t i = 0; i < kAnswerCount; ++i) {
    const long percent =
        std::lround(100.0 * static_cast<double>(per_letter[i]) / total);
    out << (i == 0 ? " " : ", ") << static_cast<char>('A' + i) << " "
        << per_letter[i] << " (" << percent << "%)";
  }
  out << "\n";
  WriteStyleReport(CheckStyle(bank->questions), out);
  return 0;
}

int DumpCommand(const std::string& dir, std::ostream& out, std::ostream& err) {
  const std::string answer_path = InDirectory(dir, kAnswerFileName);
  const auto bytes = ReadWholeFile(answer_path);
  if (!bytes) {
    err << kProgram << "cannot read " << answer_path << "\n";
    return 1;
  }
  const auto records = DecodeAnswerFile(*bytes);
  if (!records) {
    err << kProgram << answer_path
        << ": not a bank of 1 to 600 whole question records\n";
    return 1;
  }
  std::string source;
  bool failed = false;
  for (size_t r = 0; r < records->size(); ++r) {
    std::string error;
    const auto block = RecordSource((*records)[r], error);
    if (!block) {
      err << answer_path << ": record " << r + 1 << ": " << error << "\n";
      failed = true;
    } else {
      source += *block;
    }
  }
  if (failed) return 1;
  out << source;
  return 0;
}

int ImportCommand(const std::string& json_file, std::optional<uint32_t> seed,
                  std::ostream& out, std::ostream& err) {
  const std::string name = InputName(json_file);
  std::string error;
  const auto input = ReadInput(json_file, kMaxImportBytes, error);
  if (!input) {
    err << kProgram << name << ": " << error << "\n";
    return 1;
  }
  if (input->cut) {
    err << kProgram << name << ": more than " << (kMaxImportBytes >> 20)
        << " MiB, too long to import\n";
    return 1;
  }
  ImportResult result;
  try {
    result =
        ImportTrivia(nlohmann::json::parse(input->bytes), SeedOrRandom(seed));
  } catch (const std::exception& error) {
    // The parser quotes what it read, which may be anything.
    err << kProgram << name << ": " << MessageText(error.what(), kWholeMessage)
        << "\n";
    return 1;
  }
  int skipped = 0;
  for (const auto& [reason, count] : result.skipped) skipped += count;
  err << result.imported << (result.imported == 1 ? " question" : " questions")
      << " imported, " << skipped << " skipped";
  const char* separator = ": ";
  for (const auto& [reason, count] : result.skipped) {
    err << separator << count << " " << reason;
    separator = ", ";
  }
  err << "\n";
  if (result.left_out > 0) {
    err << kProgram << "warning: a bank holds at most " << kMaxBankQuestions
        << " questions: kept the first " << result.imported
        << " that fit (from entries 1 to " << result.last_entry_kept
        << " of \"results\"), left out the " << result.left_out
        << (result.left_out == 1 ? " entry" : " entries") << " after them\n";
  }
  out << result.source;
  return 0;
}

}  // namespace zq
