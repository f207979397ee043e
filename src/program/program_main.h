#ifndef ZEMBAQIX_PROGRAM_PROGRAM_MAIN_H_
#define ZEMBAQIX_PROGRAM_PROGRAM_MAIN_H_

#include <functional>
#include <memory>
#include <string>

#include "datadir/play_directory.h"
#include "game/context.h"
#include "pc/platform.h"
#include "pc/speaker_device.h"

namespace zq {

// What a program of the game (the terminal one, the window one) puts
// around the shared start-up: its name, more lines for --help, its speaker
// and how its front end starts (it ends through Platform::Shutdown).
struct FrontEnd {
  std::string program_name;
  // Appended to the usage text.
  std::string usage_notes;
  // What the opening and closing screens tell a player of this front end.
  FrontEndWords words;
  // Opens the speaker the front end sounds on (null or missing: silence).
  std::function<std::unique_ptr<SpeakerDevice>()> open_speaker;
  // Why the front end cannot start, asked before the directory to play in
  // is chosen (so a run that cannot play makes nothing); "" when it may
  // try. May be empty.
  std::function<std::string()> cannot_start;
  // Starts the front end on `speaker` (may be null), which outlives it;
  // throws std::runtime_error with the one-line reason when it cannot.
  std::function<std::unique_ptr<Platform>(SpeakerDevice* speaker)> start;
};

// The whole program: --help and --version, the options, the directory to
// play in, the speaker, the front end, the game; returns the exit status.
int RunZembaqix(int argc, char** argv, const FrontEnd& front_end);

// Runs the game on `pc` until it ends the program, with the screen files
// `place` names; returns the exit status and, in `report`, the lines to
// print once the display is back, each starting with `program_name`: every
// file that could not be saved or read ("zembaqix: could not save
// ZEMBAQIX.WIN: Permission denied"), then a fatal error.
int PlayZembaqix(Platform& pc, const std::string& tail,
                 const std::string& program_name, std::string& report,
                 const PlayDirectory& place = {},
                 const FrontEndWords& words = {});

}  // namespace zq

#endif  // ZEMBAQIX_PROGRAM_PROGRAM_MAIN_H_
