#ifndef ZEMBAQIX_MACHINE_MACHINE_H_
#define ZEMBAQIX_MACHINE_MACHINE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "pc/platform.h"

namespace zq {

// What the display was identified as, once for the whole run.
struct VideoState {
  int16_t display_class = 0;   // 0 until identified, then 1-11
  uint16_t video_segment = 0;  // 0 until identified; 0xB000 or 0xB800
};

// The services' view of the PC: the platform plus the little state the
// screen services keep between calls (the identified display, the console's
// print colour). One per run, owned by the game's context. The layers above
// the services reach the platform only through service functions (these
// below, the screen, keyboard and sound services), never through `pc`.
struct Machine {
  explicit Machine(Platform& platform) : pc(platform) {}
  Platform& pc;
  VideoState video;
  int print_foreground = 7;  // 0-31; 16-31 blink
  int print_background = 0;  // 0-7
};

// Starts `program` with `args` and waits for it to end; its exit status, or
// -1 when it cannot be started.
inline int RunProgram(Machine& m, const std::string& program,
                      const std::vector<std::string>& args = {}) {
  return m.pc.RunProgram(program, args);
}

// The time of day, in whole seconds since midnight.
inline uint32_t SecondsSinceMidnight(Machine& m) {
  return m.pc.SecondsSinceMidnight();
}

}  // namespace zq

#endif  // ZEMBAQIX_MACHINE_MACHINE_H_
