#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play_game.h"
#include "game/startup.h"
#include "testing/headless.h"
#include "tests/game/game_fixture.h"
#include "tools/render-turn/turn_scene.h"

namespace zq {
namespace {

using fixture::PlayedTurn;
using fixture::RoundLoopTest;
using fixture::SeenTurn;

// What the game's screen held when a turn's countdown began, and what the
// turn was about.
struct Moment {
  VideoPage page;
  std::string dump;
  QuestionRecord question;
  int record = 0;
};

// Thrown by the watcher once enough was seen: the game is left there.
struct SeenEnough {};

// A whole run of the game (opening screen, sound on, two players named,
// their turns played by the scripted players), watched at the start of
// each countdown; the renderer, given the same players, scores, round,
// value and question, draws the very same screen.
TEST_F(RoundLoopTest, RenderedTurnIsTheGamesScreenAtTheSameMoment) {
  pc.TypeWhenAsked(" ");  // the opening screen
  pc.TypeWhenAsked("y");  // sound on
  pc.TypeWhenAsked("2");
  pc.TypeWhenAsked("Ann\r");
  pc.TypeWhenAsked("Bob\r");
  PlayedTurn ann_high;  // stopped on slot 18: 1000 points
  ann_high.stop_when_lit = 18;
  players.Play(ann_high);
  players.Play(PlayedTurn{});  // Bob: 100
  players.Play(PlayedTurn{});  // Ann: 100

  std::vector<Moment> moments;
  players.WatchTurns([&](const SeenTurn& seen) {
    moments.push_back({pc.Page(), pc.Dump(), ctx.bank.record, seen.record});
    if (moments.size() == 3) throw SeenEnough{};
  });
  try {
    Run([&] {
      StartProgram(ctx, "Q:2");
      RunGames(ctx);
    });
  } catch (const SeenEnough&) {
  }
  ASSERT_EQ(moments.size(), 3u) << pc.Dump();

  struct Case {
    const char* what;
    int current_player;
    int16_t round;
    std::vector<int16_t> scores;  // before the turn
    int16_t spun_value;
  };
  const Case cases[] = {
      {"the first turn: nobody has scored", 1, 1, {0, 0}, 1000},
      {"Bob's first turn: Ann has scored", 2, 1, {1000, 0}, 100},
      {"Ann's second turn: a new round", 1, 2, {1000, 100}, 100},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    TurnScene scene;
    scene.player_names = {"Ann", "Bob"};
    scene.scores = c.scores;
    scene.current_player = c.current_player;
    scene.round = c.round;
    scene.spun_value = c.spun_value;
    scene.record_number = moments[i].record;
    scene.question = moments[i].question;
    scene.steps_passed = 0;
    HeadlessPlatform rendered;
    DrawTurn(rendered, ctx.game_screen, scene, TurnStage::kCountdown);
    EXPECT_TRUE(rendered.Page() == moments[i].page)
        << c.what << "\nthe game:\n"
        << moments[i].dump << "\nrendered:\n"
        << rendered.Dump();
  }
}

}  // namespace
}  // namespace zq
