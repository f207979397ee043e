/*
 * Tests the answer file: a count word stored low byte first, then 205-byte records of three
 * 36-wide question lines, four 24-wide answers and one correct letter, each field scrambled with
 * FieldScrambler and kScramblerKey. Some tests plant scrambled fields at hand-computed offsets and
 * check that LoadQuestionRecord reads them back. Others check that records sit at fixed places
 * whatever the count word says, and that ReadQuestionCount accepts only a whole bank of 1 to 600.
 * The rest check that encoding and decoding round-trip, with padding and size limits.
 */
#include "bank/answer_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bank/little_endian.h"
#include "bank/scrambler.h"
#include "tests/bank/bank_fixture.h"
#include "tests/bank/scratch_dir.h"

namespace zq {
namespace {

using fixture::FileBytes;
using fixture::NumberedAnswerFile;
using fixture::NumberedRecord;
using fixture::Padded;
using fixture::PutFile;

class AnswerFileTest : public ::testing::Test {
 protected:
  // A fresh directory per test; the count test expects no answer file before its first PutFile.
  fixture::ScratchDir dir;
};

// Each field of record r starts at its 1-based file position 205 r + delta;
// texts planted there by hand come back in the right fields.
TEST_F(AnswerFileTest, FieldsAreReadFromTheirPositions) {
  struct Field {
    int delta;
    size_t width;
  };
  // For record 2 the third answer (delta -94) starts at 1-based byte 410 - 94 = 316, index 315;
  // the widths sum to 3·36 + 4·24 + 1 = 205.
  const Field fields[] = {{-202, 36}, {-166, 36}, {-130, 36}, {-94, 24},
                          {-70, 24},  {-46, 24},  {-22, 24},  {2, 1}};
  const int count = 3;
  // Two count bytes, then three whole records; only the low count byte is set.
  std::string file(2 + 205 * count, '\0');
  file[0] = count;
  for (int r = 1; r <= count; ++r) {
    for (size_t f = 0; f < 8; ++f) {
      // Field 7 is the one-byte correct letter (A, B or C); the others hold a tag naming record
      // and field, padded to the field's width.
      std::string text =
          f == 7 ? std::string(1, "ABC"[r - 1])
                 : Padded("r" + std::to_string(r) + " f" + std::to_string(f),
                          fields[f].width);
      // The field is scrambled in place before planting, and the load must give back the plain
      // tag.
      FieldScrambler(text, kScramblerKey);
      file.replace(static_cast<size_t>(205 * r + fields[f].delta - 1),
                   fields[f].width, text);
    }
  }
  PutFile(kAnswerFileName, file);
  for (int r = 1; r <= count; ++r) {
    QuestionRecord record;
    FileFailure failure;
    ASSERT_TRUE(LoadQuestionRecord(static_cast<float>(r), record, failure))
        << failure.Line();
    const std::string tag = "r" + std::to_string(r) + " f";
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(record.question_lines[i], Padded(tag + std::to_string(i), 36));
    for (size_t i = 0; i < 4; ++i)
      EXPECT_EQ(record.answers[i], Padded(tag + std::to_string(i + 3), 24));
    EXPECT_EQ(record.correct_letter, "ABC"[r - 1]);
  }
}

TEST_F(AnswerFileTest, RecordOneIsBytesTwoToTwoHundredSix) {
  const std::string file = NumberedAnswerFile(2);
  ASSERT_EQ(file.size(), 412u);
  // Record r occupies 205 bytes from index 2 + 205(r - 1): index 2 for record 1, index 207 for
  // record 2.
  EXPECT_EQ(file.substr(2, 205), EncodeQuestionRecord(NumberedRecord(1)));
  EXPECT_EQ(file.substr(207, 205), EncodeQuestionRecord(NumberedRecord(2)));
  // The correct letter of record 1 is byte 206.
  std::string letter = file.substr(206, 1);
  // FieldScrambler applied to the stored byte yields the plain letter, the same call used to plant
  // fields above.
  FieldScrambler(letter, kScramblerKey);
  EXPECT_EQ(letter[0], NumberedRecord(1).correct_letter);
}

TEST_F(AnswerFileTest, TheCountWordDoesNotMoveTheRecords) {
  std::string file = NumberedAnswerFile(4);
  // Count 600 is 0x0258, so byte 0 gets 0x58 and byte 1 gets 0x02; record 2 loads the same whether
  // the count equals, undercuts or exceeds the four records present.
  for (int16_t count : {4, 2, 600}) {
    file[0] = static_cast<char>(count & 0xFF);
    file[1] = static_cast<char>(count >> 8);
    PutFile(kAnswerFileName, file);
    QuestionRecord record;
    FileFailure failure;
    ASSERT_TRUE(LoadQuestionRecord(2, record, failure)) << failure.Line();
    EXPECT_EQ(record, NumberedRecord(2)) << count;
  }
}

TEST_F(AnswerFileTest, QuestionCountNeedsAWholeBankOfOneToSixHundred) {
  EXPECT_FALSE(ReadQuestionCount());
  PutFile(kAnswerFileName, NumberedAnswerFile(3));
  EXPECT_EQ(ReadQuestionCount(), 3);
  // One byte short of three whole records is refused, as is a count of zero over one real record.
  PutFile(kAnswerFileName, NumberedAnswerFile(3).substr(0, 2 + 205 * 3 - 1));
  EXPECT_FALSE(ReadQuestionCount());
  std::string zero = NumberedAnswerFile(1);
  zero[0] = 0;
  PutFile(kAnswerFileName, zero);
  EXPECT_FALSE(ReadQuestionCount());
}

TEST(AnswerFileCodingTest, DecodeGivesBackWhatEncodeStored) {
  std::vector<QuestionRecord> records;
  for (int r = 1; r <= 5; ++r) records.push_back(NumberedRecord(r));
  const std::string bytes = EncodeAnswerFile(records);
  EXPECT_EQ(Int16At(bytes, 0), 5);
  EXPECT_EQ(DecodeAnswerFile(bytes), records);
  // A size other than 2 + 205 × count fails, whether one byte is added or one is missing.
  EXPECT_FALSE(DecodeAnswerFile(bytes + "x"));
  EXPECT_FALSE(DecodeAnswerFile(bytes.substr(0, bytes.size() - 1)));
  EXPECT_FALSE(DecodeAnswerFile("\0"));
}

TEST(AnswerFileCodingTest, ShortFieldsArePaddedAndLongOnesRefused) {
  QuestionRecord record;
  record.question_lines = {"Short", "", ""};
  record.answers = {"a", "b", "c", "d"};
  record.correct_letter = 'B';
  const QuestionRecord back =
      DecodeQuestionRecord(EncodeQuestionRecord(record));
  EXPECT_EQ(back.question_lines[0], Padded("Short", 36));
  EXPECT_EQ(back.answers[3], Padded("d", 24));
  // 25 characters overflow the 24-wide answer field; a bank must hold 1 to 600 records, so zero
  // and 601 both throw.
  record.answers[1] = std::string(25, 'x');
  EXPECT_THROW(EncodeQuestionRecord(record), std::invalid_argument);
  EXPECT_THROW(EncodeAnswerFile({}), std::invalid_argument);
  EXPECT_THROW(EncodeAnswerFile(std::vector<QuestionRecord>(601)),
               std::invalid_argument);
}

}  // namespace
}  // namespace zq
