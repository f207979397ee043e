/*
 * Tests the bank tool's build, dump and check commands in a scratch directory. Build turns source
 * files into the answer and order files the game loads. Dump writes a bank back out as text or
 * CSV, and that output rebuilds to the same bytes. Check reports source errors and style. The
 * fixture's Build and Dump empty the captured output and error streams first, so each assertion
 * sees only that call's messages. The tests pin the exact error texts, the shell line printed
 * after a build, --skip-invalid, and that a source with errors writes nothing.
 */
#include "tools/bank/bank_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bank/answer_file.h"
#include "bank/order_file.h"
#include "tests/bank/scratch_dir.h"
#include "tools/bank/source_files.h"

namespace zq {
namespace {

using fixture::FileBytes;
using fixture::PutFile;

// The count word of the bank in `dir`.
int ReadAnswerCount(const std::string& dir) {
  // The first two bytes form a little-endian count: bytes 2 and 1 give 2 + 256 = 258. A file
  // shorter than two bytes gives -1.
  const std::string bytes = FileBytes(dir + "/ZEMBAQIX.ANS");
  return bytes.size() < 2 ? -1
                          : static_cast<uint8_t>(bytes[0]) +
                                256 * static_cast<uint8_t>(bytes[1]);
}

// The repository's file `path`.
std::string SourcePath(const std::string& path) {
  // ZQ_SOURCE_DIR, when set, roots repository paths; otherwise they are relative to the current
  // directory.
  const char* root = std::getenv("ZQ_SOURCE_DIR");
  return std::string(root != nullptr ? root : ".") + "/" + path;
}

const std::string kSample = SourcePath("tests/bank/sample_bank.txt");

class BankCommandsTest : public ::testing::Test {
 protected:
  int Build(const std::vector<std::string>& sources,
            std::optional<uint32_t> seed, const std::string& dir = "out",
            bool skip_invalid = false) {
    // Both streams are emptied so out and err hold only this call's text.
    out.str("");
    err.str("");
    return BuildCommand(sources, dir, seed, skip_invalid, {}, out, err);
  }
  int Dump(const std::string& dir = "out",
           DumpFormat format = DumpFormat::kText) {
    out.str("");
    err.str("");
    return DumpCommand(dir, format, out, err);
  }

  fixture::ScratchDir scratch;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(BankCommandsTest, TheGameReadsBackEveryQuestionOfTheSource) {
  ASSERT_EQ(Build({kSample}, 9), 0) << err.str();
  const ParsedBank source = ParseSourceFiles({kSample});
  ASSERT_EQ(source.questions.size(), 5u);

  // The loaders take no directory and read from the current one, so the test steps into the bank
  // and back out at the end.
  std::filesystem::current_path("out");
  for (size_t r = 1; r <= source.questions.size(); ++r) {
    QuestionRecord record;
    FileFailure failure;
    // Records are numbered from 1 and passed as float.
    ASSERT_TRUE(LoadQuestionRecord(static_cast<float>(r), record, failure))
        << failure.Line();
    EXPECT_EQ(record, source.questions[r - 1].record) << r;
  }
  EXPECT_EQ(ReadQuestionCount(), 5);
  std::vector<float> order(5);
  ASSERT_TRUE(DecodeQuestionOrder(FileBytes(kOrderFileName), order));
  EXPECT_TRUE(IsQuestionOrder(order));
  // Five order entries take 20 bytes, four a question.
  EXPECT_EQ(FileBytes(kOrderFileName).size(), 20u);
  std::filesystem::current_path("..");
}

TEST_F(BankCommandsTest, ABuildSaysHowToPlayTheBankFromAShell) {
  struct Case {
    std::string dir;
    std::string play_line;
  };
  // The line quotes the directory for a POSIX shell. Spaces and $( ) go inside single quotes, an
  // embedded single quote becomes '\'', and a leading '-' gets ./ so cd does not read it as an
  // option.
  const Case cases[] = {
      {"myquiz", "To play them: cd myquiz && zembaqix\n"},
      {"quizzes/week 1", "To play them: cd 'quizzes/week 1' && zembaqix\n"},
      {"Ann's quiz", "To play them: cd 'Ann'\\''s quiz' && zembaqix\n"},
      {"-x", "To play them: cd ./-x && zembaqix\n"},
      {"$(rm x)", "To play them: cd '$(rm x)' && zembaqix\n"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Build({kSample}, 1, c.dir), 0) << err.str();
    const std::string text = out.str();
    // The play line is the second line of the output, after the summary.
    EXPECT_EQ(text.substr(text.find('\n') + 1), c.play_line) << c.dir;
  }
}

TEST_F(BankCommandsTest, TheSameSeedGivesTheSameBytesAndZeroNoShuffle) {
  ASSERT_EQ(Build({kSample}, 77, "a"), 0);
  ASSERT_EQ(Build({kSample}, 77, "b"), 0);
  EXPECT_EQ(FileBytes("a/ZEMBAQIX.QUE"), FileBytes("b/ZEMBAQIX.QUE"));
  EXPECT_EQ(FileBytes("a/ZEMBAQIX.ANS"), FileBytes("b/ZEMBAQIX.ANS"));
  // Seed 0 leaves the order file as 1 to 5, the source order.
  ASSERT_EQ(Build({kSample}, 0, "c"), 0);
  EXPECT_EQ(FileBytes("c/ZEMBAQIX.QUE"),
            EncodeQuestionOrder(std::vector<float>{1, 2, 3, 4, 5}));
  ASSERT_EQ(Build({kSample}, std::nullopt, "d"), 0);
  // Without a seed the answer file matches the seed-77 one, so only the order file depends on the
  // seed.
  EXPECT_EQ(FileBytes("d/ZEMBAQIX.ANS"), FileBytes("a/ZEMBAQIX.ANS"));
}

TEST_F(BankCommandsTest, DumpGivesSourceThatBuildsTheSameBytes) {
  ASSERT_EQ(Build({kSample}, 3), 0);
  ASSERT_EQ(Dump(), 0) << err.str();
  const std::string dumped = out.str();
  // Bars stay only where the wrap would break elsewhere.
  EXPECT_TRUE(dumped.starts_with("Which planet is known as the Red Planet?\n"));
  EXPECT_NE(dumped.find("\nWhat is the capital city|of Australia?\n"),
            std::string::npos);
  EXPECT_NE(dumped.find("A. Z\xC3\xBCrich\n"), std::string::npos);
  PutFile("dumped.txt", dumped);
  ASSERT_EQ(Build({"dumped.txt"}, 3, "again"), 0) << err.str();
  // Rebuilding the dump with the same seed must reproduce the answer file byte for byte; dumping
  // that again must give the same text.
  EXPECT_EQ(FileBytes("again/ZEMBAQIX.ANS"), FileBytes("out/ZEMBAQIX.ANS"));
  ASSERT_EQ(Dump("again"), 0);
  EXPECT_EQ(out.str(), dumped);
}

// The default bank goes to a text file or a spreadsheet and back unchanged.
TEST_F(BankCommandsTest, TheGamesOwnQuestionsSurviveDumpAndBuild) {
  std::vector<std::string> sources;
  for (const auto& entry :
       std::filesystem::directory_iterator(SourcePath("data/questions")))
    sources.push_back(entry.path().string());
  // Directory iteration order is unspecified, so sorting fixes the source order and with it the
  // built bytes.
  std::sort(sources.begin(), sources.end());
  ASSERT_EQ(Build(sources, 1), 0) << err.str();
  for (const auto& [format, name] :
       {std::pair{DumpFormat::kText, "dumped.txt"},
        std::pair{DumpFormat::kCsv, "dumped.csv"}}) {
    ASSERT_EQ(Dump("out", format), 0) << err.str();
    const std::string dumped = out.str();
    PutFile(name, dumped);
    ASSERT_EQ(Build({name}, 1, "again"), 0) << name << ": " << err.str();
    // A round trip also leaves the error stream empty.
    EXPECT_EQ(err.str(), "") << name;
    EXPECT_EQ(FileBytes("again/ZEMBAQIX.ANS"), FileBytes("out/ZEMBAQIX.ANS"))
        << name;
    ASSERT_EQ(Dump("again", format), 0);
    EXPECT_EQ(out.str(), dumped) << name;
  }
}

// The template teachers start from builds as it is, with no remark.
TEST_F(BankCommandsTest, TheSpreadsheetTemplateBuildsAsItIs) {
  const std::string quiz = SourcePath("data/examples/quiz.csv");
  ASSERT_EQ(Build({quiz}, 0), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(CheckCommand({quiz}, {}, out, err), 0);
  // The style report ends with a count line, and the template must give zero warnings.
  EXPECT_NE(out.str().find("\n0 style warnings\n"), std::string::npos)
      << out.str();
}

// A spreadsheet's CSV: its rows as question, A to D and the right answer;
// quotes around cells with separators, doubled quotes, line breaks.
TEST_F(BankCommandsTest, DumpAsCsvWritesOneRowAQuestion) {
  std::filesystem::create_directory("csv");
  QuestionRecord record;
  record.question_lines = {"Who said \"Eureka\",", "and where?", ""};
  // Question lines are padded to 36 characters and answers to 24. The dump trims the padding and
  // drops the empty third line, joining the rest with '|'.
  for (std::string& line : record.question_lines) line.resize(36, ' ');
  record.answers = {"Archimedes", "Plato, the elder", "Zeno", "Thales"};
  for (std::string& answer : record.answers) answer.resize(24, ' ');
  record.correct_letter = 'A';
  PutFile("csv/ZEMBAQIX.ANS", EncodeAnswerFile({record}));
  ASSERT_EQ(Dump("csv", DumpFormat::kCsv), 0) << err.str();
  // The output starts with a UTF-8 byte-order mark and ends rows with CRLF. Cells holding commas
  // or quotes are quoted, and inner quotes are doubled.
  EXPECT_EQ(out.str(),
            "\xEF\xBB\xBFQuestion,A,B,C,D,Answer\r\n"
            "\"Who said \"\"Eureka\"\",|and where?\",Archimedes,"
            "\"Plato, the elder\",Zeno,Thales,A\r\n");
}

// With --skip-invalid the good questions are built and each one left out
// is named; without it nothing is.
TEST_F(BankCommandsTest, SkipInvalidBuildsTheGoodQuestionsAndNamesTheRest) {
  // Semicolons separate the cells here, and the lower-case letter 'd' in the last row is accepted,
  // since two questions build. Row 3's B answer is 30 characters, 6 over the 24 limit. It is
  // reported as column C, since A holds the question.
  PutFile("mixed.csv",
          "Question;A;B;C;D;Right\n"
          "Good one?;a;b;c;d;B\n"
          "Too long an answer?;a;" +
              std::string(30, 'b') +
              ";c;d;A\n"
              "Good two?;a;b;c;d;d\n");
  EXPECT_EQ(Build({"mixed.csv"}, 0), 1);
  EXPECT_EQ(err.str(),
            "mixed.csv:3: row 3, column C: answer B is 30 characters long; at "
            "most 24 fit: shorten it by 6\n"
            "zembaqix-bank: 1 error; nothing written (build --skip-invalid "
            "builds the questions without errors)\n");
  // Without --skip-invalid a single error keeps the output directory from being created at all.
  EXPECT_FALSE(std::filesystem::exists("out"));
  EXPECT_EQ(Build({"mixed.csv"}, 0, "out", true), 0) << err.str();
  EXPECT_EQ(err.str(),
            "mixed.csv:3: left out: row 3, column C: answer B is 30 "
            "characters long; at most 24 fit: shorten it by 6\n");
  EXPECT_TRUE(out.str().starts_with("2 questions written to "));
  EXPECT_NE(out.str().find("; 1 left out (see above)\n"), std::string::npos);
  EXPECT_EQ(ReadAnswerCount("out"), 2);
  // Nothing right at all: nothing to build.
  PutFile("wrong.csv", "Q?;a;b;c;d;E\n");
  EXPECT_EQ(Build({"wrong.csv"}, 0, "none", true), 1);
  EXPECT_TRUE(err.str().ends_with(
      "\nzembaqix-bank: 1 error; no question without errors, nothing "
      "written\n"))
      << err.str();
  EXPECT_FALSE(std::filesystem::exists("none"));
}

TEST_F(BankCommandsTest, AWrongSourceIsRefusedWithItsLineAndNothingWritten) {
  ASSERT_EQ(Build({kSample}, 5), 0);
  const std::string old_answers = FileBytes("out/ZEMBAQIX.ANS");
  const std::string old_order = FileBytes("out/ZEMBAQIX.QUE");
  PutFile("bad.txt",
          "Good?\nA. a\nB. b\nC. c\nD. d\nANSWER: A\n\nBad?\nA. a\nB. b\n"
          "C. c\nD. " +
              std::string(25, 'd') + "\nANSWER: A\n");
  // A failed build leaves an earlier bank in the same directory untouched.
  EXPECT_EQ(Build({kSample, "bad.txt"}, 5), 1);
  EXPECT_EQ(err.str(),
            "bad.txt:12: answer D is 25 characters long; at most 24 fit: "
            "shorten it by 1\n"
            "zembaqix-bank: 1 error; nothing written (build --skip-invalid "
            "builds the questions without errors)\n");
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(FileBytes("out/ZEMBAQIX.ANS"), old_answers);
  EXPECT_EQ(FileBytes("out/ZEMBAQIX.QUE"), old_order);
  EXPECT_EQ(Build({"bad.txt"}, 5, "fresh"), 1);
  EXPECT_FALSE(std::filesystem::exists("fresh"));
  // No temporary files are left beside the bank.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("out"), {}), 2);
}

TEST_F(BankCommandsTest, AFileThatCannotBeReadIsAnError) {
  // "/" is a directory, so it fails at reading rather than opening; each message ends with the
  // system's error text.
  const ParsedBank bank = ParseSourceFiles({"/nonexistent/q.txt", "/"});
  ASSERT_EQ(bank.errors.size(), 2u);
  EXPECT_EQ(FormatError(bank.errors[0]),
            "/nonexistent/q.txt: cannot open: No such file or directory");
  EXPECT_EQ(FormatError(bank.errors[1]), "/: cannot read: Is a directory");
}

TEST_F(BankCommandsTest, CheckSummarisesOrReportsEveryError) {
  EXPECT_EQ(CheckCommand({kSample}, {}, out, err), 0);
  // The summary, then the style report.
  EXPECT_TRUE(out.str().starts_with(
      "5 questions; right answers: A 0 (0%), B 3 (60%), C 2 (40%), "
      "D 0 (0%)\nlongest answer right: "))
      << out.str();
  EXPECT_EQ(err.str(), "");
  out.str("");
  PutFile("bad.txt", "One?\nA. a\n\nTwo?\nA. a\nB. b\nC. c\nD. d\nANSWER: Q\n");
  EXPECT_EQ(CheckCommand({"bad.txt"}, {}, out, err), 1);
  EXPECT_EQ(err.str(),
            "bad.txt:1: the question ends before its ANSWER: line; a question "
            "is four answers A to D and the line \"ANSWER: X\"\n"
            "bad.txt:9: the answer must be one of A, B, C or D\n");
  EXPECT_EQ(out.str(), "");
}

TEST_F(BankCommandsTest, DumpRefusesABankItCannotWriteAsSource) {
  // A directory with no bank fails when reading its answer file.
  EXPECT_EQ(Dump("nowhere"), 1);
  EXPECT_NE(err.str().find("cannot read nowhere/ZEMBAQIX.ANS"),
            std::string::npos);

  std::filesystem::create_directory("odd");
  QuestionRecord record;
  // A question line starting with a space, and a correct letter outside A to D, cannot be written
  // as source. Dump then prints nothing and names each bad record, counting from 1.
  record.question_lines = {" indented", "", ""};
  record.answers = {"a", "b", "c", "d"};
  record.correct_letter = 'A';
  QuestionRecord fine = record;
  fine.question_lines[0] = "fine";
  QuestionRecord bad_letter = fine;
  bad_letter.question_lines[0] = "letter";
  bad_letter.correct_letter = 'e';
  PutFile("odd/ZEMBAQIX.ANS", EncodeAnswerFile({fine, record, bad_letter}));
  EXPECT_EQ(Dump("odd"), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("record 2: the question lines"), std::string::npos);
  EXPECT_NE(err.str().find("record 3: the correct letter"), std::string::npos);

  // One byte past the last record makes dump reject the file as not a bank.
  PutFile("odd/ZEMBAQIX.ANS", EncodeAnswerFile({fine}) + "x");
  EXPECT_EQ(Dump("odd"), 1);
  EXPECT_NE(err.str().find("not a bank"), std::string::npos);
}

}  // namespace
}  // namespace zq
