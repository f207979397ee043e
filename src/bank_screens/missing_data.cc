/*
 * Shows the full-screen message for a missing or unusable data file in a yellow-on-blue box, then
 * ends the program. The failure's own line is not drawn in the box; it goes into the thrown
 * EndProgram together with the status 0.
 */
#include "bank_screens/missing_data.h"

#include <string_view>

#include "dos/program_end.h"
#include "screen/centring.h"
#include "screen/console.h"
#include "screen/primitives.h"

namespace zq {

namespace {

constexpr uint8_t kBoxAttribute = Attr(PcColour::kYellow, PcColour::kBlue);
constexpr std::string_view kSupportNumber = "Support: +1 555 0100";

}  // namespace

void MissingDataMessage(Machine& m, const FileFailure& why) {
  SetColour(m, PcColour::kYellow, PcColour::kBlack);
  ClearScreen(m);
  // The frame takes rows 1 to 7 and columns 17 to 63; the fill and text lie inside it, from row 2
  // and column 18.
  DrawBox(m, 1, 17, 7, 63, kDoubleFrame, kBoxAttribute);
  FillRect(m, 2, 18, 6, 62, kBoxAttribute);
  PrintAt(m, "Zembaqix has not been properly installed.", 2, 19, kBoxAttribute);
  PrintAt(m, "You must run Install from the original", 3, 19, kBoxAttribute);
  PrintAt(m, "diskette.  Check your instruction manual", 4, 19, kBoxAttribute);
  PrintAt(m, "or ask the Zembaqix team for assistance.", 5, 19, kBoxAttribute);
  PrintAt(m, kSupportNumber, 6, CentredScreenColumn(kSupportNumber),
          kBoxAttribute);
  // Colours and cursor are left under the box, at row 10, before the program ends.
  SetColour(m, PcColour::kWhite, PcColour::kBlack);
  SetCursor(m, 10, 1);
  // The throw means no caller ever continues past this call.
  throw EndProgram{0, why.Line()};
}

}  // namespace zq
