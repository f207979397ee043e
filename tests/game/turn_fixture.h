#ifndef ZEMBAQIX_TESTS_GAME_TURN_FIXTURE_H_
#define ZEMBAQIX_TESTS_GAME_TURN_FIXTURE_H_

#include <functional>
#include <string>
#include <vector>

#include "bank/bank_fixture.h"
#include "bank_screens/config_setup.h"
#include "bank_screens/question_supply.h"
#include "game/game_fixture.h"

namespace zq::testing {

// The order of a bank of `count` questions read backwards, so a question's
// position and its record number differ (position 10 asks record 91 of
// 100).
inline std::vector<float> ReversedOrder(int count) {
  std::vector<float> order;
  for (int i = count; i >= 1; --i) order.push_back(static_cast<float>(i));
  return order;
}

// Four players in the middle of a game, player 2 to answer a 750-point
// question of round 3, with the question order ready at position 10.
class TurnTest : public GameTest {
 protected:
  TurnTest() {
    PutFile("ZEMBAQIX.QUE", OrderFileBytes(ReversedOrder(100)));
    ctx.state.player_names = {"ANN", "BOB", "CY", "DOT"};
    ctx.state.player_count = 4;
    ctx.state.current_player = 2;
    ctx.state.spun_value = 750;
    ctx.state.round = 3;
    ctx.state.sound_mode = SoundMode::kOff;  // the order is prepared quietly
    ReadConfigFile(ctx.machine, ctx.bank);
    PrepareQuestionOrder(ctx.machine, ctx.bank, ctx.state.sound_mode);
    ctx.state.sound_mode = SoundMode::kFull;
    pc.ClearSpeakerLog();
  }
};

// The record number position 10 of the reversed order asks.
inline constexpr int kRecordAtPosition10 = 91;

}  // namespace zq::testing

#endif  // ZEMBAQIX_TESTS_GAME_TURN_FIXTURE_H_
