#ifndef ZEMBAQIX_TESTS_E2E_PLAY_FILES_H_
#define ZEMBAQIX_TESTS_E2E_PLAY_FILES_H_

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace zq::e2e {

// The game and its data: those of this build unless ZQ_GAME and
// ZQ_DATA_DIR in the environment name others.
inline std::string GamePath() {
  const char* path = std::getenv("ZQ_GAME");
  return path ? path : ZQ_GAME;
}
inline std::filesystem::path DataDir() {
  const char* path = std::getenv("ZQ_DATA_DIR");
  return path ? path : ZQ_DATA_DIR;
}

// The files a game plays with, as they were built.
inline constexpr const char* kBuiltFiles[] = {"ZEMBAQIX.ANS", "ZEMBAQIX.QUE",
                                              "ZEMBAQIX.SCR", "ZEMBAQIX.OPN"};

// Copies the built files into `dir`.
inline void CopyBuiltFiles(const std::filesystem::path& dir) {
  for (const char* name : kBuiltFiles) {
    std::filesystem::copy_file(
        DataDir() / name, dir / name,
        std::filesystem::copy_options::overwrite_existing);
  }
}

// Writes `bytes` as file `path`.
inline void PutFile(const std::filesystem::path& path,
                    const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace zq::e2e

#endif  // ZEMBAQIX_TESTS_E2E_PLAY_FILES_H_
