#ifndef ZEMBAQIX_TESTS_BANK_SCRATCH_DIR_H_
#define ZEMBAQIX_TESTS_BANK_SCRATCH_DIR_H_

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zq::fixture {

// A new empty directory under the system's temporary one, its name
// starting with `prefix`.
inline std::filesystem::path MakeTemporaryDirectory(const std::string& prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a scratch directory");
  return pattern;
}

// A fresh temporary directory that is the current directory while the
// object lives; the old current directory comes back and the directory
// goes away afterwards.
class ScratchDir {
 public:
  ScratchDir()
      : old_(std::filesystem::current_path()),
        path_(MakeTemporaryDirectory("zq-bank")) {
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::filesystem::current_path(old_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path old_;
  std::filesystem::path path_;
};

// Writes `bytes` as file `name`, replacing what was there.
inline void PutFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + name);
}

// The bytes of file `name` ("" when it cannot be read).
inline std::string FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in directory `dir`, sorted (none when it does not exist).
inline std::vector<std::string> DirectoryNames(
    const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zq::fixture

#endif  // ZEMBAQIX_TESTS_BANK_SCRATCH_DIR_H_
