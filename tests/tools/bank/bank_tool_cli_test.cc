// Runs the zembaqix-bank program itself: exit statuses and where its
// output goes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "tests/bank/child_process.h"
#include "tests/bank/scratch_dir.h"

namespace zq {
namespace {

using fixture::FileBytes;
using fixture::PutFile;

struct ToolRun {
  int status;
  std::string out;
};

// Runs shell `command`, in which "$ZQ_BANK_TOOL" is the tool.
ToolRun RunShell(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  // The loop reads 4096 bytes at a time until fread returns 0 at end of output, so `out` holds
  // everything the command printed, however long. Standard error is not captured, which is why
  // callers redirect it to err.txt.
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // pclose waits for the shell and returns its wait status. A normal exit becomes its exit code,
  // and death by a signal becomes -1, a status no test expects.
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Runs the tool with `args` (shell words), standard error to err.txt.
ToolRun RunTool(const std::string& args) {
  // Without the tool's path the run reports status -1 and no output instead of running a command
  // with no program in it.
  if (std::getenv("ZQ_BANK_TOOL") == nullptr) return {-1, ""};
  // The expansion is quoted so a tool path with spaces still runs. Each run overwrites err.txt in
  // the current directory, so a test reads it before the next run.
  return RunShell("\"$ZQ_BANK_TOOL\" " + args + " 2>err.txt");
}

// Each command is run once with good input and checked for status 0, then with bad input, an
// unknown command or missing arguments, each checked for status 1.
TEST(BankToolCliTest, CommandsAnswerWithTheirExitStatus) {
  // Every test here skips unless the tool's path is in the environment, as it is when ctest runs
  // the suite.
  if (std::getenv("ZQ_BANK_TOOL") == nullptr) GTEST_SKIP() << "run by ctest";
  // The scratch object lives for the whole test, and every file written or read below is named by
  // a relative path.
  fixture::ScratchDir scratch;
  const std::string sample =
      std::string(std::getenv("ZQ_SOURCE_DIR")) + "/tests/bank/sample_bank.txt";

  ToolRun run = RunTool("build " + sample + " -o bank --seed 4");
  EXPECT_EQ(run.status, 0) << FileBytes("err.txt");
  // The answer file is 2 bytes plus 205 per question. The sample has 5 questions (check reports
  // this below), so 2 + 5 * 205 = 1027 bytes.
  EXPECT_EQ(FileBytes("bank/ZEMBAQIX.ANS").size(), 2u + 5 * 205);

  // dump prints the bank back as source. Rebuilding that output with the same seed 4 must give
  // both files byte for byte, so build and dump must round-trip exactly.
  run = RunTool("dump bank");
  EXPECT_EQ(run.status, 0);
  PutFile("dumped.txt", run.out);
  run = RunTool("build dumped.txt -o again --seed 4");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(FileBytes("again/ZEMBAQIX.ANS"), FileBytes("bank/ZEMBAQIX.ANS"));
  EXPECT_EQ(FileBytes("again/ZEMBAQIX.QUE"), FileBytes("bank/ZEMBAQIX.QUE"));

  // Only the first 11 characters, the question count, are compared, so the rest of the summary
  // line may change without breaking this test.
  run = RunTool("check " + sample);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.substr(0, 11), "5 questions");

  PutFile("bad.txt", "Q?\nA. a\n");
  run = RunTool("check bad.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(FileBytes("err.txt"),
            "bad.txt:1: the question ends before its ANSWER: line; a question "
            "is four answers A to D and the line \"ANSWER: X\"\n");
  // A failed build must not even create its output directory.
  run = RunTool("build bad.txt -o none");
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(std::filesystem::exists("none"));

  // import writes the source to standard output and its count to standard error. The seed only
  // chooses which letter the right answer gets, so just the question line and the start of the
  // first answer are checked.
  PutFile("t.json", R"({"results": [{"type": "multiple", "question": "Q?",
      "correct_answer": "a", "incorrect_answers": ["b", "c", "d"]}]})");
  run = RunTool("import t.json --seed 2");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Q?\nA. "), std::string::npos);
  EXPECT_EQ(FileBytes("err.txt"), "1 question imported, 0 skipped\n");
  // An unfinished JSON document fails with status 1, the same as an unknown command and a build
  // given no source.
  PutFile("broken.json", "{");
  EXPECT_EQ(RunTool("import broken.json").status, 1);
  EXPECT_EQ(RunTool("frobnicate").status, 1);
  EXPECT_EQ(RunTool("build").status, 1);
}

// A source or JSON given as "-" or as /dev/stdin, through a pipe or a redirect, must read like a
// named file.
TEST(BankToolCliTest, SourcesAndJsonAreReadFromPipesAndStandardInput) {
  if (std::getenv("ZQ_BANK_TOOL") == nullptr) GTEST_SKIP() << "run by ctest";
  fixture::ScratchDir scratch;
  PutFile("q.txt", "Q?\nA. a\nB. b\nC. c\nD. d\nANSWER: C\n");
  PutFile("t.json", R"({"results": [{"type": "multiple", "question": "Q?",
      "correct_answer": "a", "incorrect_answers": ["b", "c", "d"]}]})");
  struct Case {
    std::string command;
    std::string out_starts;
  };
  // These commands need pipes, so they are whole shell lines. Only the redirect of standard error
  // is added to them.
  const Case cases[] = {
      {"cat q.txt | \"$ZQ_BANK_TOOL\" check -", "1 question; right answers"},
      {"\"$ZQ_BANK_TOOL\" check - <q.txt", "1 question; right answers"},
      {"cat q.txt | \"$ZQ_BANK_TOOL\" check /dev/stdin",
       "1 question; right answers"},
      {"cat t.json | \"$ZQ_BANK_TOOL\" import - --seed 1", "Q?\nA. "},
      {"cat t.json | \"$ZQ_BANK_TOOL\" import /dev/stdin --seed 1", "Q?\nA. "},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunShell(c.command + " 2>err.txt");
    EXPECT_EQ(run.status, 0) << c.command << ": " << FileBytes("err.txt");
    EXPECT_TRUE(run.out.starts_with(c.out_starts))
        << c.command << ": " << run.out;
  }
  // The doubled backslashes reach printf as \n, which printf turns into newlines. In the message
  // the input is named "<stdin>" because it has no file name.
  const ToolRun bad =
      RunShell("printf 'Q?\\nA. a\\n' | \"$ZQ_BANK_TOOL\" check - 2>err.txt");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(FileBytes("err.txt"),
            "<stdin>:1: the question ends before its ANSWER: line; a question "
            "is four answers A to D and the line \"ANSWER: X\"\n");
}

// build writes two files. Here the question file's path is already a directory, so build must fail
// and leave the existing answer file untouched.
TEST(BankToolCliTest, BuildReplacesNeitherFileWhenOneCannotBeWritten) {
  if (std::getenv("ZQ_BANK_TOOL") == nullptr) GTEST_SKIP() << "run by ctest";
  fixture::ScratchDir scratch;
  PutFile("q.txt", "Q?\nA. a\nB. b\nC. c\nD. d\nANSWER: C\n");
  // create_directories makes out/ and, inside it, a directory named like the question file.
  std::filesystem::create_directories("out/ZEMBAQIX.QUE");
  PutFile("out/ZEMBAQIX.ANS", "the old bank");
  const ToolRun run = RunTool("build q.txt -o out --seed 1");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(FileBytes("err.txt"),
            "zembaqix-bank: cannot write out/ZEMBAQIX.QUE: it is a directory; "
            "nothing written\n");
  EXPECT_EQ(FileBytes("out/ZEMBAQIX.ANS"), "the old bank");
  // Exactly two entries remain in out: the old answer file and the directory. No temporary file is
  // left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("out"), {}), 2);
}

// 1000 entries against a bank limit of 600.
TEST(BankToolCliTest, ImportSaysWhichQuestionsABankOfSixHundredKeeps) {
  if (std::getenv("ZQ_BANK_TOOL") == nullptr) GTEST_SKIP() << "run by ctest";
  fixture::ScratchDir scratch;
  std::string json = R"({"results": [)";
  // Entry i has the question "Question i?", so no two entries repeat. A comma goes before every
  // entry but the first, so the array stays valid JSON.
  for (int i = 1; i <= 1000; ++i) {
    json +=
        std::string(i == 1 ? "" : ",") +
        R"({"type": "multiple", "question": "Question )" + std::to_string(i) +
        R"(?", "correct_answer": "a", "incorrect_answers": ["b", "c", "d"]})";
  }
  PutFile("many.json", json + "]}");
  const ToolRun run = RunTool("import many.json --seed 3");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(FileBytes("err.txt"),
            "600 questions imported, 0 skipped\n"
            "many.json: warning: a bank holds at most 600 questions: kept "
            "the first 600 that fit (from entries 1 to 600 of \"results\"), "
            "left out the 400 entries after them\n");
  PutFile("kept.txt", run.out);
  // The 600 kept questions must themselves be a source that check accepts.
  EXPECT_EQ(RunTool("check kept.txt").status, 0) << FileBytes("err.txt");

  // A broken document is named with its line, not with what the JSON
  // parser says of it.
  PutFile("broken.json", "{\"results\":\n [\x1B[2J]}");
  EXPECT_EQ(RunTool("import broken.json").status, 1);
  EXPECT_EQ(FileBytes("err.txt"),
            "broken.json:2: the JSON is broken on this line (column 3); import "
            "reads trivia JSON, a \"results\" list of questions\n");
}

// A teacher's files, as a spreadsheet, Moodle and an old Windows program
// save them, each built as it is.
TEST(BankToolCliTest, ATeachersFilesBuildAsTheyAre) {
  // Each file is built without changes. The expected standard error is compared in full, so a
  // warning or note that appears or goes missing fails the case.
  if (std::getenv("ZQ_BANK_TOOL") == nullptr) GTEST_SKIP() << "run by ctest";
  fixture::ScratchDir scratch;
  // Semicolons, a byte-order mark, CRLF, a quoted cell with the separator
  // and a line break, curly quotes.
  PutFile("sheet.csv",
          "\xEF\xBB\xBFQuestion;A;B;C;D;Right answer\r\n"
          "\"Which river flows\r\nthrough Paris?\";Seine;Loire;Rh\xC3\xB4ne;"
          "\"Garonne; the long one\";A\r\n"
          "Who wrote \xE2\x80\x9C"
          "Faust\xE2\x80\x9D?;Schiller;Goethe;Heine;"
          "Kafka;Goethe\r\n");
  PutFile("aiken.txt",
          "What is 6 x 7?\nA. 42\nB. 36\nC. 48\nD. 56\nANSWER: A\n");
  PutFile("moodle.txt",
          "// from a Moodle course\n::Rivers::Which river is longest? {\n"
          "  =Nile#Yes\n  ~Amazon\n  ~Danube\n  ~Rhine\n}\n\n"
          "The sun is a star. {T}\n");
  PutFile("latin1.txt",
          "Caf\xE9 is French for?\nA. Coffee\nB. Tea\nC. Milk\nD. Juice\n"
          "ANSWER: A\n");
  struct Case {
    std::string args;
    std::string err;
  };
  const Case cases[] = {
      {"build sheet.csv -o s",
       "sheet.csv:4: warning: curly quotes replaced by straight ones: 2 (the "
       "first on this line)\n"},
      {"build aiken.txt -o a", ""},
      {"build moodle.txt -o m",
       "moodle.txt:9: note: skipped 1 question of a kind the game cannot ask "
       "(it asks multiple choice with four answers): line 9 (true/false)\n"},
      {"build latin1.txt --encoding latin1 -o l", ""},
  };
  for (const Case& c : cases) {
    // The same seed 0 for every build keeps the letters, and so the built files, repeatable.
    const ToolRun run = RunTool(c.args + " --seed 0");
    EXPECT_EQ(run.status, 0) << c.args << ": " << FileBytes("err.txt");
    EXPECT_EQ(FileBytes("err.txt"), c.err) << c.args;
  }
  // The dump shows that the line break inside the quoted cell became "|", the separator inside the
  // quotes stayed in the answer, the curly quotes became straight ones, and the right answer given
  // as text ("Goethe") became its letter, B.
  ToolRun run = RunTool("dump s");
  EXPECT_EQ(run.out,
            "Which river flows|through Paris?\nA. Seine\nB. Loire\n"
            "C. Rh\xC3\xB4ne\nD. Garonne; the long one\nANSWER: A\n\n"
            "Who wrote \"Faust\"?\nA. Schiller\nB. Goethe\nC. Heine\n"
            "D. Kafka\nANSWER: B\n\n");
  // The Latin-1 file unread is named with its line and how to save it.
  run = RunTool("check latin1.txt");
  // Without --encoding the same file is refused. The message shows the line as it would read under
  // that encoding.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(FileBytes("err.txt"),
            "latin1.txt:1: the file is not UTF-8 but reads as Windows-1252 or "
            "Latin-1 (\"Caf\xC3\xA9 is French for?\"); save it as UTF-8, or "
            "read it as it is with --encoding latin1\n");
  // import turns a spreadsheet into the plain text source.
  run = RunTool("import sheet.csv");
  // For a CSV, import prints the plain source instead of building a bank. Its first question
  // carries the "|" that stands for its line break.
  EXPECT_EQ(run.status, 0) << FileBytes("err.txt");
  EXPECT_TRUE(run.out.starts_with("Which river flows|through Paris?\n"))
      << run.out;
}

// Output that cannot be written is a failure with its reason, never a
// success with the output cut short or lost: a full disk, a full device,
// a closed standard output, a directory that takes no files.
TEST(BankToolCliTest, OutputThatCannotBeWrittenFailsAndSaysWhy) {
  // Every case must end with status 1 and exactly the expected message on standard error, so
  // output that is cut short or lost cannot pass as a success.
  if (std::getenv("ZQ_BANK_TOOL") == nullptr) GTEST_SKIP() << "run by ctest";
  fixture::ScratchDir scratch;
  const std::string sources =
      std::string(std::getenv("ZQ_SOURCE_DIR")) + "/data/questions/*.txt";
  // The bank is built from every question file under data/questions; the shell expands the glob.
  // Its dump must be larger than the file size limit below, and ASSERT stops the test because
  // every dump case needs this bank.
  ASSERT_EQ(RunTool("build " + sources + " -o big --seed 1").status, 0);
  PutFile("q.txt", "Q?\nA. a\nB. b\nC. c\nD. d\nANSWER: C\n");
  PutFile("t.json", R"({"results": [{"type": "multiple", "question": "Q?",
      "correct_answer": "a", "incorrect_answers": ["b", "c", "d"]}]})");
  struct Case {
    std::string command;  // "T" stands for the tool
    std::string err;      // standard error as it must be
  };
  const std::string no_space =
      "zembaqix-bank: cannot write the standard output: No space left on "
      "device\n";
  // /dev/full fails every write with no space, and >&- closes standard output so writes fail with
  // a bad descriptor. trap '' XFSZ keeps the file size signal from killing the tool, so its write
  // fails with "File too large", and exec makes the tool the process that inherits the limit.
  const Case cases[] = {
      {"T dump big >/dev/full", no_space},
      {"T dump big >&-",
       "zembaqix-bank: cannot write the standard output: Bad file "
       "descriptor\n"},
      // A disk that fills at 8 KB, as RLIMIT_FSIZE makes it.
      {"(trap '' XFSZ; ulimit -f 16; exec T dump big >out.txt)",
       "zembaqix-bank: cannot write the standard output: File too large\n"},
      // Nothing is said to be imported when it could not be written.
      {"T import t.json --seed 1 >/dev/full", no_space},
      {"T check q.txt >/dev/full", no_space},
      {"T --help >/dev/full", no_space},
  };
  for (const Case& c : cases) {
    std::string command = c.command;
    // Only the first 'T' is replaced. It has to be the tool's place in every command; the trap
    // case has no capital T before its own.
    command.replace(command.find('T'), 1, "\"$ZQ_BANK_TOOL\"");
    const ToolRun run = RunShell(command + " 2>err.txt");
    EXPECT_EQ(run.status, 1) << c.command;
    EXPECT_EQ(FileBytes("err.txt"), c.err) << c.command;
  }

  // A directory that takes no new file: the reason, and nothing written.
  fixture::OpenToEveryone(scratch.path());
  // Mode 0555 lets no one create files in ro. Root ignores permission bits, so as root the tool
  // runs as user and group 65534 with no extra groups, and the write is refused.
  std::filesystem::create_directory("ro");
  chmod("ro", 0555);
  const std::string as_user =
      geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups "
                     : "";
  const ToolRun run = RunShell(as_user +
                               "\"$ZQ_BANK_TOOL\" build q.txt -o ro --seed 1 "
                               "2>err.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(FileBytes("err.txt"),
            "zembaqix-bank: cannot write ro/ZEMBAQIX.ANS: Permission denied; "
            "both files are left as they were\n");
  // ro stays empty: neither file nor any temporary file is left in it.
  EXPECT_TRUE(std::filesystem::is_empty("ro"));
}

// A FIFO in place of the answer file is refused at once, not waited on.
TEST(BankToolCliTest, DumpRefusesAnAnswerFileThatIsNotARegularFile) {
  // Opening a FIFO for reading blocks until a writer comes. If the tool waited, timeout would kill
  // it and the status would be 124, not the expected 1.
  if (std::getenv("ZQ_BANK_TOOL") == nullptr) GTEST_SKIP() << "run by ctest";
  fixture::ScratchDir scratch;
  std::filesystem::create_directory("bank");
  ASSERT_EQ(mkfifo("bank/ZEMBAQIX.ANS", 0666), 0);
  const ToolRun run =
      RunShell("timeout 20 \"$ZQ_BANK_TOOL\" dump bank 2>err.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(FileBytes("err.txt"),
            "zembaqix-bank: cannot read bank/ZEMBAQIX.ANS: not a regular "
            "file\n");
}

}  // namespace
}  // namespace zq
