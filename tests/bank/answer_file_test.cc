#include "bank/answer_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "bank/little_endian.h"
#include "bank/scrambler.h"
#include "bank_fixture.h"
#include "dos/program_end.h"
#include "platform/headless.h"
#include "scratch_dir.h"

namespace zq {
namespace {

using testing::FileBytes;
using testing::NumberedAnswerFile;
using testing::NumberedRecord;
using testing::Padded;
using testing::PutFile;

class AnswerFileTest : public ::testing::Test {
 protected:
  testing::ScratchDir dir;
  HeadlessPlatform pc;
  Machine m{pc};
};

// Each field of record r starts at its 1-based file position 205 r + delta;
// texts planted there by hand come back in the right fields.
TEST_F(AnswerFileTest, FieldsAreReadFromTheirPositions) {
  struct Field {
    int delta;
    size_t width;
  };
  const Field fields[] = {{-202, 36}, {-166, 36}, {-130, 36}, {-94, 24},
                          {-70, 24},  {-46, 24},  {-22, 24},  {2, 1}};
  const int count = 3;
  std::string file(2 + 205 * count, '\0');
  file[0] = count;
  for (int r = 1; r <= count; ++r) {
    for (size_t f = 0; f < 8; ++f) {
      std::string text =
          f == 7 ? std::string(1, "ABC"[r - 1])
                 : Padded("r" + std::to_string(r) + " f" + std::to_string(f),
                          fields[f].width);
      FieldScrambler(text, kScramblerKey);
      file.replace(static_cast<size_t>(205 * r + fields[f].delta - 1),
                   fields[f].width, text);
    }
  }
  PutFile(kAnswerFileName, file);
  for (int r = 1; r <= count; ++r) {
    QuestionRecord record;
    ReadQuestionRecord(m, static_cast<float>(r), record);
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
  EXPECT_EQ(file.substr(2, 205), EncodeQuestionRecord(NumberedRecord(1)));
  EXPECT_EQ(file.substr(207, 205), EncodeQuestionRecord(NumberedRecord(2)));
  // The correct letter of record 1 is byte 206.
  std::string letter = file.substr(206, 1);
  FieldScrambler(letter, kScramblerKey);
  EXPECT_EQ(letter[0], NumberedRecord(1).correct_letter);
}

TEST_F(AnswerFileTest, TheCountWordDoesNotMoveTheRecords) {
  std::string file = NumberedAnswerFile(4);
  for (int16_t count : {4, 2, 600}) {
    file[0] = static_cast<char>(count & 0xFF);
    file[1] = static_cast<char>(count >> 8);
    PutFile(kAnswerFileName, file);
    QuestionRecord record;
    ReadQuestionRecord(m, 2, record);
    EXPECT_EQ(record, NumberedRecord(2)) << count;
  }
}

// Whatever is wrong with the file or the number asked for, the program ends
// on the missing-data message before any byte beyond the bank is used.
TEST_F(AnswerFileTest, UnusableFilesOrNumbersEndWithTheMissingDataMessage) {
  const std::string good = NumberedAnswerFile(3);
  std::string count_zero = good, count_601 = good, count_negative = good,
              count_two = good;
  count_zero[0] = 0;
  count_two[0] = 2;
  count_601[0] = static_cast<char>(601 & 0xFF);
  count_601[1] = static_cast<char>(601 >> 8);
  count_negative[0] = count_negative[1] = static_cast<char>(0xFF);
  struct Case {
    const char* what;
    std::string file;  // "-" for no file at all
    float record_number;
  };
  const Case cases[] = {
      {"no file", "-", 1},
      {"empty file", "", 1},
      {"count 0", count_zero, 1},
      {"count 601", count_601, 1},
      {"count -1", count_negative, 1},
      {"record 0", good, 0},
      {"record -1", good, -1},
      {"record past the count", good, 4},
      {"record past the count, still in the file", count_two, 3},
      {"record not a number", good, std::numeric_limits<float>::quiet_NaN()},
      {"file short of the record", good.substr(0, good.size() - 1), 3},
  };
  for (const Case& c : cases) {
    std::remove(kAnswerFileName);
    if (std::string(c.file) != "-") PutFile(kAnswerFileName, c.file);
    pc.SetCellAt(0, {'x', 7});
    QuestionRecord record = NumberedRecord(9);
    try {
      ReadQuestionRecord(m, c.record_number, record);
      ADD_FAILURE() << c.what << ": returned";
    } catch (const EndProgram& end) {
      EXPECT_EQ(end.status, 0) << c.what;
    }
    EXPECT_EQ(pc.ScreenText(2, 19, 41),
              "Zembaqix has not been properly installed.")
        << c.what;
    EXPECT_EQ(record.question_lines[0], std::string(36, ' ')) << c.what;
  }
  // The last good record of a whole file is still read.
  PutFile(kAnswerFileName, good);
  QuestionRecord record;
  ReadQuestionRecord(m, 3, record);
  EXPECT_EQ(record, NumberedRecord(3));
}

TEST_F(AnswerFileTest, QuestionCountNeedsAWholeBankOfOneToSixHundred) {
  EXPECT_FALSE(ReadQuestionCount());
  PutFile(kAnswerFileName, NumberedAnswerFile(3));
  EXPECT_EQ(ReadQuestionCount(), 3);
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
  record.answers[1] = std::string(25, 'x');
  EXPECT_THROW(EncodeQuestionRecord(record), std::invalid_argument);
  EXPECT_THROW(EncodeAnswerFile({}), std::invalid_argument);
  EXPECT_THROW(EncodeAnswerFile(std::vector<QuestionRecord>(601)),
               std::invalid_argument);
}

}  // namespace
}  // namespace zq
