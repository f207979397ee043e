#ifndef ZEMBAQIX_GAME_BOARD_H_
#define ZEMBAQIX_GAME_BOARD_H_

#include <cstdint>
#include <string_view>

#include "pc/colour.h"

namespace zq {

// The playing board: where each part of a turn stands on the screen (rows
// 1-25 and columns 1-80) and the colours it is drawn in. The backdrop draws
// the frames; the game writes into the places named here. The spinner's
// wheel stands in spinner_wheel.h, the sound status in sound/cues.h.

inline constexpr int kMaxPlayers = 4;

// Text on the board: bright white on black; a wiped place is black.
inline constexpr uint8_t kBoardTextAttribute =
    Attr(PcColour::kWhite, PcColour::kBlack);
inline constexpr uint8_t kBoardBlankAttribute =
    Attr(PcColour::kBlack, PcColour::kBlack);

// The prompt line: prompts, the greeting and "CORRECT". A prompt starts at
// column 20 (the setup prompts at 21); the line is wiped from column 19
// for 39 cells, or 40 once the turn prompt is answered.
inline constexpr int kPromptRow = 3;
inline constexpr int kPromptColumn = 20;
inline constexpr int kSetupPromptColumn = 21;
inline constexpr int kPromptClearColumn = 19;
inline constexpr int kPromptClearLength = 39;
inline constexpr int kTurnPromptClearLength = 40;
inline constexpr int kCorrectColumn = 36;

// The middle panel, columns 19 to 58: the four answers from row 7 and the
// three question lines from row 14, their text from column 20.
inline constexpr int kPanelLeftColumn = 19;
inline constexpr int kPanelRightColumn = 58;
inline constexpr int kPanelTextColumn = 20;
inline constexpr int kAnswerTopRow = 7;
inline constexpr int kAnswerBottomRow = 10;
inline constexpr int kQuestionTopRow = 14;
inline constexpr int kQuestionBottomRow = 16;
// After a miss, the offer of the right answer in the answers' place, and
// the right answer itself.
inline constexpr int kOfferRow = 8;
inline constexpr int kOfferSecondRow = 10;
inline constexpr int kCorrectAnswerRow = 8;
inline constexpr int kContinueRow = 10;
inline constexpr int kContinueColumn = 25;

// The players' names, centred over their score fields.
inline constexpr int kNameRow = 20;
inline constexpr int kNameCentres[kMaxPlayers] = {23, 33, 43, 53};

// The score line: one "##,###" field per player, in yellow; the line runs
// from column 19 to 56.
inline constexpr int kScoreRow = 21;
inline constexpr int kScoreColumns[kMaxPlayers] = {19, 29, 39, 49};
inline constexpr std::string_view kScorePattern = "##,###";
inline constexpr int kScoreLineLeftColumn = 19;
inline constexpr int kScoreLineRightColumn = 56;
inline constexpr uint8_t kScoreAttribute =
    Attr(PcColour::kYellow, PcColour::kBlack);

// The status bar: "Question ###" or "Record # ###" while a question is
// asked, else dark shade, yellow on magenta. A turn starts with 14 cells
// shaded; the review shades 18, and the record number display 20.
inline constexpr int kStatusBarRow = 24;
inline constexpr int kStatusBarColumn = 34;
inline constexpr char kDarkShade = '\xB2';
inline constexpr PcColour kStatusBarForeground = PcColour::kYellow;
inline constexpr PcColour kStatusBarBackground = PcColour::kMagenta;
inline constexpr int kTurnStartShadeCells = 14;
inline constexpr int kStatusBarCells = 18;
inline constexpr int kRecordDisplayCells = 20;
inline constexpr int kRecordNumberColumn = 43;  // after "Question "
inline constexpr std::string_view kRecordNumberPattern = "###";

// The round display: "Round###" at the start of the bottom row; a new game
// wipes its 9 cells in yellow. The setup wipes the first 70 cells of the
// row, the sound status beyond them left alone.
inline constexpr int kRoundRow = 25;
inline constexpr int kRoundColumn = 1;
inline constexpr int kRoundFieldLength = 9;
inline constexpr std::string_view kRoundPattern = "###";
inline constexpr uint8_t kRoundWipeAttribute =
    Attr(PcColour::kYellow, PcColour::kBlack);
inline constexpr int kBottomRowWipeLength = 70;
inline constexpr uint8_t kBottomRowWipeAttribute =
    Attr(PcColour::kLightGrey, PcColour::kBlack);

// The countdown's 20 steps and its bar: one full block per step at column
// 10, step 1 on row 3 and step 20 on row 22; grey while the step is still
// to come, yellow once it has passed.
inline constexpr int16_t kCountdownSteps = 20;
inline constexpr int kCountdownBarColumn = 10;
inline constexpr int kCountdownBarTopRow = 3;
inline constexpr int kCountdownBarBottomRow =
    kCountdownBarTopRow + kCountdownSteps - 1;
inline constexpr char kFullBlock = '\xDB';
inline constexpr uint8_t kBarWaitingAttribute =
    Attr(PcColour::kLightGrey, PcColour::kBlack);
inline constexpr uint8_t kBarPassedAttribute =
    Attr(PcColour::kYellow, PcColour::kBlack);

}  // namespace zq

#endif  // ZEMBAQIX_GAME_BOARD_H_
