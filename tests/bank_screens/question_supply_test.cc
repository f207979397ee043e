/*
 * Tests the question supply over real files in a scratch directory. PrepareQuestionOrder reads the
 * answer count, checks the stored order and saved position, and reshuffles with a clicking,
 * blinking notice when the order is unusable or the position is out of range or too near the end.
 * NextQuestionRecordNumber hands out order entries and reshuffles once the pointer leaves the
 * order, while ReadQuestionRecord ends the program on any bad file or record number. Each test
 * writes the three files, then calls ReadConfigFile so bank.saved_pointer is set before the order
 * is prepared.
 */
#include "bank_screens/question_supply.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "bank/answer_file.h"
#include "bank/config_file.h"
#include "bank/little_endian.h"
#include "bank/order_file.h"
#include "bank_screens/config_setup.h"
#include "dos/file_exists.h"
#include "dos/program_end.h"
#include "screen/console.h"
#include "testing/headless.h"
#include "tests/bank/bank_fixture.h"
#include "tests/bank/child_process.h"
#include "tests/bank/scratch_dir.h"

namespace zq {
namespace {

using fixture::ConfigBytes;
using fixture::FileBytes;
using fixture::IdentityOrder;
using fixture::NumberedAnswerFile;
using fixture::NumberedRecord;
using fixture::OrderFileBytes;
using fixture::PutFile;

// The record numbers of an order file of `count` entries.
std::vector<float> StoredOrder(int count) {
  // The vector's size sets how many floats are decoded, and a failed decode fails the calling
  // test.
  std::vector<float> order(static_cast<size_t>(count));
  EXPECT_TRUE(DecodeQuestionOrder(FileBytes(kOrderFileName), order));
  return order;
}

// The first word of the configuration file.
int16_t StoredPointer() { return Int16At(FileBytes(kConfigFileName), 0); }

// The order count, count - 1, ..., 1: different from any shuffle's start.
std::vector<float> ReversedOrder(int count) {
  std::vector<float> order;
  for (int i = count; i >= 1; --i) order.push_back(static_cast<float>(i));
  return order;
}

class QuestionOrderTest : public ::testing::Test {
 protected:
  // Keeps a copy of row 25 as it was when the speaker first sounded, so a
  // test can see the notice while the shuffle runs.
  QuestionOrderTest() {
    // The callback runs on every speaker change; only the first switch-on is kept, so a test
    // clears row25_at_first_click to capture again.
    pc.on_speaker = [this](bool on, uint16_t) {
      if (on && row25_at_first_click.empty()) {
        row25_at_first_click = pc.RowText(25);
        notice_attribute = pc.AttributeAt(25, 1);
        blank_attribute = pc.AttributeAt(25, 20);
      }
    };
  }

  // Lays out a bank of `count` questions, an order file and a
  // configuration file with `pointer`, and reads the configuration.
  void LayOut(int count, const std::string& order_bytes, int16_t pointer,
              const std::string& config_rest = "") {
    // The configuration is read last so that bank.saved_pointer holds `pointer` before
    // PrepareQuestionOrder is called.
    PutFile(kAnswerFileName, NumberedAnswerFile(count));
    PutFile(kOrderFileName, order_bytes);
    PutFile(kConfigFileName, ConfigBytes(pointer, config_rest));
    ReadConfigFile(m, bank);
  }

  void ExpectPermutationOnDisk(int count) {
    // Each entry is a 4-byte float, so the file must be exactly 4 × count bytes, e.g. 200 for 50
    // questions.
    ASSERT_EQ(FileBytes(kOrderFileName).size(), 4u * count);
    const std::vector<float> order = StoredOrder(count);
    // Slot 0 is unused so that each entry indexes its own counter; every whole number 1..count
    // must appear exactly once.
    std::vector<int> seen(static_cast<size_t>(count) + 1, 0);
    for (float entry : order) {
      ASSERT_TRUE(entry >= 1 && entry <= count && entry == std::floor(entry))
          << entry;
      ++seen[static_cast<size_t>(entry)];
    }
    for (int n = 1; n <= count; ++n) EXPECT_EQ(seen[n], 1) << n;
    // bank.question_order is 1-based, so memory entry i must equal disk entry i - 1.
    for (int i = 1; i <= count; ++i)
      EXPECT_EQ(bank.question_order[i], order[i - 1]);
  }

  fixture::ScratchDir dir;
  HeadlessPlatform pc;
  Machine m{pc};
  QuestionBank bank;
  std::string row25_at_first_click;
  uint8_t notice_attribute = 0;
  uint8_t blank_attribute = 0;
};

TEST_F(QuestionOrderTest, AFreshConfigurationStartsAtPositionSeventyFour) {
  PutFile(kAnswerFileName, NumberedAnswerFile(500));
  PutFile(kOrderFileName, OrderFileBytes(ReversedOrder(500)));
  ASSERT_TRUE(CreateConfigFile(m));
  ReadConfigFile(m, bank);
  const std::string order_before = FileBytes(kOrderFileName);
  // The log is cleared after setup so that only sounds made by the preparation count; none are
  // expected because nothing is reshuffled.
  pc.ClearSpeakerLog();

  EXPECT_TRUE(PrepareQuestionOrder(m, bank, SoundMode::kFull));
  EXPECT_EQ(bank.question_count, 500);
  EXPECT_EQ(bank.question_pointer, 74);
  // The reversed order of 500 holds 500 - (74 - 1) = 427 at position 74.
  EXPECT_EQ(NextQuestionRecordNumber(m, bank, SoundMode::kFull).record_number,
            427.0f);
  EXPECT_EQ(FileBytes(kOrderFileName), order_before);
  EXPECT_EQ(StoredPointer(), 74);
  EXPECT_TRUE(pc.SpeakerLog().empty());
}

TEST_F(QuestionOrderTest, ReshufflesWhenTheSavedPositionIsNearTheEndOrOutside) {
  struct Case {
    int count;
    int16_t saved;
    bool reshuffles;
  };
  // The edge is count - 40: of 500, saved 459 is kept and 460 reshuffles, and for 600 the edge
  // moves to 560. Saved 1 of 41 reshuffles because 1 is already count - 40.
  const Case cases[] = {
      {500, 459, false},  // count - 41
      {500, 460, true},   // count - 40
      {500, 461, true},   // count - 39, as a new game finds it
      {500, 1, false},    {600, 559, false}, {600, 560, true},
      {40, 1, true},  // 40 or fewer: always
      {30, 74, true},     {41, 1, true},     {500, 0, true},  // below 1
      {500, -3, true},    {500, 501, true},  // past the used entries
      {500, 32767, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " " << c.saved);
    LayOut(c.count, OrderFileBytes(ReversedOrder(c.count)), c.saved);
    EXPECT_TRUE(PrepareQuestionOrder(m, bank, SoundMode::kOff));
    if (c.reshuffles) {
      EXPECT_EQ(bank.question_pointer, 1);
      EXPECT_EQ(StoredPointer(), 1);
      // ReversedOrder is already a valid permutation, so a different order on disk can only come
      // from a reshuffle.
      EXPECT_NE(StoredOrder(c.count), ReversedOrder(c.count));
      ExpectPermutationOnDisk(c.count);
    } else {
      EXPECT_EQ(bank.question_pointer, c.saved);
      EXPECT_EQ(StoredPointer(), c.saved);
      EXPECT_EQ(StoredOrder(c.count), ReversedOrder(c.count));
    }
  }
}

TEST_F(QuestionOrderTest, AShuffleIsAPermutationOfOneToTheCount) {
  for (int count : {1, 2, 7, 600}) {
    SCOPED_TRACE(count);
    // Position 0 is below 1, so even count 1, whose only permutation is the identity, is
    // reshuffled and rewritten.
    LayOut(count, OrderFileBytes(IdentityOrder(count)), 0);
    PrepareQuestionOrder(m, bank, SoundMode::kOff);
    ExpectPermutationOnDisk(count);
  }
}

TEST_F(QuestionOrderTest, TheOrderFileKeepsItsBytesBeyondTheUsedEntries) {
  // The explicit length keeps the embedded NUL, so all seven bytes form the tail.
  const std::string tail = std::string("\0\x01tail\xff", 7);
  LayOut(50, OrderFileBytes(IdentityOrder(50)) + tail, 20);
  PrepareQuestionOrder(m, bank, SoundMode::kOff);
  const std::string bytes = FileBytes(kOrderFileName);
  // Position 20 of 50 is past the edge of 10, so the 200 entry bytes change while the tail must
  // stay as it was.
  ASSERT_EQ(bytes.size(), 200u + tail.size());
  EXPECT_EQ(bytes.substr(200), tail);
  EXPECT_NE(bytes.substr(0, 200), OrderFileBytes(IdentityOrder(50)));
}

TEST_F(QuestionOrderTest, UnusableOrderFilesAreReshuffledNotUsed) {
  const int count = 100;
  // Replaces one entry of the identity order, giving an order of the right length that is not a
  // permutation of 1..100.
  auto with = [&](int position, float value) {
    std::vector<float> order = IdentityOrder(count);
    order[static_cast<size_t>(position - 1)] = value;
    return OrderFileBytes(order);
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"one byte short", OrderFileBytes(IdentityOrder(count)).substr(0, 399)},
      {"a zero", with(10, 0)},
      {"minus one", with(10, -1)},
      {"not whole", with(10, 10.5f)},
      {"past the count", with(10, 101)},
      {"repeated", with(10, 11)},
      {"not a number", with(10, std::numeric_limits<float>::quiet_NaN())},
      {"infinite", with(10, std::numeric_limits<float>::infinity())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Position 10 of 100 is kept when the order is good, as the last check shows, so each
    // reshuffle here is caused by the order file alone.
    LayOut(count, c.bytes, 10);
    // Cleared so that the callback records this case's first click again.
    row25_at_first_click.clear();
    EXPECT_TRUE(PrepareQuestionOrder(m, bank, SoundMode::kReduced));
    EXPECT_EQ(bank.question_pointer, 1);
    EXPECT_EQ(StoredPointer(), 1);
    EXPECT_EQ(row25_at_first_click.substr(0, 19), "Shuffling questions");
    ExpectPermutationOnDisk(count);
  }
  // The whole identity order is used as it is.
  LayOut(count, OrderFileBytes(IdentityOrder(count)), 10);
  PrepareQuestionOrder(m, bank, SoundMode::kOff);
  EXPECT_EQ(bank.question_pointer, 10);
}

TEST_F(QuestionOrderTest, MissingOrUnusableFilesEndWithTheMissingDataMessage) {
  const std::string good_answers = NumberedAnswerFile(60);
  std::string count_zero = good_answers, count_601 = good_answers;
  // The first two bytes are the little-endian answer count; 601 = 0x259 splits into 0x59 and 0x02.
  count_zero[0] = count_zero[1] = 0;
  count_601[0] = static_cast<char>(601 & 0xFF);
  count_601[1] = static_cast<char>(601 >> 8);
  const std::string good_order = OrderFileBytes(IdentityOrder(60));
  struct Case {
    const char* what;
    std::string answers;  // "-" for no file
    std::string order;
    std::string report;  // the line for standard error
  };
  // After the 2-byte count each record takes 205 bytes: 60 records need 2 + 60 × 205 = 12302
  // bytes, and dropping one leaves 12097.
  const Case cases[] = {
      {"no answer file", "-", good_order,
       "ZEMBAQIX.ANS: No such file or directory"},
      {"no order file", good_answers, "-",
       "ZEMBAQIX.QUE: No such file or directory"},
      {"answer count 0", count_zero, good_order,
       "ZEMBAQIX.ANS: count 0 is outside 1-600"},
      {"answer count 601", count_601, good_order,
       "ZEMBAQIX.ANS: count 601 is outside 1-600"},
      {"answer file short of its count",
       good_answers.substr(0, good_answers.size() - 205), good_order,
       "ZEMBAQIX.ANS: count 60 needs 12302 bytes, the file has 12097"},
      {"answer file of one byte", "\x01", good_order,
       "ZEMBAQIX.ANS: the file is too short to hold a count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(kAnswerFileName);
    std::remove(kOrderFileName);
    if (c.answers != "-") PutFile(kAnswerFileName, c.answers);
    if (c.order != "-") PutFile(kOrderFileName, c.order);
    // Position 59 of 60 would force a reshuffle and rewrite with a good bank, so unchanged files
    // after the throw show that the checks come before any write.
    PutFile(kConfigFileName, ConfigBytes(59, "rest"));
    bank.saved_pointer = 59;
    try {
      PrepareQuestionOrder(m, bank, SoundMode::kOff);
      ADD_FAILURE() << "the program went on";
    } catch (const EndProgram& end) {
      EXPECT_EQ(end.report, c.report);
    }
    EXPECT_EQ(pc.ScreenText(2, 19, 41),
              "Zembaqix has not been properly installed.");
    // Nothing written.
    EXPECT_EQ(FileBytes(kConfigFileName), ConfigBytes(59, "rest"));
    EXPECT_EQ(FileBytes(kOrderFileName), c.order == "-" ? "" : c.order);
    // A missing order file must not be created by the failed preparation.
    EXPECT_EQ(FileExists(kOrderFileName) != 0, c.order != "-");
  }
}

TEST_F(QuestionOrderTest, TheNoticeBlinksOnRowTwentyFiveWhichComesBack) {
  // Row 25 is index 24 for SetCell; each cell gets its own character and attribute, so losing any
  // one of them on restore is caught.
  for (int col = 1; col <= 80; ++col)
    pc.SetCell(
        24, col - 1,
        {static_cast<uint8_t>('a' + col % 26), static_cast<uint8_t>(col)});
  const std::string row_before = pc.RowText(25);
  std::vector<VideoCell> cells_before;
  for (int col = 0; col < 80; ++col) cells_before.push_back(pc.Cell(24, col));
  // Position 74 lies past a count of 45, so the preparation reshuffles and shows the notice.
  LayOut(45, OrderFileBytes(IdentityOrder(45)), 74);
  PrepareQuestionOrder(m, bank, SoundMode::kFull);

  EXPECT_EQ(row25_at_first_click, "Shuffling questions" + std::string(61, ' '));
  EXPECT_EQ(notice_attribute, 0x8F);  // bright white, blinking
  EXPECT_EQ(blank_attribute, 14);     // yellow on black
  for (int col = 0; col < 80; ++col)
    EXPECT_EQ(pc.Cell(24, col), cells_before[col]) << col;
  EXPECT_EQ(PrintAttribute(m), 15);
}

TEST_F(QuestionOrderTest, EachPlacementClicksUnlessTheSoundIsOff) {
  struct Case {
    SoundMode mode;
    int clicks;
  };
  const int count = 30;
  // kReduced still clicks once per placement; only kOff is silent.
  const Case cases[] = {{SoundMode::kFull, count},
                        {SoundMode::kReduced, count},
                        {SoundMode::kOff, 0}};
  for (const Case& c : cases) {
    LayOut(count, OrderFileBytes(IdentityOrder(count)), 1);
    pc.ClearSpeakerLog();
    const uint32_t start = pc.Ticks();
    PrepareQuestionOrder(m, bank, c.mode);
    int clicks = 0;
    for (const auto& event : pc.SpeakerLog()) {
      if (!event.on) continue;
      ++clicks;
      // 1193182 Hz is the PC timer's input clock, so each click's divisor must sound within 1 Hz
      // of 100 Hz.
      EXPECT_NEAR(1193182.0 / event.divisor, 100.0, 1.0);
    }
    EXPECT_EQ(clicks, c.clicks);
    // One tick per click; none at all without sound.
    const uint32_t elapsed = pc.Ticks() - start;
    // Elapsed ticks must equal the click count or one less, because the first wait may end at the
    // next tick boundary; with no clicks no tick may pass.
    EXPECT_GE(elapsed + 1, static_cast<uint32_t>(c.clicks));
    EXPECT_LE(elapsed, static_cast<uint32_t>(c.clicks));
  }
}

TEST_F(QuestionOrderTest, EveryPreparationReseedsFromTheTimeOfDay) {
  // Each call uses a fresh platform set to a given time of day with the fixture's files, so the
  // same second gives the same shuffle and the next second another.
  auto shuffled_at = [&](uint32_t seconds) {
    HeadlessPlatform other;
    Machine machine{other};
    other.SetTimeOfDay(seconds);
    QuestionBank fresh;
    LayOut(100, OrderFileBytes(IdentityOrder(100)), 0);
    fresh.saved_pointer = 0;
    PrepareQuestionOrder(machine, fresh, SoundMode::kOff);
    return StoredOrder(100);
  };
  EXPECT_EQ(shuffled_at(3600), shuffled_at(3600));
  EXPECT_NE(shuffled_at(3600), shuffled_at(3601));
}

TEST_F(QuestionOrderTest, APointerPastTheOrderReshufflesBeforeItIsUsed) {
  const int count = 60;
  // Position 5 of 60 is kept; the reversed order holds 60 - 4 = 56 there.
  LayOut(count, OrderFileBytes(ReversedOrder(count)), 5);
  PrepareQuestionOrder(m, bank, SoundMode::kOff);
  ASSERT_EQ(bank.question_pointer, 5);
  EXPECT_EQ(NextQuestionRecordNumber(m, bank, SoundMode::kOff).record_number,
            56.0f);

  bank.question_pointer = count;  // the last used entry is still asked
  // Position 60 holds 1, and the order on disk is unchanged, so handing out the last entry does
  // not reshuffle.
  EXPECT_EQ(NextQuestionRecordNumber(m, bank, SoundMode::kOff).record_number,
            1.0f);
  EXPECT_EQ(StoredOrder(count), ReversedOrder(count));

  // 61, 0 and -7 all lie outside 1..60, so each reshuffles, saves position 1 and hands out the new
  // first entry.
  for (int16_t pointer : {count + 1, 0, -7}) {
    SCOPED_TRACE(pointer);
    bank.question_pointer = pointer;
    const NextQuestion next =
        NextQuestionRecordNumber(m, bank, SoundMode::kOff);
    EXPECT_TRUE(next.saved);
    const float number = next.record_number;
    EXPECT_EQ(bank.question_pointer, 1);
    EXPECT_EQ(StoredPointer(), 1);
    ExpectPermutationOnDisk(count);
    EXPECT_EQ(number, bank.question_order[1]);
  }
}

TEST_F(QuestionOrderTest, AnOrderNotSavedKeepsTheSavedPositionAsItWas) {
  const std::string old_order = OrderFileBytes(IdentityOrder(50));
  // Position 30 of 50 is past the edge of 10, so the preparation reshuffles and tries to save.
  LayOut(50, old_order, 30, "rest");
  // A full disk: the 200 bytes of the order do not fit, the two of the
  // position would.
  const std::string seen = fixture::RunInChild(
      [&] {
        const SaveResult reshuffled =
            PrepareQuestionOrder(m, bank, SoundMode::kOff);
        // Entries 1..50 of the 1-based order, kept to compare with what the later save writes.
        std::vector<float> in_memory(bank.question_order.begin() + 1,
                                     bank.question_order.begin() + 51);
        std::string seen =
            (reshuffled ? "saved" : reshuffled.failure->Line()) + "; pointer " +
            std::to_string(bank.question_pointer) +
            (IsQuestionOrder(in_memory) ? "; order good" : "; order bad") +
            (FileBytes(kOrderFileName) == old_order ? "; old order on disk"
                                                    : "; order file changed") +
            (FileBytes(kConfigFileName) == ConfigBytes(30, "rest")
                 ? "; old position on disk"
                 : "; position changed");
        // With room again, the next save writes the order, then the
        // position that goes with it.
        fixture::LiftFileSizeLimit();
        bank.question_pointer = 9;
        // The first save failed, so this save must also store the reshuffled order; the disk order
        // is compared with the copy taken earlier.
        const SaveResult later = SaveQuestionPointer(bank);
        seen += std::string(" | ") + (later ? "saved" : "not saved") +
                (StoredOrder(50) == in_memory ? "; order on disk"
                                              : "; other order on disk") +
                "; position " + std::to_string(StoredPointer());
        return seen;
      },
      {.file_size_limit = 100});
  EXPECT_EQ(seen,
            "ZEMBAQIX.QUE: File too large; pointer 1; order good; old order "
            "on disk; old position on disk | saved; order on disk; position "
            "9");

  // A configuration file that cannot take the word.
  std::remove(kConfigFileName);
  // The save refuses the link before writing anything, because it does not lead to a configuration
  // file, as the failure line shows.
  ASSERT_EQ(symlink("/dev/full", kConfigFileName), 0);
  const SaveResult saved = SaveQuestionPointer(bank);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.failure->Line(),
            "ZEMBAQIX.CFG: a symbolic link, but not to a configuration file "
            "of yours: nothing written through it");
}

// An order file far larger than any bank's is damaged: it is not read
// (a gigabyte would take seconds and memory), and the shuffle that repairs
// it writes an order of the bank's size in its place.
TEST_F(QuestionOrderTest, AnOrderFileFarTooLargeIsReshuffledWithoutReadingIt) {
  LayOut(50, OrderFileBytes(IdentityOrder(50)), 3);
  // truncate stretches the file to 1 GiB without writing data; the reshuffle must still leave
  // exactly 200 bytes.
  ASSERT_EQ(truncate(kOrderFileName, off_t{1} << 30), 0);  // sparse
  EXPECT_TRUE(PrepareQuestionOrder(m, bank, SoundMode::kOff));
  EXPECT_EQ(bank.question_pointer, 1);
  ExpectPermutationOnDisk(50);
  EXPECT_EQ(StoredPointer(), 1);
}

TEST_F(QuestionOrderTest, ALinkedOrderFileIsRewrittenThroughTheLink) {
  // The plain order file is replaced by a link to a good order; position 30 of 50 still forces a
  // reshuffle through it.
  LayOut(50, "", 30);
  mkdir("bank", 0755);
  PutFile("bank/order", OrderFileBytes(IdentityOrder(50)));
  std::remove(kOrderFileName);
  ASSERT_EQ(symlink("bank/order", kOrderFileName), 0);
  EXPECT_TRUE(PrepareQuestionOrder(m, bank, SoundMode::kOff));
  EXPECT_TRUE(std::filesystem::is_symlink(kOrderFileName));
  ExpectPermutationOnDisk(50);
  EXPECT_NE(StoredOrder(50), IdentityOrder(50));
  // Only the target remains in the directory, so the rewrite leaves no other file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("bank"),
                          std::filesystem::directory_iterator()),
            1);
}

class ReadQuestionRecordTest : public ::testing::Test {
 protected:
  fixture::ScratchDir dir;
  HeadlessPlatform pc;
  Machine m{pc};
};

// Whatever is wrong with the file or the number asked for, the program ends
// on the missing-data message before any byte beyond the bank is used.
TEST_F(ReadQuestionRecordTest,
       UnusableFilesOrNumbersEndWithTheMissingDataMessage) {
  const std::string good = NumberedAnswerFile(3);
  // A 3-record file has count bytes 3 and 0: patching byte 0 gives counts 0 and 2, and both bytes
  // 0xFF read as -1.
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
    // Record 9's text fills the record first, and every case must leave question_lines[0] as 36
    // blanks.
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
  // Record 3 ends on the file's last byte, the byte the one-short case lacked.
  ReadQuestionRecord(m, 3, record);
  EXPECT_EQ(record, NumberedRecord(3));
}

}  // namespace
}  // namespace zq
