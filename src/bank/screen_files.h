#ifndef ZEMBAQIX_BANK_SCREEN_FILES_H_
#define ZEMBAQIX_BANK_SCREEN_FILES_H_

namespace zq {

// The screen images the game reads beside its data files: the playing
// backdrop and the opening screen.
inline constexpr const char* kGameScreenFileName = "ZEMBAQIX.SCR";
inline constexpr const char* kOpeningScreenFileName = "ZEMBAQIX.OPN";

}  // namespace zq

#endif  // ZEMBAQIX_BANK_SCREEN_FILES_H_
