// The data files' bytes, pinned: banks built earlier, or by the bank tool
// on another machine, must read the same. A change to the scrambler's key
// or addend, to a field's width or place, to the count word or to the
// order file's reals fails here.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "bank/answer_file.h"
#include "bank/order_file.h"
#include "tests/bank/bank_fixture.h"
#include "tests/bank/scratch_dir.h"

namespace zq {
namespace {

using fixture::Padded;
using fixture::PutFile;

// The bytes written as hexadecimal digits.
std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(
        std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return bytes;
}

// A bank of one question: the count word 1, then the record's eight fields
// (question lines of 36 bytes, answers of 24, the letter), each padded
// with blanks and scrambled on its own with "vortexplumbingjazk" and 0x35.
constexpr std::string_view kOneQuestionBank =
    "0100FCCCCECAF28DD5CDCBCCF2EA83F5ECB6CCC18CB5B9BAEFC2FAF6FFF7ECF3"
    "F8F1F4EBC4F5DFCCC289C8C8C181FACEF6F0C6E8A0B68F80C0F9FCFEEFC2FAF6"
    "FFF7ECF3F8F1F4EBC4F58B848789BA8D85818A82B7BE83BCBFB68F80C0F9FCFE"
    "EFC2FAF6FFF7ECF3F8F1F4EBC4F5E6C5D5DABA8D85818A82B7BE83BCBFB68F80"
    "C0F9FCFEEFC2FDC1C9DCE98D85818A82B7BE83BCBFB68F80C0F9FCFEEFC2E1D1"
    "D7C0EEC8D7818A82B7BE83BCBFB68F80C0F9FCFEEFC2F8C5D3DCE8C385818A82"
    "B7BE83BCBFB68F80C0F9FCFEEFC2EA";

QuestionRecord PinnedQuestion() {
  QuestionRecord record;
  record.question_lines = {"Which planet is called", "the Red Planet?", ""};
  record.answers = {"Mars", "Venus", "Jupiter", "Saturn"};
  record.correct_letter = 'A';
  return record;
}

TEST(FileFormatTest, AnAnswerFileIsItsCountWordAndScrambledFields) {
  const std::string pinned = FromHex(kOneQuestionBank);
  ASSERT_EQ(pinned.size(), 207u);
  EXPECT_EQ(EncodeAnswerFile({PinnedQuestion()}), pinned);

  // Read back as the game reads it: the fields as wide as they are stored.
  QuestionRecord expected = PinnedQuestion();
  for (std::string& line : expected.question_lines)
    line = Padded(line, kQuestionLineWidth);
  for (std::string& answer : expected.answers)
    answer = Padded(answer, kAnswerWidth);
  const auto decoded = DecodeAnswerFile(pinned);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, std::vector<QuestionRecord>{expected});

  fixture::ScratchDir dir;
  PutFile(kAnswerFileName, pinned);
  QuestionRecord loaded;
  FileFailure failure;
  ASSERT_TRUE(LoadQuestionRecord(1.0f, loaded, failure)) << failure.reason;
  EXPECT_EQ(loaded, expected);
}

TEST(FileFormatTest, AQuestionOrderIsLittleEndianSinglePrecisionReals) {
  const std::string pinned = FromHex("000040400000803F00001644");
  const std::array<float, 3> order = {3.0f, 1.0f, 600.0f};
  EXPECT_EQ(EncodeQuestionOrder(order), pinned);
  std::array<float, 3> read{};
  ASSERT_TRUE(DecodeQuestionOrder(pinned, read));
  EXPECT_EQ(read, order);
}

}  // namespace
}  // namespace zq
