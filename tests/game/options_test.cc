#include "game/options.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(CommandTailTest, JoinsUpperCasesAndTrims) {
  EXPECT_EQ(CommandTail({}), "");
  EXPECT_EQ(CommandTail({"p:ann", "nosound"}), "P:ANN NOSOUND");
  EXPECT_EQ(CommandTail({"  q:5", "x"}), "Q:5 X");
  EXPECT_EQ(CommandTail({"p: bob"}), "P: BOB");
  EXPECT_EQ(CommandTail({"a\rb"}), "A");
}

// The command line comes as UTF-8 and becomes the game's code page 437,
// as the same letters typed at a prompt would: one byte a letter.
TEST(CommandTailTest, Utf8BecomesTheGamesCharactersAsTypedKeysDo) {
  struct Case {
    const char* arg;
    const char* tail;
  };
  const Case cases[] = {
      {"Zoë", "ZO\x89"},  // only a-z change case
      {"p:Zoë", "P:ZO\x89"},
      {"P:ÉÇÑ£", "P:\x90\x80\xA5\x9C"},  // letters the code page has
      {"P:A€B", "P:AB"},                 // one it lacks is left out
      {"P:A\xFF\xC3"
       "B",
       "P:AB"},           // so are bytes that are no UTF-8
      {"P:A☺B", "P:AB"},  // drawn only among the controls: no key either
  };
  for (const Case& c : cases) EXPECT_EQ(CommandTail({c.arg}), c.tail) << c.arg;
  // Eight accented letters are eight characters: a name, not an error.
  const Options options = ParseOptions(CommandTail({"P:éèêëàâäö"}));
  EXPECT_FALSE(options.bad_player_option);
  EXPECT_EQ(options.player_name, "\x82\x8A\x88\x89\x85\x83\x84\x94");
}

struct OptionCase {
  const char* tail;
  SoundMode sound;
  int16_t round_limit;
  std::optional<std::string> name;
  bool bad_name;
  bool monochrome;
};

TEST(ParseOptionsTest, TheOptionCases) {
  const OptionCase cases[] = {
      {"", SoundMode::kFull, 0, std::nullopt, false, false},
      {"NOSOUND", SoundMode::kOff, 0, std::nullopt, false, false},
      {"XNOSOUNDX", SoundMode::kOff, 0, std::nullopt, false, false},
      {"NOSOUND SOMESOUND", SoundMode::kReduced, 0, std::nullopt, false, false},
      {"SOMESOUND NOSOUND", SoundMode::kReduced, 0, std::nullopt, false, false},
      {"NOSOUNDSOMESOUND", SoundMode::kReduced, 0, std::nullopt, false, false},
      {"NOCOLOR", SoundMode::kFull, 0, std::nullopt, false, true},
      {"Q:10", SoundMode::kFull, 11, std::nullopt, false, false},
      {"Q:5", SoundMode::kFull, 6, std::nullopt, false, false},
      {"Q:5X", SoundMode::kFull, 6, std::nullopt, false, false},
      {"Q:3 Q:7", SoundMode::kFull, 8, std::nullopt, false, false},
      {"Q:0", SoundMode::kFull, 1, std::nullopt, false, false},
      {"Q:", SoundMode::kFull, 1, std::nullopt, false, false},
      {"Q:-1", SoundMode::kFull, 0, std::nullopt, false, false},
      {"Q:123", SoundMode::kFull, 13, std::nullopt, false, false},
      {"Q: 4", SoundMode::kFull, 5, std::nullopt, false, false},
      {"Q:.5", SoundMode::kFull, 2, std::nullopt, false, false},  // 1.5 to even
      {"P:ANN", SoundMode::kFull, 0, "ANN", false, false},
      {"P:ABCDEFGH", SoundMode::kFull, 0, "ABCDEFGH", false, false},
      {"P:ABCDEFGHI", SoundMode::kFull, 0, std::nullopt, true, false},
      {"P: BOB", SoundMode::kFull, 0, " BOB", false, false},
      {"P:BOB NOSOUND", SoundMode::kOff, 0, std::nullopt, true, false},
      {"NOSOUND P:", SoundMode::kOff, 0, "", false, false},
      {"P:Q:9", SoundMode::kFull, 10, "Q:9", false, false},
      {"P:A P:B", SoundMode::kFull, 0, "A P:B", false, false},
  };
  for (const OptionCase& c : cases) {
    const Options o = ParseOptions(c.tail);
    EXPECT_EQ(o.sound_mode, c.sound) << c.tail;
    EXPECT_EQ(o.round_limit, c.round_limit) << c.tail;
    EXPECT_EQ(o.player_name, c.name) << c.tail;
    EXPECT_EQ(o.bad_player_option, c.bad_name) << c.tail;
    EXPECT_EQ(o.monochrome, c.monochrome) << c.tail;
  }
}

TEST(ParseOptionsTest, SmallLettersWorkThroughTheCommandTail) {
  const Options o = ParseOptions(CommandTail({"nosound", "p:ann"}));
  EXPECT_EQ(o.sound_mode, SoundMode::kOff);
  EXPECT_EQ(o.player_name, "ANN");
}

}  // namespace
}  // namespace zq
