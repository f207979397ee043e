#ifndef ZEMBAQIX_TOOLS_RENDER_TURN_TURN_SCENE_H_
#define ZEMBAQIX_TOOLS_RENDER_TURN_TURN_SCENE_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bank/question_bank.h"
#include "bank/question_record.h"
#include "screen/image.h"
#include "testing/headless.h"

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
  int steps_passed = 0;  // countdown steps gone, 0 to 19
  int spinner_slot = 1;  // the highlighted slot while the wheel turns, 1-18
};

// The moment of the turn that is drawn.
enum class TurnStage {
  kSpinner,    // the wheel turning, its prompt on the prompt line
  kCountdown,  // answers and question shown, the countdown under way
};

// Leaves on `pc`'s screen what it shows at `stage` of the current player's
// turn: `backdrop` as the setup prompts leave it, the score line and status
// line as the earlier turns left them, then the game's own turn (PlayTurn)
// played up to that moment, with the sound on. The turn reads the scene's
// question from an answer file in a scratch folder, made the current
// directory while it plays; a player at the keyboard starts it and stops
// the wheel so that it lands on the scene's value, and the turn is left
// at the first pause that shows the moment: the wheel turning with the
// scene's slot lit, or the countdown with its steps gone. Throws
// std::invalid_argument when no slot of the wheel is worth the scene's
// value, std::runtime_error when no scratch folder can be made.
void DrawTurn(HeadlessPlatform& pc, const ScreenImage& backdrop,
              const TurnScene& scene, TurnStage stage);

// The game's turn, played away from a real game: the answer file of a
// scratch folder, made the current directory for as long as this lives,
// holding `record_number` records, the last of them `question`, so that
// the game reads the question under that number. Throws
// std::runtime_error when no scratch folder can be made.
class ScratchAnswerFile {
 public:
  ScratchAnswerFile(const QuestionRecord& question, int record_number);
  ~ScratchAnswerFile();
  ScratchAnswerFile(const ScratchAnswerFile&) = delete;
  ScratchAnswerFile& operator=(const ScratchAnswerFile&) = delete;

 private:
  std::filesystem::path home_;
  std::filesystem::path dir_;
};

// Sets `bank` to ask record `record_number` of a ScratchAnswerFile next.
void AskFromScratchFile(QuestionBank& bank, int record_number);

// The moments of a turn as its screen shows them. Whether the spinner
// turns freely (its prompt up) with `slot` lit.
bool SpinnerShows(const Platform& pc, int slot);
// Whether the countdown bar stands with `steps` of its cells passed.
bool CountdownShows(const Platform& pc, int steps);
// The slot whose lighting a key must meet to stop the wheel on a slot worth
// `value`: the wheel slows down over nine more slots. Throws
// std::invalid_argument when no slot is worth `value`.
int SlotToStopAt(int16_t value);

}  // namespace zq

#endif  // ZEMBAQIX_TOOLS_RENDER_TURN_TURN_SCENE_H_
