#ifndef ZEMBAQIX_TOOLS_RENDER_TURN_TURN_SCENE_H_
#define ZEMBAQIX_TOOLS_RENDER_TURN_TURN_SCENE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "bank/question_record.h"
#include "machine/machine.h"
#include "screen/image.h"

namespace zq {

// One moment of a game: the players, whose turn it is and the question of
// that turn. Texts are code page 437 bytes.
struct TurnScene {
  std::vector<std::string> player_names;  // 1 to 4 names of up to 8
  std::vector<int16_t> scores;            // one per player, before this turn
  int current_player = 1;                 // 1-based
  int16_t round = 1;
  int16_t spun_value = 100;
  int record_number = 1;  // the answer-file record, shown as "Question ###"
  QuestionRecord question;
  int steps_passed = 0;  // countdown steps gone, 0 to 20
  int spinner_slot = 1;  // the highlighted slot while the wheel turns, 1-18
};

// The moment of the turn that is drawn.
enum class TurnStage {
  kSpinner,    // the wheel turning, its prompt on the prompt line
  kCountdown,  // answers and question shown, the countdown under way
};

// Draws on the screen, with the game's own screen services and in the
// order the game draws, what the screen shows at `stage` of the current
// player's turn: `backdrop` as the setup prompts leave it, the score line
// and status line as the earlier turns left them, then this turn.
void DrawTurn(Machine& m, const ScreenImage& backdrop, const TurnScene& scene,
              TurnStage stage);

}  // namespace zq

#endif  // ZEMBAQIX_TOOLS_RENDER_TURN_TURN_SCENE_H_
