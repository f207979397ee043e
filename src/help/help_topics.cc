#include "help/help_topics.h"

#include <utility>
#include <vector>

namespace zq {

namespace {

// One topic's help: its title and its lines by row.
struct TopicPage {
  // The number HelpPageFor compares against the requested topic.
  int16_t topic;
  std::string_view title;
  // Pairs of a row number and its text. Rows not listed stay empty, which gives the blank lines
  // between paragraphs.
  std::vector<std::pair<int, std::string_view>> rows;
};

// The page of `topic`.
HelpPage MakePage(const TopicPage& topic) {
  // Every line starts empty; only the title row and the listed rows get text.
  HelpPage page;
  page.lines[1] = topic.title;
  // Row numbers index lines directly, so each must lie within the page's line array; if a row is
  // listed twice, the later text wins.
  for (const auto& [row, line] : topic.rows) page.lines[row] = line;
  return page;
}

// Every topic's title and lines by row; the first is the one a number that
// names no topic gets.
const std::vector<TopicPage>& TopicPages() {
  // A function-local static is built once, on the first call, and returned by reference, so a
  // lookup does not rebuild the table. Its order matters only for the first entry, which serves as
  // the fallback.
  static const std::vector<TopicPage> pages = {
      {help_topic::kSound,
       "Sound help",
       {{3, "If you wish to turn the sound off, hit the N key."},
        {5, "To continue the sound prompts, hit the Y key."},
        {7, "(esc) to exit the program."}}},
      {help_topic::kPlayers,
       "Number of players help",
       {{3,
         "Up to 4 players can play the game, or just one person can "
         "challenge the"},
        {5,
         "high scores.  Hit the 1 through 4 key for the number of "
         "players you wish."},
        {7, "(esc) to exit the program."}}},
      {help_topic::kPlayerName,
       "Player name help",
       {{3,
         "Enter the first name or initials of each player.  Names may "
         "be up to 8"},
        {5, "charcters long."},
        {7, "(esc) to exit the program."}}},
      {help_topic::kSpinner,
       "Spinner help",
       {{3,
         "Hit any key to start the spinner that will determine how "
         "many points"},
        {4,
         "your question will be worth.  After the spinner begins "
         "cycling through"},
        {5,
         "all the point values, you will be prompted to hit any key to "
         "slow and"},
        {6,
         "then stop the spinner.  The idea is to land on 1000 or 750 if "
         "you can."},
        {7,
         "F3 turns the spinner off and sets all questions to 100 "
         "points."},
        {9,
         "F2 to turn the sound off, and (esc) to leave the "
         "program."}}},
      {help_topic::kPlayAgain,
       "Play again help",
       {{3,
         "If you wish to play another game, hit the Y key.  If you're "
         "finished for"},
        {5, "now hit the N key or (esc) to begin to exit."}}},
      {help_topic::kExitToDos,
       "Exit to DOS help",
       {{3,
         "Hit the Y key if you are indeed ready to exit to DOS.  If you "
         "wish to"},
        {5, "play more, hit the N key."}}},
      {help_topic::kStartingTheGame,
       "Starting the game",
       {{3,
         "The object of the game is to accumulate the most points in each "
         "10 round"},
        {4,
         "game.  After telling the program whether you want the sound "
         "prompts on,"},
        {5,
         "enter the number of players for this game (1 to 4), and then "
         "enter the"},
        {6, "first name of each player."},
        {8,
         "After hitting any key to start the spinner, the question values "
         "will"},
        {9,
         "constantly cycle until you hit any other key and the spinner "
         "slows down"},
        {10,
         "and stops on your question value.  This is the number of points "
         "the"},
        {11, "current player will start with for this round."},
        {12,
         "The four available answers for the next question will appear in "
         "the middle"},
        {13,
         "of the screen for 3 seconds to give you a chance to familiarize "
         "yourself"},
        {14,
         "with the answers.  When the question appears, you will have 20 "
         "seconds"},
        {15,
         "to answer, and the bar on the left of the screen will count "
         "down.  You"},
        {16,
         "will lose 5 points off your starting point value for each second "
         "it takes"},
        {17,
         "to answer correctly.  You will not be penalized for a wrong "
         "answer."},
        {18,
         "If you do guess wrong, you may hit F5 to find out the correct "
         "answer,"},
        {19,
         "or hit any other key to remain in the dark until the question "
         "appears"},
        {20, "in the future."},
        {21,
         "From anywhere in the program, ESC exits and F1 brings up "
         "help."}}},
  };
  return pages;
}

}  // namespace

HelpPage HelpPageFor(int16_t topic) {
  const std::vector<TopicPage>& pages = TopicPages();
  for (const TopicPage& page : pages) {
    // The first matching entry wins, so a later entry with the same topic number would never be
    // shown.
    if (page.topic == topic) return MakePage(page);
  }
  // A number that names no topic, e.g. 0 or 99, gets the sound help.
  return MakePage(pages.front());
}

int LastUsedLine(const HelpPage& page) {
  // Scans down from kHelpLineCount and stops above the title line. For example, the sound page's
  // last text sits on row 7, so this returns 7 and ShowHelp puts the box's bottom edge on row 9.
  for (int line = kHelpLineCount; line > 1; --line) {
    if (!page.lines[line].empty()) return line;
  }
  // A page with nothing but its title returns 1.
  return 1;
}

}  // namespace zq
