#include "dos/file_exists.h"

#include <glob.h>
#include <sys/stat.h>

#include <string>

#include "dos/file_name.h"

namespace zq {

namespace {

// The longest name the directory search accepts.
constexpr size_t kMaxNameLength = 64;

// True when `path` names a regular file (through a symbolic link too).
bool IsRegularFile(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// The glob pattern that matches `name` with only "*" and "?" as wildcards:
// brackets and backslashes stand for themselves.
std::string WildcardPattern(std::string_view name) {
  std::string pattern;
  for (char c : name) {
    if (c == '[' || c == ']' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern;
}

// True when some regular file matches the wildcard name; hidden files are
// matched like any other.
bool AnyRegularFileMatches(std::string_view name) {
  glob_t found{};
  const int status = glob(WildcardPattern(name).c_str(),
                          GLOB_NOSORT | GLOB_PERIOD, nullptr, &found);
  bool any = false;
  if (status == 0) {
    for (size_t i = 0; i < found.gl_pathc && !any; ++i) {
      any = IsRegularFile(found.gl_pathv[i]);
    }
  }
  globfree(&found);
  return any;
}

}  // namespace

int FileExists(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return 0;
  if (name.find('\0') != std::string_view::npos) return 0;
  const bool wildcard = name.find_first_of("*?") != std::string_view::npos;
  const bool found = wildcard ? AnyRegularFileMatches(name)
                              : IsRegularFile(FindFileName(name).c_str());
  return found ? -1 : 0;
}

}  // namespace zq
