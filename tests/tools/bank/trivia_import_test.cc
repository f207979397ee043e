/*
 * Tests the import of trivia JSON. DecodeHtmlEntities and PlainTypography turn entity references
 * and typographic characters into plain text. ImportTrivia takes a parsed document and a seed and
 * returns source text, the number imported, and a count of skipped entries for each reason. Its
 * source is parsed back with ParseSource and checked with CheckWholeBank to show it is good
 * source, the seed's effect on letters is tested, and so is the limit of 600 questions with where
 * it stopped.
 */
#include "tools/bank/trivia_import.h"

#include <gtest/gtest.h>

#include <string>

#include "quizsource/html_entities.h"
#include "quizsource/source_parser.h"
#include "quizsource/typography.h"

namespace zq {
namespace {

TEST(HtmlEntitiesTest, DecodesNamedAndNumericReferences) {
  struct Case {
    std::string text;
    std::string decoded;
  };
  // Named, decimal and hexadecimal references decode, with either x or X. An ampersand that starts
  // no reference, or "&#;" with no digits, stays as written.
  const Case cases[] = {
      {"&quot;Hi&quot; &amp; &#039;bye&#039;", "\"Hi\" & 'bye'"},
      {"caf&eacute; &uuml;ber &lt;b&gt;",
       "caf\xC3\xA9 \xC3\xBC"
       "ber <b>"},
      {"&rsquo;&ldquo;&rdquo;&hellip;",
       "\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\xA6"},
      {"&#233;&#xE9;&#XE9;", "\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"AT&T & co; a&b", "AT&T & co; a&b"},  // no reference, kept
      {"&#;", "&#;"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const auto decoded = DecodeHtmlEntities(c.text);
    ASSERT_TRUE(decoded) << c.text;
    EXPECT_EQ(*decoded, c.decoded) << c.text;
  }
  // An unknown name, code point 0, a value past 0x10FFFF, a surrogate, or bad digits makes the
  // whole decode fail instead of keeping the text.
  for (const char* bad :
       {"&nosuch;", "&#0;", "&#x110000;", "&#xD800;", "&#12a;", "&#xZZ;"}) {
    EXPECT_FALSE(DecodeHtmlEntities(bad)) << bad;
  }
}

TEST(HtmlEntitiesTest, TypographyBecomesAscii) {
  // The typographic bytes become the straight quotes, hyphen, three dots and space of the expected
  // string, while the final two-byte letter passes through unchanged.
  EXPECT_EQ(PlainTypography("\xE2\x80\x9CIt\xE2\x80\x99s\xE2\x80\x9D \xE2\x80"
                            "\x93 wait\xE2\x80\xA6\xC2\xA0ok \xC3\xA9"),
            "\"It's\" - wait... ok \xC3\xA9");
}

// Nine entries, each aimed at one outcome: the first and sixth fit, and each of the other seven is
// skipped for its own reason. The eighth repeats the first question, and the last has a number as
// its correct answer.
const char* kDocument = R"({
  "response_code": 0,
  "results": [
    {"type": "multiple", "difficulty": "easy", "category": "Science",
     "question": "Which planet is known as the &quot;Red Planet&quot;?",
     "correct_answer": "Mars",
     "incorrect_answers": ["Venus", "Jupiter", "Mercury"]},
    {"type": "boolean", "question": "The sky is blue.",
     "correct_answer": "True", "incorrect_answers": ["False"]},
    {"type": "multiple",
     "question": "What is the name of this rather long question that keeps going well beyond the room of three lines on the screen?",
     "correct_answer": "A", "incorrect_answers": ["B", "C", "D"]},
    {"type": "multiple", "question": "Which answer is too long?",
     "correct_answer": "This answer has far too many letters",
     "incorrect_answers": ["B", "C", "D"]},
    {"type": "multiple", "question": "Which city is &#26481;&#20140;?",
     "correct_answer": "Tokyo", "incorrect_answers": ["Osaka", "Kyoto", "Nara"]},
    {"type": "multiple", "question": "Who wrote &ldquo;Faust&rdquo; &ndash; the drama?",
     "correct_answer": "Goethe", "incorrect_answers": ["Schiller", "Heine", "Kafka"]},
    {"type": "multiple", "question": "Bad &zzz; entity?",
     "correct_answer": "A", "incorrect_answers": ["B", "C", "D"]},
    {"type": "multiple",
     "question": "Which planet is known as the &quot;Red Planet&quot;?",
     "correct_answer": "Mars", "incorrect_answers": ["Venus", "Jupiter", "Mercury"]},
    {"type": "multiple", "question": "Broken", "correct_answer": 5,
     "incorrect_answers": ["B", "C", "D"]}
  ]
})";

TEST(TriviaImportTest, TakesWhatFitsAndCountsTheRest) {
  const ImportResult result =
      ImportTrivia(nlohmann::json::parse(kDocument), 11);
  EXPECT_EQ(result.imported, 2);
  const std::map<std::string, int> expected_skips = {
      {"not multiple choice", 1},
      {"\"correct_answer\" not a string", 1},
      {"question longer than three lines of 36 characters", 1},
      {"an answer empty or longer than 24 characters", 1},
      {"characters outside code page 437", 1},
      {"unknown HTML entity", 1},
      {"question repeated", 1},
  };
  EXPECT_EQ(result.skipped, expected_skips);

  // The source it gives is good source, with the right answer at its letter.
  ParsedBank bank;
  ParseSource(result.source, "imported", bank);
  CheckWholeBank(bank);
  ASSERT_TRUE(bank.errors.empty()) << FormatError(bank.errors[0]);
  ASSERT_EQ(bank.questions.size(), 2u);
  const QuestionRecord& first = bank.questions[0].record;
  // Entities are decoded and then the typography is made plain. The stored lines are padded with
  // spaces, which the trailing spaces in the expected strings show.
  EXPECT_EQ(first.question_lines[0].substr(0, 32),
            "Which planet is known as the \"Re");
  EXPECT_EQ(first.answers[first.correct_letter - 'A'].substr(0, 5), "Mars ");
  const QuestionRecord& second = bank.questions[1].record;
  EXPECT_EQ(second.question_lines[0].substr(0, 34),
            "Who wrote \"Faust\" - the drama?    ");
  EXPECT_EQ(second.answers[second.correct_letter - 'A'].substr(0, 7),
            "Goethe ");
  // The wrong answers keep their order in the other places.
  std::string others;
  // The three wrong answers keep their order, Schiller, Heine, Kafka, in the letters the right one
  // leaves free, so their first letters read "SHK".
  for (size_t i = 0; i < 4; ++i) {
    if (static_cast<char>('A' + i) != second.correct_letter)
      others += second.answers[i].substr(0, 1);
  }
  EXPECT_EQ(others, "SHK");
}

TEST(TriviaImportTest, TheSeedDecidesTheLetters) {
  const auto document = nlohmann::json::parse(kDocument);
  // One seed always gives the same source. Across 20 seeds more than four distinct sources appear,
  // so the seed decides where the right answers go.
  EXPECT_EQ(ImportTrivia(document, 11).source,
            ImportTrivia(document, 11).source);
  std::set<std::string> sources;
  for (uint32_t seed = 1; seed <= 20; ++seed)
    sources.insert(ImportTrivia(document, seed).source);
  EXPECT_GT(sources.size(), 4u);
}

TEST(TriviaImportTest, FieldsMissingOrOfTheWrongTypeAreNamed) {
  struct Case {
    std::string entry;
    std::string reason;
  };
  const std::string rest =
      R"("correct_answer": "a", "incorrect_answers": ["b", "c", "d"])";
  const Case cases[] = {
      {R"([1, 2])", "entries that are not objects"},
      {R"({"question": "Q?", )" + rest + "}", "no \"type\""},
      {R"({"type": 3, "question": "Q?", )" + rest + "}",
       "\"type\" not a string"},
      {R"({"type": "boolean", "question": 7})", "not multiple choice"},
      {R"({"type": "multiple", )" + rest + "}", "no \"question\""},
      {R"({"type": "multiple", "question": ["Q?"], )" + rest + "}",
       "\"question\" not a string"},
      {R"({"type": "multiple", "question": "Q?", "correct_answer": null,
          "incorrect_answers": ["b", "c", "d"]})",
       "\"correct_answer\" not a string"},
      {R"({"type": "multiple", "question": "Q?", "correct_answer": "a"})",
       "no \"incorrect_answers\""},
      {R"({"type": "multiple", "question": "Q?", "correct_answer": "a",
          "incorrect_answers": "b, c, d"})",
       "\"incorrect_answers\" not a list of strings"},
      {R"({"type": "multiple", "question": "Q?", "correct_answer": "a",
          "incorrect_answers": ["b", 2, "d"]})",
       "\"incorrect_answers\" not a list of strings"},
      {R"({"type": "multiple", "question": "Q?", "correct_answer": "a",
          "incorrect_answers": ["b", "c"]})",
       "not three wrong answers"},
  };
  for (const Case& c : cases) {
    // Each entry stands alone in "results" and must give exactly one skip, with that reason. A
    // boolean entry with a numeric question gives "not multiple choice", so the type is judged
    // before the question.
    const ImportResult result = ImportTrivia(
        nlohmann::json::parse(R"({"results": [)" + c.entry + "]}"), 1);
    EXPECT_EQ(result.imported, 0) << c.entry;
    EXPECT_EQ(result.skipped, (std::map<std::string, int>{{c.reason, 1}}))
        << c.entry;
  }
}

TEST(TriviaImportTest, TakesTheFirstSixHundredThatFitAndSaysWhereItStopped) {
  nlohmann::json document = {{"results", nlohmann::json::array()}};
  auto entry = [](int i) {
    return nlohmann::json{{"type", "multiple"},
                          {"question", "Question " + std::to_string(i) + "?"},
                          {"correct_answer", "a"},
                          {"incorrect_answers", {"b", "c", "d"}}};
  };
  // Entry 3 does not fit, so the 600th question taken is entry 601.
  for (int i = 1; i <= 700; ++i)
    document["results"].push_back(i == 3 ? nlohmann::json{{"type", "boolean"}}
                                         : entry(i));
  ImportResult result = ImportTrivia(document, 5);
  EXPECT_EQ(result.imported, 600);
  EXPECT_EQ(result.last_entry_kept, 601u);
  EXPECT_EQ(result.left_out, 99u);
  EXPECT_EQ(result.skipped,
            (std::map<std::string, int>{{"not multiple choice", 1}}));
  ParsedBank bank;
  ParseSource(result.source, "imported", bank);
  CheckWholeBank(bank);
  EXPECT_TRUE(bank.errors.empty());
  EXPECT_EQ(bank.questions.back().record.question_lines[0].substr(0, 13),
            "Question 601?");

  nlohmann::json& results = document["results"];
  // Cutting the list to its first 600 entries leaves 599 that fit, so the limit is never reached
  // and nothing is left out.
  results.erase(results.begin() + 600, results.end());
  result = ImportTrivia(document, 5);
  EXPECT_EQ(result.imported, 599);
  EXPECT_EQ(result.left_out, 0u);
}

TEST(TriviaImportTest, ADocumentWithoutResultsIsRefused) {
  // A document with no "results" object throws invalid_argument instead of importing nothing, and
  // so does one that is not an object at all.
  EXPECT_THROW(ImportTrivia(nlohmann::json::parse("{}"), 1),
               std::invalid_argument);
  EXPECT_THROW(ImportTrivia(nlohmann::json::parse("[1]"), 1),
               std::invalid_argument);
}

}  // namespace
}  // namespace zq
