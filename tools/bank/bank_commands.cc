/*
 * Implements the bank tool's build, check, dump and import commands; each writes results to `out`,
 * diagnostics to `err`, and returns 0 or 1 as an exit status. Build and check parse question
 * sources and report their remarks and errors first. Build then writes the answer and order files
 * into a directory in a single ReplaceFiles call. Dump decodes an existing answer file back into
 * source text or CSV rows. Import sends plain question sources through the source reader and JSON
 * through the trivia importer, and prints the resulting source.
 */
#include "tools/bank/bank_commands.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <random>

#include "bank/answer_file.h"
#include "bank/data_file.h"
#include "bank/order_file.h"
#include "quizsource/bank_build.h"
#include "quizsource/message_text.h"
#include "tools/bank/source_files.h"
#include "tools/bank/source_writer.h"
#include "tools/bank/style_check.h"
#include "tools/bank/trivia_import.h"
#include "tools/common/input_file.h"

namespace zq {

namespace {

// Prefix for tool-level messages; messages about one input begin with that input's name instead.
constexpr const char* kProgram = "zembaqix-bank: ";

// The largest JSON document imported: far more questions than a bank holds.
constexpr size_t kMaxImportBytes = size_t{256} << 20;

// The seed given, or a fresh random one.
uint32_t SeedOrRandom(std::optional<uint32_t> seed) {
  // An explicit 0 is returned unchanged, so a caller can still ask for no shuffle.
  if (seed) return *seed;
  std::random_device device;
  uint32_t random = 0;
  // 0 stands for "no shuffle"; a random seed is never that.
  while (random == 0) random = device();
  return random;
}

// Writes the remarks and errors of `bank`, one a line.
void Report(const ParsedBank& bank, bool left_out, std::ostream& err) {
  for (const std::string& line : ReportLines(bank, left_out))
    err << line << "\n";
}

// "1 error" / "3 errors".
std::string Count(size_t n, const char* one, const char* many) {
  // Only n == 1 takes the singular, so 0 reads "0 errors".
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Parses the sources and reports their remarks and errors; nothing when
// there were errors.
std::optional<ParsedBank> ParseOrReport(const std::vector<std::string>& sources,
                                        const SourceOptions& options,
                                        std::ostream& err) {
  ParsedBank bank = ParseSourceFiles(sources, options);
  // Reporting comes before the error check, so remarks are shown even on success and errors are
  // listed before nothing is returned.
  Report(bank, false, err);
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
  // For example "-out" becomes "./-out", which is still made of plain characters and so stays
  // unquoted.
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

// Whether an input is JSON rather than a question source: it opens with
// an object or a list.
bool LooksLikeJson(std::string_view bytes) {
  // Leading whitespace is skipped; empty or all-whitespace input counts as source, not JSON.
  const size_t start = bytes.find_first_not_of(" \t\r\n");
  return start != std::string_view::npos &&
         (bytes[start] == '{' || bytes[start] == '[');
}

// The line (from 1) and column (from 1, in bytes) of byte `at`.
int LineOf(std::string_view bytes, size_t at) {
  return 1 + static_cast<int>(std::count(
                 bytes.begin(),
                 bytes.begin() + static_cast<long>(std::min(at, bytes.size())),
                 '\n'));
}
size_t ColumnOf(std::string_view bytes, size_t at) {
  at = std::min(at, bytes.size());
  // Searching from at - 1 finds only a newline strictly before `at`. In "ab\ncd", at 4 finds the
  // newline at 2, giving column 2. With no earlier newline, or at 0, the column is at + 1.
  const size_t line_start = bytes.rfind('\n', at == 0 ? 0 : at - 1);
  return line_start == std::string_view::npos || line_start >= at
             ? at + 1
             : at - line_start;
}

// A question source in any format written out as plain text source.
int ImportSource(const InputBytes& input, const std::string& name,
                 const SourceOptions& options, std::ostream& out,
                 std::ostream& err) {
  // The whole bank is checked and reported before any output. Source is gathered into a string, so
  // `out` gets nothing unless every question converts.
  ParsedBank bank;
  ReadQuizSource(input.bytes, name, options, bank);
  CheckWholeBank(bank);
  Report(bank, false, err);
  if (!bank.errors.empty()) return 1;
  std::string source;
  for (const SourceQuestion& question : bank.questions) {
    std::string error;
    const auto block = RecordSource(question.record, error);
    if (!block) {
      err << FormatError({question.where, error}) << "\n";
      return 1;
    }
    source += *block;
  }
  // The count goes to `err` so that `out` holds only source and can be redirected straight to a
  // file.
  err << Count(bank.questions.size(), "question", "questions") << " imported\n";
  out << source;
  return 0;
}

}  // namespace

int BuildCommand(const std::vector<std::string>& sources,
                 const std::string& dir, std::optional<uint32_t> seed,
                 bool skip_invalid, const SourceOptions& options,
                 std::ostream& out, std::ostream& err) {
  std::optional<ParsedBank> bank = ParseSourceFiles(sources, options);
  // With skip_invalid, Report is told that questions with errors are left out.
  Report(*bank, skip_invalid, err);
  const size_t left_out = bank->errors.size();
  // Fails on any error unless skip_invalid is set and some question remains; for example, 3 errors
  // with skip_invalid and 10 good questions goes on and writes the 10.
  if (left_out > 0 && (!skip_invalid || bank->questions.empty())) {
    err << kProgram << Count(left_out, "error", "errors") << "; ";
    if (bank->questions.empty()) {
      err << "no question without errors, nothing written\n";
    } else {
      err << "nothing written (build --skip-invalid builds the questions "
             "without errors)\n";
    }
    return 1;
  }
  const BankFiles files = BuildBankFiles(*bank, SeedOrRandom(seed));

  std::error_code error;
  // An existing directory sets no error here, so building into it again is allowed.
  std::filesystem::create_directories(dir, error);
  if (error) {
    err << kProgram << "cannot make the directory " << dir << ": "
        << error.message() << "\n";
    return 1;
  }
  const std::string answer_path = InDirectory(dir, kAnswerFileName);
  const std::string order_path = InDirectory(dir, kOrderFileName);
  // Checked before ReplaceFiles so that neither file is touched when either path is a directory.
  for (const std::string& path : {answer_path, order_path}) {
    if (std::filesystem::is_directory(path, error)) {
      err << kProgram << "cannot write " << path
          << ": it is a directory; nothing written\n";
      return 1;
    }
  }
  if (const SaveResult saved = ReplaceFiles(
          {{answer_path, files.answers}, {order_path, files.order}});
      !saved) {
    err << kProgram << "cannot write " << saved.failure->Line()
        << "; both files are left as they were\n";
    return 1;
  }
  out << Count(files.records.size(), "question", "questions") << " written to "
      << answer_path << " and " << order_path;
  if (left_out > 0) out << "; " << left_out << " left out (see above)";
  out << "\n"
      << "To play them: cd " << ShellWord(dir) << " && zembaqix\n";
  // A failing output stream turns into exit 1 even though both files were already written.
  return out.flush() ? 0 : 1;
}

int CheckCommand(const std::vector<std::string>& sources,
                 const SourceOptions& options, std::ostream& out,
                 std::ostream& err) {
  const auto bank = ParseOrReport(sources, options, err);
  if (!bank) return 1;
  std::array<size_t, kAnswerCount> per_letter{};
  for (const SourceQuestion& question : bank->questions)
    ++per_letter[static_cast<size_t>(question.record.correct_letter - 'A')];
  const size_t total = bank->questions.size();
  out << total << (total == 1 ? " question" : " questions")
      << "; right answers:";
  for (size_t i = 0; i < kAnswerCount; ++i) {
    // Each percentage is rounded on its own, so they need not sum to 100; with three questions
    // split evenly across A, B and C, each shows 33%.
    const long percent =
        std::lround(100.0 * static_cast<double>(per_letter[i]) / total);
    out << (i == 0 ? " " : ", ") << static_cast<char>('A' + i) << " "
        << per_letter[i] << " (" << percent << "%)";
  }
  out << "\n";
  WriteStyleReport(CheckStyle(bank->questions), out);
  return out.flush() ? 0 : 1;
}

int DumpCommand(const std::string& dir, DumpFormat format, std::ostream& out,
                std::ostream& err) {
  const std::string answer_path = InDirectory(dir, kAnswerFileName);
  FileFailure failure;
  const auto bytes =
      ReadWholeFile(answer_path, &failure, RecordOffset(kMaxQuestionCount + 1));
  if (!bytes) {
    err << kProgram << "cannot read " << failure.Line() << "\n";
    return 1;
  }
  const auto records = DecodeAnswerFile(*bytes);
  if (!records) {
    err << kProgram << answer_path
        << ": not a bank of 1 to 600 whole question records\n";
    return 1;
  }
  std::string source = format == DumpFormat::kCsv ? CsvHeader() : "";
  // Unlike import, every bad record is reported, numbered from 1, before failing; nothing reaches
  // `out` if any record failed.
  bool failed = false;
  for (size_t r = 0; r < records->size(); ++r) {
    std::string error;
    const auto block = format == DumpFormat::kCsv
                           ? RecordCsvRow((*records)[r], error)
                           : RecordSource((*records)[r], error);
    if (!block) {
      err << answer_path << ": record " << r + 1 << ": " << error << "\n";
      failed = true;
    } else {
      source += *block;
    }
  }
  if (failed) return 1;
  out << source;
  return out.flush() ? 0 : 1;
}

int ImportCommand(const std::string& file, std::optional<uint32_t> seed,
                  const SourceOptions& options, std::ostream& out,
                  std::ostream& err) {
  const std::string name = InputName(file);
  std::string error;
  const auto input = ReadInput(file, kMaxImportBytes, error);
  if (!input) {
    err << name << ": " << error << "\n";
    return 1;
  }
  // `cut` marks input longer than the limit; it is refused rather than parsed as a truncated
  // document.
  if (input->cut) {
    err << name << ": more than " << (kMaxImportBytes >> 20)
        << " MiB, too long to import\n";
    return 1;
  }
  // Non-JSON input takes the plain source path, where the seed plays no part.
  if (!LooksLikeJson(input->bytes))
    return ImportSource(*input, name, options, out, err);
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(input->bytes);
  } catch (const nlohmann::json::parse_error& parse_error) {
    // The parser's own text quotes what it read; say where instead.
    const size_t at = parse_error.byte > 0 ? parse_error.byte - 1 : 0;
    err << name << ":" << LineOf(input->bytes, at)
        << ": the JSON is broken on this line (column "
        << ColumnOf(input->bytes, at)
        << "); import reads trivia JSON, a \"results\" list of questions\n";
    return 1;
  }
  ImportResult result;
  try {
    result = ImportTrivia(document, SeedOrRandom(seed));
  } catch (const std::invalid_argument&) {
    err << name
        << ": no \"results\" list of questions; import reads trivia JSON, "
           "an object with a \"results\" list\n";
    return 1;
  }
  // The source first: what was imported is only said once it is written.
  if (!(out << result.source).flush()) return 1;
  // Skipped entries are listed by their position in "results", each with its own reason.
  for (const auto& [entry, reason] : result.skipped_entries) {
    err << name << ": entry " << entry << " of \"results\" skipped: " << reason
        << "\n";
  }
  err << Count(static_cast<size_t>(result.imported), "question", "questions")
      << " imported, " << result.skipped_entries.size() << " skipped\n";
  // Entries left out because the bank is full are counted apart from the skipped ones, and they
  // only produce a warning: the exit status stays 0.
  if (result.left_out > 0) {
    err << name << ": warning: a bank holds at most " << kMaxBankQuestions
        << " questions: kept the first " << result.imported
        << " that fit (from entries 1 to " << result.last_entry_kept
        << " of \"results\"), left out the " << result.left_out
        << (result.left_out == 1 ? " entry" : " entries") << " after them\n";
  }
  return 0;
}

}  // namespace zq
