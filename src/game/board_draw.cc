/*
 * Draws the board's parts on the machine's screen, and nothing else: no waits, no keys, no sound.
 * Each function sets its own cursor and, where it needs one, its own colour before printing, so
 * the functions can run in any order. Fixed fields of text pass through FieldText, so each write
 * covers the whole field. Player numbers are 1-based and pick their entry from the board's
 * per-player tables at `player - 1`.
 */
#include "game/board_draw.h"

#include "game/board.h"
#include "screen/centring.h"
#include "screen/console.h"
#include "screen/format_number.h"
#include "screen/primitives.h"

namespace zq {

namespace {

// `text` cut or padded with blanks to exactly `width` cells, so a field
// always covers its whole place on the screen.
std::string FieldText(const std::string& text, size_t width) {
  // resize pads a short text with blanks and cuts a long one, so a shorter answer fully covers a
  // longer one drawn before it. For example, "ROME" at width 6 becomes "ROME  ".
  std::string cell_text = text;
  cell_text.resize(width, ' ');
  return cell_text;
}

}  // namespace

void DrawPlayerName(Machine& m, int player, const std::string& name) {
  // The name is centred on its own length around the player's centre column, so names of any
  // length stay balanced over the score field.
  SetCursor(
      m, kNameRow,
      CentredColumn(kNameCentres[player - 1], static_cast<int>(name.size())));
  PrintText(m, name, false);
}

void ShadeStatusBar(Machine& m, int cells) {
  SetColour(m, kStatusBarForeground, kStatusBarBackground);
  SetCursor(m, kStatusBarRow, kStatusBarColumn);
  PrintText(m, std::string(static_cast<size_t>(cells), kDarkShade), false);
}

void DrawScore(Machine& m, int player, int score) {
  FormatNumberAt(m, NumberText(score), kScorePattern, kScoreAttribute,
                 kScoreAttribute, -1, kScoreRow, kScoreColumns[player - 1]);
}

void DrawTurnPrompt(Machine& m, const std::string& name, bool spinner_off) {
  // The status bar is shaded first, so what the bar showed before the turn is covered before the
  // prompt is written.
  ShadeStatusBar(m, kTurnStartShadeCells);
  SetCursor(m, kPromptRow, kPromptColumn);
  SetColour(m, PcColour::kWhite, PcColour::kBlack);
  PrintText(m, name, false);
  // The suffix runs straight on from the name, as in "ANN, hit any key to start spinner.".
  PrintText(m,
            spinner_off ? ", hit any key for next question."
                        : ", hit any key to start spinner.",
            false);
}

void DrawSpinPrompt(Machine& m) {
  SetCursor(m, kPromptRow, kPromptColumn);
  SetColour(m, PcColour::kWhite, PcColour::kBlack);
  PrintText(m, "Hit any key to stop spinner.", false);
}

// With a spun value of 300, the prompt line reads "OK ANN, here's your 300 pointer.".
void DrawGreeting(Machine& m, const std::string& name, int16_t spun_value) {
  SetCursor(m, kPromptRow, kPromptColumn);
  SetColour(m, PcColour::kWhite, PcColour::kBlack);
  PrintText(m, "OK " + name + ", here's your", false);
  // A sign position, the digits and a blank: one blank on each side.
  PrintInteger(m, spun_value, false);
  PrintText(m, "pointer.", false);
}

void DrawAnswers(Machine& m, const QuestionRecord& record) {
  for (size_t i = 0; i < kAnswerCount; ++i) {
    // The letter for each answer comes from its index: i = 0 gives 'A' and i = 1 gives 'B'.
    const std::string letter(1, static_cast<char>('A' + i));
    PrintAt(m, letter + ". " + FieldText(record.answers[i], kAnswerWidth),
            kAnswerTopRow + static_cast<int>(i), kPanelTextColumn,
            kBoardTextAttribute);
  }
}

void DrawRoundAndRecord(Machine& m, int16_t round, float record_number) {
  SetCursor(m, kRoundRow, kRoundColumn);
  PrintText(m, "Round", false);
  PrintUsing(m, kRoundPattern, round);
  // White on black is set back after the round pattern, so "Question" and the record number are
  // printed in that colour and not in whatever colour the round left behind.
  SetColour(m, PcColour::kWhite, PcColour::kBlack);
  SetCursor(m, kStatusBarRow, kStatusBarColumn);
  PrintText(m, "Question ", false);
  PrintUsing(m, kRecordNumberPattern, record_number);
  SetColour(m, PcColour::kWhite, PcColour::kBlack);
}

void DrawQuestionLines(Machine& m, const QuestionRecord& record) {
  for (size_t i = 0; i < kQuestionLineCount; ++i) {
    PrintAt(m, FieldText(record.question_lines[i], kQuestionLineWidth),
            kQuestionTopRow + static_cast<int>(i), kPanelTextColumn,
            kBoardTextAttribute);
  }
}

void DrawBarCell(Machine& m, int16_t step, uint8_t attribute) {
  // Steps count from 1, so step 1 falls on the bar's top row and step 20 falls 19 rows below it.
  PrintAt(m, std::string(1, kFullBlock), kCountdownBarTopRow + step - 1,
          kCountdownBarColumn, attribute);
}

}  // namespace zq
