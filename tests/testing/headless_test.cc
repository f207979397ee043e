/*
 * Checks the fake platform that the tests run on. Stores outside the 25-by-80 page leave it
 * unchanged. Keys queued with TypeWhenAsked come out one per key wait, and keys scheduled for a
 * tick arrive as that tick starts. Speaker changes and program launches are logged. Ticks convert
 * to and from microseconds.
 */
#include "testing/headless.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(HeadlessTest, StoresOutsideThePageAreDropped) {
  HeadlessPlatform pc;
  const VideoPage before = pc.Page();
  // Index -1 and kScreenCells lie one past each end of the flat cell array; row 25 and column 80
  // below lie one past the last row and column.
  pc.SetCellAt(-1, {'x', 1});
  pc.SetCellAt(kScreenCells, {'x', 1});
  pc.SetCell(25, 0, {'x', 1});
  pc.SetCell(0, 80, {'x', 1});
  EXPECT_EQ(pc.Page(), before);
  EXPECT_EQ(pc.CellAt(kScreenCells + 5), VideoCell{});
}

TEST(HeadlessTest, WhenAskedKeysComeOnePerWaitAndNotDuringPauses) {
  HeadlessPlatform pc;
  pc.TypeWhenAsked("ab");
  // A tick wait and a pause do not count as asking for a key, so 'a' is still held back
  // afterwards.
  pc.WaitForNextTick();
  pc.Sleep(1000);
  EXPECT_FALSE(pc.KeyWaiting());
  pc.WaitForKey();
  EXPECT_EQ(pc.TakeKey()->character, 'a');
  EXPECT_FALSE(pc.KeyWaiting());
  pc.WaitForKeyOrTick();
  EXPECT_EQ(pc.TakeKey()->character, 'b');
  EXPECT_EQ(pc.KeysLeft(), 0u);
}

TEST(HeadlessTest, TimedKeysArriveWhenTheirTickBegins) {
  HeadlessPlatform pc;
  // Scheduled out of order on purpose; delivery follows the tick number, so 'b' at tick 1 comes
  // first.
  pc.TypeAtTick(3, {'c', 0});
  pc.TypeAtTick(1, {'b', 0});
  pc.WaitForNextTick();
  EXPECT_EQ(pc.TakeKey()->character, 'b');
  pc.WaitForNextTick();
  EXPECT_FALSE(pc.KeyWaiting());
  // The wait ends at tick 3 with 'c' already queued.
  pc.WaitForKeyOrTick();
  EXPECT_EQ(pc.Ticks(), 3u);
  EXPECT_EQ(pc.TakeKey()->character, 'c');
}

TEST(HeadlessTest, RecordsTheSpeakerAndTheLauncher) {
  HeadlessPlatform pc;
  pc.WaitForNextTick();
  pc.SetSpeaker(true, 2704);
  pc.WaitForNextTick();
  pc.SetSpeaker(false, 2704);
  ASSERT_EQ(pc.SpeakerLog().size(), 2u);
  // Each entry keeps the tick of its change: one tick wait before the first, two before the
  // second.
  EXPECT_EQ(pc.SpeakerLog()[0].tick, 1u);
  EXPECT_TRUE(pc.SpeakerLog()[0].on);
  EXPECT_EQ(pc.SpeakerLog()[0].divisor, 2704);
  EXPECT_EQ(pc.SpeakerLog()[1].tick, 2u);
  EXPECT_FALSE(pc.SpeakerLog()[1].on);

  pc.SetLaunchResult(-1);
  EXPECT_EQ(pc.RunProgram("zembadoc", {"x"}), -1);
  ASSERT_EQ(pc.Launches().size(), 1u);
  EXPECT_EQ(pc.Launches()[0].program, "zembadoc");
}

TEST(HeadlessTest, TicksRunAt18Point2PerSecond) {
  // One second holds 18 whole ticks and ten seconds 182.
  EXPECT_EQ(TickAtMicros(1000000), 18);
  EXPECT_EQ(TickAtMicros(10000000), 182);
  EXPECT_EQ(TickStartMicros(182), 9996424);  // 182 ticks: 10.0 s
}

}  // namespace
}  // namespace zq
