/*
 * Resolves a file name as a case-blind file system would. A name that lstat finds exactly wins.
 * Otherwise the name's directory is scanned for entries equal to it but for the case of A-Z, and
 * the smallest in byte order is kept.
 */
#include "dos/file_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace zq {

namespace {

char FoldCase(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Whether `a` and `b` are the same but for the case of the letters A-Z.
bool SameButCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string FindFileName(std::string_view name) {
  std::string exact(name);
  struct stat info;
  // lstat also finds an exact name that is a broken symbolic link.
  if (exact.empty() || lstat(exact.c_str(), &info) == 0) return exact;
  const size_t slash = name.rfind('/');
  const std::string directory = slash == std::string_view::npos
                                    ? "."
                                    : std::string(name.substr(0, slash + 1));
  const std::string_view base =
      slash == std::string_view::npos ? name : name.substr(slash + 1);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory.c_str()),
                                          &closedir);
  // An unreadable directory falls back to the name as given.
  if (!dir) return exact;
  std::string found;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view candidate = entry->d_name;
    // Keeping the smallest match ignores readdir's order: for "ans", both "Ans" and "ANS" match,
    // and "ANS" wins.
    if (SameButCase(candidate, base) && (found.empty() || candidate < found)) {
      found = candidate;
    }
  }
  if (found.empty()) return exact;
  return slash == std::string_view::npos ? found : directory + found;
}

}  // namespace zq
