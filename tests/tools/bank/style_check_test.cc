#include "tools/bank/style_check.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/bank/scratch_dir.h"
#include "tools/bank/bank_commands.h"

namespace zq {
namespace {

using fixture::PutFile;

// One question as source, the right answer at `key`.
std::string Q(const std::string& question, const std::string& a,
              const std::string& b, const std::string& c, const std::string& d,
              char key = 'A') {
  return question + "\nA. " + a + "\nB. " + b + "\nC. " + c + "\nD. " + d +
         "\nANSWER: " + key + "\n\n";
}

// `count` questions, the first `longest_right` of them with the one longest
// answer right, the others with it wrong; no two alike.
std::string LongestRight(int count, int longest_right) {
  // "Longest n" is always longer than "bn", "cn" and "dn". Key A makes it right and key B makes it
  // wrong. Each question text carries its number, so no two repeat.
  std::string source;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    const std::string question = "Question number " + n + "?";
    source += Q(question, "Longest " + n, "b" + n, "c" + n, "d" + n,
                i < longest_right ? 'A' : 'B');
  }
  return source;
}

// Every source is parsed under the name t.txt. FormatError on the first error is only evaluated
// when the expectation fails, so it is never called on an empty list.
StyleReport CheckText(const std::string& source) {
  ParsedBank bank;
  ParseSource(source, "t.txt", bank);
  EXPECT_TRUE(bank.errors.empty()) << FormatError(bank.errors.front());
  return CheckStyle(bank.questions);
}

int CountKind(const StyleReport& report, StyleKind kind) {
  int count = 0;
  // The comparison adds 1 for each warning of that kind and 0 for every other.
  for (const StyleWarning& w : report.warnings) count += w.kind == kind;
  return count;
}

struct StyleCase {
  const char* name;
  StyleKind kind;
  // Other kinds may fire on `bad` as well; only `kind` is counted there.
  std::string bad;   // fires exactly once
  // No warning of any kind may fire on `good`.
  std::string good;  // stays quiet
};

TEST(StyleCheckTest, EachWarningFiresOnTheFaultAndOnlyThere) {
  const std::string kWordFor =
      Q("A word that means the same as another word is called a what?",
        "Synonym", "Antonym", "Homonym", "Acronym");
  const std::vector<StyleCase> cases = {
      {"same answers, in another order", StyleKind::kSameAnswers,
       Q("Who built Machu Picchu?", "Inca", "Maya", "Aztec", "Olmec") +
           Q("Who spoke Quechua?", "Aztec", "Maya", "Inca", "Olmec", 'C'),
       Q("Who built Machu Picchu?", "Inca", "Maya", "Aztec", "Olmec") +
           Q("Who built Tenochtitlan?", "Aztecs", "Maya", "Inca", "Toltecs") +
           // A run of counts is the natural set of many questions, as long
           // as their right answers differ.
           Q("How many hearts has an octopus?", "Two", "Three", "Four", "Five",
             'B') +
           Q("How many lungs has a whale?", "Three", "Two", "Four", "Five",
             'B')},
      {"the same counts with the same right answer", StyleKind::kSameAnswers,
       Q("How many hearts has an octopus?", "Two", "Three", "Four", "Five",
         'B') +
           Q("How many lobes has the right lung?", "Three", "Two", "Four",
             "Five"),
       Q("How many edges has a cube?", "6", "8", "10", "12", 'D') +
           Q("How many faces has a dodecahedron?", "10", "20", "16", "12",
             'D')},
      {"a line of one short word in the middle", StyleKind::kOneWordLine,
       Q("Which is a 'perfect number', equal to|the sum of all its other "
         "divisors?",
         "28", "30", "32", "36"),
       Q("Which is a 'perfect number', equal to the sum of its other "
         "divisors?",
         "28", "30", "32", "36") +
           // A long word alone on a line is where the wrap had to put it.
           Q("Which word,|antidisestablishmentarianism,|is famous for its "
             "length?",
             "This", "That", "Both", "None")},
      {"a term asked for is a wrong answer of a kin question",
       StyleKind::kAnswersEachOther,
       kWordFor + Q("Sound-alike words are called what?", "Homophones",
                    "Synonyms", "Antonyms", "Metaphors"),
       kWordFor +
           Q("Sound-alike words are called what?", "Homophones", "Spoonerisms",
             "Oxymorons", "Metaphors") +
           // Not a term: knowing one planet's fact tells nothing here.
           Q("Which is the largest planet?", "Jupiter", "Saturn", "Uranus",
             "Neptune") +
           Q("Which planet has bright rings?", "Saturn", "Jupiter", "Uranus",
             "Mars")},
      {"a name cut by a line break", StyleKind::kSplitName,
       Q("Who designed the Sagrada|Família in Barcelona?", "Gaudí", "Miró",
         "Dalí", "Picasso"),
       Q("Who designed the|Sagrada Família in Barcelona?", "Gaudí", "Miró",
         "Dalí", "Picasso") +
           Q("Identify|Roman emperors who built walls", "Hadrian", "Nero",
             "Titus", "Otho")},
      {"a name particle cut from its name", StyleKind::kSplitName,
       Q("Which film festival awards the Palme|d'Or?", "Cannes", "Venice",
         "Berlin", "Toronto"),
       Q("Which film festival awards|the Palme d'Or?", "Cannes", "Venice",
         "Berlin", "Toronto")},
      {"a quoted phrase cut by a line break", StyleKind::kSplitName,
       Q("What does the Latin phrase \"carpe|diem\" mean?", "Seize the day",
         "Know yourself", "I came", "Go on"),
       Q("What does the Latin phrase|\"carpe diem\" mean?", "Seize the day",
         "Know yourself", "I came", "Go on") +
           // Too long for one line: it has to break somewhere.
           Q("Who wrote 'Twenty Love Poems|and a Song of Despair'?", "Neruda",
             "Paz", "Mistral", "Vallejo")},
      {"a leftover last line", StyleKind::kShortLastLine,
       Q("Which river flows through London and|out to sea?", "Thames", "Severn",
         "Trent", "Tyne"),
       Q("Which river flows|through London and out to sea?", "Thames", "Severn",
         "Trent", "Tyne") +
           Q("What is the capital city|of Australia?", "Canberra", "Sydney",
             "Perth", "Hobart")},
      {"an accent left off a name", StyleKind::kMissingAccent,
       Q("What is the capital of Colombia?", "Bogota", "Lima", "Quito",
         "Caracas"),
       Q("What is the capital of Colombia?", "Bogotá", "Lima", "Quito",
         "Caracas") +
           Q("What is a family reunion?", "A gathering", "A meal", "A trip",
             "A game") +
           // The Hawaiian goddess is Pele; only the footballer is Pelé.
           Q("In Hawaiian myth, Pele rules what?", "Volcanoes", "The sea",
             "The moon", "Rain")},
      {"the longest answer right in half a file",
       StyleKind::kLongestAnswerRight, LongestRight(10, 5),
       LongestRight(10, 4)},
  };
  // SCOPED_TRACE adds the case name to any failure inside the loop body.
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CountKind(CheckText(c.bad), c.kind), 1);
    const StyleReport good = CheckText(c.good);
    // The first warning's message is only read when the list is not empty, that is, when the
    // expectation has already failed.
    EXPECT_TRUE(good.warnings.empty()) << good.warnings.front().message;
  }
}

// The tie question is left out of the count, so one.txt counts 2 right of 3, not of 4. two.txt has
// 1 of 4, and overall there are 2 + 1 = 3 of 3 + 4 = 7.
TEST(StyleCheckTest, CountsTheLongestAnswerPerFileAndOverall) {
  ParsedBank bank;
  ParseSource(LongestRight(3, 2) +
                  // Two answers share the greatest length: not counted.
                  Q("A tie?", "Long", "Long", "x", "y"),
              "one.txt", bank);
  ParseSource(LongestRight(4, 1), "two.txt", bank);
  const StyleReport report = CheckStyle(bank.questions);
  ASSERT_EQ(report.per_file.size(), 2u);
  EXPECT_EQ(report.per_file[0].file, "one.txt");
  EXPECT_EQ(report.per_file[0].right, 2);
  EXPECT_EQ(report.per_file[0].questions, 3);
  EXPECT_EQ(report.per_file[1].right, 1);
  EXPECT_EQ(report.per_file[1].questions, 4);
  EXPECT_EQ(report.overall.right, 3);
  EXPECT_EQ(report.overall.questions, 7);

  // Nine questions are too few to judge a file by.
  EXPECT_TRUE(CheckText(LongestRight(9, 9)).warnings.empty());
  // Past 30% over a large bank the lengths give answers away.
  EXPECT_EQ(CountKind(CheckText(LongestRight(40, 13)),
                      StyleKind::kLongestAnswerRight),
            1);
  EXPECT_EQ(CountKind(CheckText(LongestRight(40, 12)),
                      StyleKind::kLongestAnswerRight),
            0);
}

TEST(StyleCheckTest, CheckReportsWarningsWithoutFailing) {
  fixture::ScratchDir scratch;
  // Both questions hold the same four answers, "Bogota" at A and at B. Neither right answer
  // (Bogota, Quito) is the longest ("Caracas"), which gives 0 of 2 below.
  PutFile("a.txt", Q("What is the capital of Colombia?", "Bogota", "Lima",
                     "Quito", "Caracas") +
                       Q("Which capital is highest?", "Lima", "Bogota", "Quito",
                         "Caracas", 'C'));
  std::ostringstream out, err;
  // Style warnings do not make check fail: it returns 0 and writes nothing to standard error.
  EXPECT_EQ(CheckCommand({"a.txt"}, {}, out, err), 0);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(out.str(),
            "2 questions; right answers: A 1 (50%), B 0 (0%), C 1 (50%), "
            "D 0 (0%)\n"
            "longest answer right: 0 of 2 (0%), counting the questions "
            "with one longest answer\n"
            "a.txt:1: warning: \"Bogota\" is written \"Bogotá\"\n"
            "a.txt:8: warning: the same four answers as a.txt:1\n"
            "a.txt:8: warning: \"Bogota\" is written \"Bogotá\"\n"
            "3 style warnings: 2 missing accent, 1 same answers\n");
}

}  // namespace
}  // namespace zq
