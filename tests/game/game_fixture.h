#ifndef ZEMBAQIX_TESTS_GAME_GAME_FIXTURE_H_
#define ZEMBAQIX_TESTS_GAME_GAME_FIXTURE_H_

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bank/bank_fixture.h"
#include "bank/scratch_dir.h"
#include "dos/program_end.h"
#include "game/context.h"
#include "platform/headless.h"

namespace zq::testing {

// The bytes of a screen-image file whose every cell is `cell`.
inline std::string ScreenFileBytes(VideoCell cell) {
  std::string bytes = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\xA0', '\x0F'};
  for (int i = 0; i < kScreenCells; ++i) {
    bytes += static_cast<char>(cell.character);
    bytes += static_cast<char>(cell.attribute);
  }
  return bytes;
}

inline constexpr VideoCell kBackdropCell{0xB0, 0x17};  // shade, grey on blue
inline constexpr VideoCell kOpeningCell{'O', 0x1E};    // yellow on blue

// A whole run of the game on the headless front end, in a scratch
// directory laid out with a small bank and two plain screens.
class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    PutFile("ZEMBAQIX.ANS", NumberedAnswerFile(100));
    PutFile("ZEMBAQIX.QUE", OrderFileBytes(IdentityOrder(100)));
    PutFile("ZEMBAQIX.CFG", ConfigBytes(10));
    PutFile("ZEMBAQIX.SCR", ScreenFileBytes(kBackdropCell));
    PutFile("ZEMBAQIX.OPN", ScreenFileBytes(kOpeningCell));
  }

  // Runs `body` and returns the exit status when it ended the program.
  template <typename Body>
  std::optional<int> Run(Body body) {
    try {
      body();
    } catch (const EndProgram& end) {
      return end.status;
    }
    return std::nullopt;
  }

  ScratchDir dir;
  HeadlessPlatform pc;
  Context ctx{pc};
};

}  // namespace zq::testing

#endif  // ZEMBAQIX_TESTS_GAME_GAME_FIXTURE_H_
