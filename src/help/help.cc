#include "help/help.h"

#include <string_view>

#include "machine/ticks.h"
#include "screen/centring.h"
#include "screen/console.h"
#include "screen/image.h"
#include "screen/keyboard.h"
#include "screen/primitives.h"

namespace zq {

namespace {

// The box: single lines, black on light grey, across the whole width.
constexpr int kBoxStyle = kSingleFrame;
constexpr PcColour kBoxForeground = PcColour::kBlack;
constexpr PcColour kBoxBackground = PcColour::kLightGrey;
constexpr uint8_t kBoxAttribute = Attr(kBoxForeground, kBoxBackground);
constexpr int kBoxFirstColumn = 1;
constexpr int kBoxLastColumn = 80;
constexpr int kTextColumn = 3;

// The offer on the box's bottom edge.
constexpr std::string_view kManualOffer =
    "F1 for on-line Manual or any other key to return";
constexpr int kManualOfferColumn = 15;

// What help says when the manual program cannot be started, and for how
// long (about two seconds).
constexpr std::string_view kManualFailure =
    " The manual could not be started. ";
constexpr int16_t kManualFailureTicks = 36;
constexpr uint8_t kSingleHorizontal = 196;

// Draws the box and the page, with the manual offer on the bottom edge.
void DrawHelpPage(Machine& m, const HelpPage& page, int bottom_row) {
  DrawBox(m, 1, kBoxFirstColumn, bottom_row, kBoxLastColumn, kBoxStyle,
          kBoxAttribute);
  FillRect(m, 2, kBoxFirstColumn + 1, bottom_row - 1, kBoxLastColumn - 1,
           kBoxAttribute);
  SetCursor(m, 1, CentredScreenColumn(page.Title()));
  PrintText(m, page.Title(), false);
  for (int row = 2; row <= kHelpLineCount; ++row) {
    if (page.lines[row].empty()) continue;
    SetCursor(m, row, kTextColumn);
    PrintText(m, page.lines[row], false);
  }
  SetCursor(m, bottom_row, kManualOfferColumn);
  PrintText(m, kManualOffer, false);
}

// Replaces the manual offer with the failure message for a while; keys
// pressed meanwhile are dropped, so they do not reach the prompt below.
void ShowManualFailure(Machine& m, int bottom_row) {
  const int inner_width = kBoxLastColumn - kBoxFirstColumn - 1;
  PrintAt(m, std::string(static_cast<size_t>(inner_width), kSingleHorizontal),
          bottom_row, kBoxFirstColumn + 1, kBoxAttribute);
  PrintAt(m, kManualFailure, bottom_row, CentredScreenColumn(kManualFailure),
          kBoxAttribute);
  WaitTicks(m, kManualFailureTicks);
  while (!KeyPoll(m).empty()) {
  }
}

}  // namespace

void ShowHelp(Machine& m, int16_t topic, const std::string& manual_program) {
  ScreenImage underneath;
  SaveRect(m, 1, 1, kScreenRows, kScreenColumns, underneath);
  const HelpPage page = HelpPageFor(topic);
  SetColour(m, kBoxForeground, kBoxBackground);
  const int bottom_row = LastUsedLine(page) + 2;
  DrawHelpPage(m, page, bottom_row);
  if (ReadKey(m) == key::kF1 && RunProgram(m, manual_program) < 0) {
    ShowManualFailure(m, bottom_row);
  }
  RestoreRect(m, 1, 1, kScreenRows, kScreenColumns, underneath);
}

}  // namespace zq
