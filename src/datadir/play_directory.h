#ifndef ZEMBAQIX_DATADIR_PLAY_DIRECTORY_H_
#define ZEMBAQIX_DATADIR_PLAY_DIRECTORY_H_

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "bank/screen_files.h"

namespace zq {

// The directory a run of the game plays in, and the screen files it shows.
// The game reads and writes its ZEMBAQIX.* files in its current directory;
// this choice is made before it starts and only moves it elsewhere.
struct PlayDirectory {
  std::filesystem::path directory;
  // A screen file of `directory`, or the installed one when it has none.
  std::string game_screen_file = kGameScreenFileName;
  std::string opening_screen_file = kOpeningScreenFileName;
};

// Why no directory to play in could be chosen or made ready.
class PlayDirectoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The player's own data directory: $XDG_DATA_HOME/zembaqix when that is an
// absolute path, else $HOME/.local/share/zembaqix when HOME is one; nothing
// when neither gives one. The arguments are the variables' values (null when
// unset).
std::optional<std::filesystem::path> OwnDataDirectory(const char* xdg_data_home,
                                                      const char* home);

// The installed default data for a program in `program_dir`: the first of
// `candidates` (each relative to `program_dir`) that holds a question bank.
std::optional<std::filesystem::path> FindInstalledData(
    const std::filesystem::path& program_dir,
    const std::initializer_list<std::filesystem::path>& candidates);

// Chooses where to play: `start` when it holds a bank (ZEMBAQIX.ANS), else
// `own`, which is made and given the installed bank (ZEMBAQIX.ANS and .QUE)
// when it has none (runs that start together take turns to do so), and
// given a newer installed bank when it holds an untouched copy of an earlier
// one (its position dropped, its high scores kept). Screen files missing
// from the chosen directory are taken from `installed`, never copied.
// Throws PlayDirectoryError when there is no bank to play and none to fill
// `own` from, or `own` cannot be made or filled.
PlayDirectory ChoosePlayDirectory(
    const std::filesystem::path& start,
    const std::optional<std::filesystem::path>& own,
    const std::optional<std::filesystem::path>& installed);

// ChoosePlayDirectory for this process: its current directory, its
// environment and the data installed beside its program; then makes the
// chosen directory the current one.
PlayDirectory EnterPlayDirectory();

}  // namespace zq

#endif  // ZEMBAQIX_DATADIR_PLAY_DIRECTORY_H_
