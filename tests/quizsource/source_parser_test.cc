/*
 * Checks that ParseSource turns question-source text into a ParsedBank. Each accepted question
 * keeps the line where it began and a laid-out record: 36-character question lines, 24-character
 * answers and the right letter. Each fault becomes an error that FormatError renders as FILE:LINE:
 * message. ParseSource can be called once per file into the same bank, and CheckWholeBank is run
 * over the combined bank before the tests look for bank-wide faults such as too many questions or
 * one question repeated. A fault drops only its own question, and parsing goes on with the next
 * one.
 */
#include "quizsource/source_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

// Builds an expected fixed-width slot: resize pads with spaces, so Padded("Mars", 24) is Mars
// followed by 20 blanks, and longer text would be cut.
std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// One question block with the given question and right letter.
std::string Block(const std::string& question, char letter = 'B') {
  return question + "\nA. one\nB. two\nC. three\nD. four\nANSWER: " + letter +
         "\n\n";
}

// An indented '#' line is a comment too, so no question can begin with
// '#' and then be written back as a comment.
TEST(SourceParserTest, AnIndentedHashLineIsAComment) {
  ParsedBank bank;
  ParseSource(
      "  #Which planet is red?\n"
      "Which planet is red?\n"
      "\t# between the answers too\n"
      "A. Venus\nB. Mars\nC. Jupiter\nD. Mercury\nANSWER: B\n",
      "q.txt", bank);
  ASSERT_TRUE(bank.errors.empty()) << FormatError(bank.errors[0]);
  ASSERT_EQ(bank.questions.size(), 1u);
  EXPECT_EQ(bank.questions[0].where.line, 2);
}

TEST(SourceParserTest, ReadsQuestionsWithCommentsAndEitherAnswerStyle) {
  // Covers a byte-order mark, CRLF and LF endings, comments between answers, two blank lines
  // between questions, surrounding spaces, both the A. and A) styles, a 24-character answer that
  // just fits, and an ANSWER line with no space and no final line end.
  const std::string text =
      "\xEF\xBB\xBF# A comment line\r\n"
      "Which planet is known as the Red Planet?\r\n"
      "A. Venus\r\n"
      "B.   Mars  \r\n"
      "# comments may stand anywhere\r\n"
      "C. Jupiter\r\n"
      "D. Mercury\r\n"
      "ANSWER: B\r\n"
      "\r\n"
      "\r\n"
      "  Caf\xC3\xA9 au lait costs \xC2\xA3"
      "3|in which city?  \n"
      "A) M\xC3\xBCnchen\n"
      "B) Espa\xC3\xB1"
      "a\n"
      "C) " +
      std::string(24, 'x') +
      "\n"
      "D) \xE2\x98\xBA smile\n"
      "ANSWER:D";  // no line end at the end of the file
  ParsedBank bank;
  ParseSource(text, "q.txt", bank);
  ASSERT_TRUE(bank.errors.empty()) << FormatError(bank.errors[0]);
  ASSERT_EQ(bank.questions.size(), 2u);

  const SourceQuestion& first = bank.questions[0];
  EXPECT_EQ(first.where.line, 2);
  // The question wraps at a word: Which planet is known as the Red is 32 characters, and adding
  // Planet? would make 40, past 36, so Planet? starts the second line and the third stays blank.
  EXPECT_EQ(first.record.question_lines[0],
            Padded("Which planet is known as the Red", 36));
  EXPECT_EQ(first.record.question_lines[1], Padded("Planet?", 36));
  EXPECT_EQ(first.record.question_lines[2], std::string(36, ' '));
  EXPECT_EQ(first.record.answers[1], Padded("Mars", 24));
  EXPECT_EQ(first.record.answers[3], Padded("Mercury", 24));
  EXPECT_EQ(first.record.correct_letter, 'B');

  const SourceQuestion& second = bank.questions[1];
  EXPECT_EQ(second.where.line, 11);
  // The | forces a line break, and each character that takes two or three bytes in UTF-8 occupies
  // a single byte here.
  EXPECT_EQ(second.record.question_lines[0], Padded("Caf\x82 au lait costs \x9C"
                                                    "3",
                                                    36));
  EXPECT_EQ(second.record.question_lines[1], Padded("in which city?", 36));
  EXPECT_EQ(second.record.answers[0], Padded("M\x81nchen", 24));
  EXPECT_EQ(second.record.answers[1], Padded("Espa\xA4"
                                             "a",
                                             24));
  EXPECT_EQ(second.record.answers[2], std::string(24, 'x'));
  EXPECT_EQ(second.record.answers[3], Padded("\x01 smile", 24));
  EXPECT_EQ(second.record.correct_letter, 'D');
}

TEST(SourceParserTest, ReportsEachErrorWithItsLine) {
  struct Case {
    std::string text;
    std::string error;  // FILE:LINE: and the start of the message
  };
  const Case cases[] = {
      {"Q?\nA. a\nB. b\nC. c\nANSWER: A\n", "f:5: only 3 answers"},
      {"Q?\nA. a\nC. b\nC. c\nD. d\nANSWER: A\n", "f:3: expected answer B"},
      {"Q?\nsecond line\nA. a\n", "f:2: expected answer A"},
      {"Q?\nA. a\nB. b\nC. c\nD. d\nE. e\nANSWER: A\n",
       "f:6: a question has exactly four answers"},
      {"Q?\nA. a\nB. b\nC. c\nD. d\nANSWER: E\n",
       "f:6: the answer must be one of A, B, C or D"},
      {"Q?\nA. a\nB. b\nC. c\nD. d\nANSWER: b\n", "f:6: the answer must be"},
      {"Q?\nA. a\nB. b\nC. c\nD. d\nANSWER A\n", "f:6: expected the line"},
      {"Q?\nA. a\nB. b\nC. c\nD. d\n", "f:1: the question ends before"},
      {"Q?\nA. a\nB. b\n\nC. c\n",
       "f:4: a blank line inside the question \"Q?\" (line 1); remove the "
       "blank line"},
      {"Q?\nA. a\nB.\nC. c\n", "f:3: answer B is empty"},
      {"Q?\nA. " + std::string(25, 'x') + "\n",
       "f:2: answer A is 25 characters long; at most 24 fit: shorten it by 1"},
      {"Q\xE2\x9C\x93?\n",
       "f:1: the character \"\xE2\x9C\x93\" (U+2713) cannot be shown: the "
       "game can show Western European letters, digits, common punctuation "
       "and box drawing; replace or remove it"},
      {"Q?\nA. a\tb\n", "f:2: a tab character; write a space instead"},
      {"Q\x1B[2J?\n",
       "f:1: the control character U+001B cannot be shown; remove it"},
      {std::string("Q\0?\n", 4),
       "f:1: the control character U+0000 cannot be shown; remove it"},
      {"Q?\nA. \xE2\x80\xAE"
       "b\n",
       "f:2: the control character U+202E cannot be shown; remove it"},
      {"Q\xFF?\n", "f:1: the text is not valid UTF-8 (\\xFF at byte 2)"},
      {"Caf\xC3\xA9" + std::string(40, 'e') + "?\n",
       "f:1: the word \"Caf\xC3\xA9" + std::string(33, 'e') +
           "...\" (45 characters) is longer than 36 characters"},
      {"Why " + std::string(1'000'000, 'w') + "?\n",
       "f:1: the word \"" + std::string(37, 'w') +
           "...\" (1000001 characters) is longer than 36 characters"},
      {"a|b|c|d\n",
       "f:1: the question needs 4 lines of 36 characters; three fit: shorten "
       "it by about 2 (\"d\" is past the third line)"},
      {Block("Q?") + "R?\nA. a\nB. b\nC. c\nD. d\nANSWER: A\nS?\n",
       "f:14: a blank line must end the question"},
      {"", "the sources hold no questions"},
  };
  // Each case starts from an empty bank. Only the first error is compared, and only up to the
  // length of the expected text, so longer messages still match.
  for (const Case& c : cases) {
    ParsedBank bank;
    ParseSource(c.text, "f", bank);
    CheckWholeBank(bank);
    ASSERT_FALSE(bank.errors.empty()) << c.error;
    EXPECT_EQ(FormatError(bank.errors[0]).substr(0, c.error.size()), c.error);
  }
}

TEST(SourceParserTest, GoesOnAfterAnErrorToTheNextQuestion) {
  const std::string text = "Bad?\nA. a\nB) b\nX. c\n\n" + Block("Good?") +
                           "Also bad?\nA. " + std::string(30, 'y') + "\n\n" +
                           Block("Fine?");
  ParsedBank bank;
  ParseSource(text, "f", bank);
  ASSERT_EQ(bank.errors.size(), 2u);
  EXPECT_EQ(bank.errors[0].where.line, 4);
  EXPECT_EQ(bank.errors[1].where.line, 14);
  ASSERT_EQ(bank.questions.size(), 2u);
  EXPECT_EQ(bank.questions[1].where.line, 16);
}

TEST(SourceParserTest, TheWholeBankHasAtMostSixHundredDifferentQuestions) {
  ParsedBank bank;
  std::string many;
  for (int i = 1; i <= 601; ++i) many += Block("Question " + std::to_string(i));
  ParseSource(many, "many", bank);
  CheckWholeBank(bank);
  ASSERT_EQ(bank.errors.size(), 1u);
  EXPECT_EQ(FormatError(bank.errors[0]),
            "many:4201: more than 600 questions in the bank; this one and "
            "the 0 after it are too many");

  ParsedBank twice;
  ParseSource(Block("Same  question?") + Block("Other?"), "a", twice);
  ParseSource("\n" + Block("Same|question?", 'C'), "b", twice);
  CheckWholeBank(twice);
  ASSERT_EQ(twice.errors.size(), 1u);
  EXPECT_EQ(FormatError(twice.errors[0]), "b:2: the same question as a:1");
}

}  // namespace
}  // namespace zq
