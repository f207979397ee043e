#include "datadir/play_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "bank/answer_file.h"
#include "bank/config_file.h"
#include "bank/data_file.h"
#include "bank/order_file.h"
#include "dos/file_name.h"

// Where the default data is installed, relative to the installed programs;
// set by the build from the install layout.
#ifndef ZQ_INSTALLED_DATA
#define ZQ_INSTALLED_DATA "../share/games/zembaqix"
#endif

namespace zq {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOwnSubdirectory = "zembaqix";
// Beside a bank copied from the installed data: the copy's fingerprint.
constexpr const char* kFingerprintFileName = ".installed-bank";
constexpr const char* kFingerprintHeading =
    "The question bank here is the installed one with this fingerprint;\n"
    "while ZEMBAQIX.ANS is unchanged, a newer installed bank replaces it.\n";
// Where the build tree keeps the default data, relative to its programs.
constexpr const char* kBuildTreeData = "../data";
// Where the system shows the running program's own file.
constexpr const char* kOwnProgramLink = "/proc/self/exe";

// Whether `dir` holds file `name`, whatever the case of its letters, as
// the game finds its files.
bool HoldsFile(const fs::path& dir, const char* name) {
  std::error_code error;
  return fs::is_regular_file(FindFileName((dir / name).string()), error);
}

bool HoldsBank(const fs::path& dir) { return HoldsFile(dir, kAnswerFileName); }

// An exclusive lock on a directory for as long as it lives, so that runs
// filling the same directory take turns.
class DirectoryLock {
 public:
  explicit DirectoryLock(const fs::path& dir)
      : fd_(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) {
      throw PlayDirectoryError("cannot open " + dir.string() + ": " +
                               std::strerror(errno));
    }
    while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~DirectoryLock() { close(fd_); }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  int fd_;
};

// The installed file `name` of `from`, read whole.
std::string InstalledBytes(const fs::path& from, const char* name) {
  FileFailure failure;
  auto bytes = ReadWholeFile((from / name).string(), &failure);
  if (!bytes) throw PlayDirectoryError("cannot copy " + failure.Line());
  return std::move(*bytes);
}

// The fingerprint of an answer file's bytes: FNV-1a, 64 bits, in hex.
std::string Fingerprint(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (char c : bytes) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 0x100000001b3u;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(hash));
  return hex;
}

// The bytes of the answer file in `dir`, whatever the case of its name.
std::optional<std::string> AnswerBytes(const fs::path& dir) {
  return ReadWholeFile(FindFileName((dir / kAnswerFileName).string()));
}

// Notes in `own` that its answer file is the installed one with
// `fingerprint`: while it stays so, a newer installed bank may replace it.
void WriteFingerprint(const fs::path& own, const std::string& fingerprint) {
  std::ofstream(own / kFingerprintFileName, std::ios::trunc)
      << kFingerprintHeading << fingerprint << "\n";
}

// The fingerprint noted in `own`, or nothing.
std::optional<std::string> ReadFingerprint(const fs::path& own) {
  const auto text = ReadWholeFile((own / kFingerprintFileName).string());
  if (!text || !text->starts_with(kFingerprintHeading)) return std::nullopt;
  std::string fingerprint = text->substr(std::strlen(kFingerprintHeading));
  while (!fingerprint.empty() && fingerprint.back() == '\n')
    fingerprint.pop_back();
  return fingerprint;
}

// Makes `own` and gives it the installed bank, both files or neither, each
// through a temporary of a unique name. Runs that start together take
// turns: the first fills the directory, the others find it filled.
void FillOwnDirectory(const fs::path& own, const fs::path& installed) {
  std::error_code error;
  fs::create_directories(own, error);
  if (error) {
    throw PlayDirectoryError("cannot make " + own.string() + ": " +
                             error.message());
  }
  const DirectoryLock lock(own);
  if (HoldsBank(own)) return;
  const SaveResult copied =
      ReplaceFiles({{(own / kOrderFileName).string(),
                     InstalledBytes(installed, kOrderFileName)},
                    {(own / kAnswerFileName).string(),
                     InstalledBytes(installed, kAnswerFileName)}});
  if (!copied) {
    throw PlayDirectoryError("cannot copy the installed bank to " +
                             own.string() + ": " + copied.failure->Line());
  }
  if (const auto bytes = AnswerBytes(own))
    WriteFingerprint(own, Fingerprint(*bytes));
}

// Gives `own` the installed bank when it holds an untouched copy of an
// earlier one: its answer file is the one whose fingerprint was noted when
// it was copied. The question order starts afresh (the position is
// dropped, so the next start begins the new order as a first run does);
// the high scores stay. A bank the player made is never touched, nor one
// copied before fingerprints were noted. When the new files cannot be put
// in place, the old bank stays and is played.
void RenewUntouchedBank(const fs::path& own, const fs::path& installed) {
  const DirectoryLock lock(own);
  const auto installed_bytes = AnswerBytes(installed);
  const auto own_bytes = AnswerBytes(own);
  if (!installed_bytes || !own_bytes) return;
  const std::string installed_print = Fingerprint(*installed_bytes);
  const std::string own_print = Fingerprint(*own_bytes);
  const auto noted = ReadFingerprint(own);
  if (own_print == installed_print) {
    // The same bank: note it, so that the next version can replace it.
    if (noted != own_print) WriteFingerprint(own, own_print);
    return;
  }
  if (noted != own_print) return;
  // Both new files beside the old ones first, then both renamed in.
  std::error_code error;
  std::vector<std::pair<fs::path, fs::path>> renames;
  for (const char* name : {kOrderFileName, kAnswerFileName}) {
    const fs::path temporary = own / (std::string(".") + name + ".renew");
    fs::copy_file(FindFileName((installed / name).string()), temporary,
                  fs::copy_options::overwrite_existing, error);
    if (error) break;
    renames.emplace_back(temporary, FindFileName((own / name).string()));
  }
  if (error) {
    for (const auto& [temporary, target] : renames)
      fs::remove(temporary, error);
    return;
  }
  for (const auto& [temporary, target] : renames)
    fs::rename(temporary, target, error);
  WriteFingerprint(own, installed_print);
  fs::remove(FindFileName((own / kConfigFileName).string()), error);
}

// `name` when `dir` holds it, else the installed one when there is one.
std::string ScreenFile(const fs::path& dir,
                       const std::optional<fs::path>& installed,
                       const char* name) {
  if (HoldsFile(dir, name) || !installed || !HoldsFile(*installed, name))
    return name;
  return (*installed / name).string();
}

}  // namespace

std::optional<fs::path> OwnDataDirectory(const char* xdg_data_home,
                                         const char* home) {
  // A relative XDG_DATA_HOME is invalid and is ignored.
  if (xdg_data_home != nullptr && fs::path(xdg_data_home).is_absolute())
    return fs::path(xdg_data_home) / kOwnSubdirectory;
  // So is a relative HOME: it would put the data wherever the game starts.
  if (home != nullptr && fs::path(home).is_absolute())
    return fs::path(home) / ".local" / "share" / kOwnSubdirectory;
  return std::nullopt;
}

std::optional<fs::path> FindInstalledData(
    const fs::path& program_dir,
    const std::initializer_list<fs::path>& candidates) {
  for (const fs::path& candidate : candidates) {
    const fs::path dir = (program_dir / candidate).lexically_normal();
    if (HoldsBank(dir)) return dir;
  }
  return std::nullopt;
}

PlayDirectory ChoosePlayDirectory(const fs::path& start,
                                  const std::optional<fs::path>& own,
                                  const std::optional<fs::path>& installed) {
  PlayDirectory chosen;
  if (HoldsBank(start)) {
    chosen.directory = start;
  } else if (!own) {
    throw PlayDirectoryError(
        "no question bank (ZEMBAQIX.ANS) here, and neither XDG_DATA_HOME "
        "nor HOME names a directory of your own to play in");
  } else {
    if (!HoldsBank(*own)) {
      if (!installed) {
        throw PlayDirectoryError("no question bank (ZEMBAQIX.ANS) here or in " +
                                 own->string() +
                                 ", and no installed data to start one from");
      }
      FillOwnDirectory(*own, *installed);
    } else if (installed) {
      RenewUntouchedBank(*own, *installed);
    }
    chosen.directory = *own;
  }
  chosen.game_screen_file =
      ScreenFile(chosen.directory, installed, kGameScreenFileName);
  chosen.opening_screen_file =
      ScreenFile(chosen.directory, installed, kOpeningScreenFileName);
  return chosen;
}

PlayDirectory EnterPlayDirectory() {
  std::error_code error;
  const fs::path start = fs::current_path(error);
  if (error) {
    throw PlayDirectoryError("cannot tell the current directory: " +
                             error.message());
  }
  std::optional<fs::path> installed;
  const fs::path program = fs::read_symlink(kOwnProgramLink, error);
  if (!error) {
    installed = FindInstalledData(program.parent_path(),
                                  {ZQ_INSTALLED_DATA, kBuildTreeData});
  }
  PlayDirectory chosen = ChoosePlayDirectory(
      start,
      OwnDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
      installed);
  if (chosen.directory != start) {
    fs::current_path(chosen.directory, error);
    if (error) {
      throw PlayDirectoryError("cannot enter " + chosen.directory.string() +
                               ": " + error.message());
    }
  }
  return chosen;
}

}  // namespace zq
