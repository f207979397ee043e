/*
 * Runs the whole program around the game. RunZembaqix answers --help and --version, asks the front
 * end whether it can start, enters the play directory and clears stale save temporaries. It then
 * opens the speaker and starts the platform on it, and hands over to PlayZembaqix. PlayZembaqix
 * runs the game on a Context and turns every way the game can end into an exit status and report
 * lines. The report is printed only through Platform::Shutdown, after the display is given back.
 */
#include "program/program_main.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "bank/data_file.h"
#include "bank/high_scores.h"
#include "bank/order_file.h"
#include "dos/program_end.h"
#include "dos/program_options.h"
#include "game/context.h"
#include "game/options.h"
#include "game/play_game.h"
#include "game/startup.h"
#include "help/help.h"
#include "screen/console.h"
#include "screen/image.h"

namespace zq {

namespace {

// The usage text, for `program`.
std::string Usage(const FrontEnd& front_end) {
  // front_end.usage_notes goes after the shared text, so it should begin on a fresh line.
  return "Usage: " + front_end.program_name +
         " [options]\n"
         "A multiple-choice trivia quiz for one to four players at one "
         "keyboard.\n"
         "It plays with the ZEMBAQIX.* data files of the current directory "
         "when it\n"
         "holds a question bank (ZEMBAQIX.ANS), else in your own data "
         "directory\n"
         "($XDG_DATA_HOME/zembaqix, by default ~/.local/share/zembaqix).\n"
         "\n"
         "Options (any letter case, anywhere on the line):\n"
         "  NOSOUND    play without sound\n"
         "  SOMESOUND  reduced sound: beeps and clicks, no tunes\n"
         "  NOCOLOR    show the screens in monochrome\n"
         "  Q:n        play n rounds (up to two digits; without it, play "
         "until ESC)\n"
         "  P:name     one player with this name (at most 8 characters); "
         "must come last\n"
         "\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n" +
         front_end.usage_notes;
}

}  // namespace

int PlayZembaqix(Platform& pc, const std::string& tail,
                 const std::string& program_name, std::string& report,
                 const PlayDirectory& place, const FrontEndWords& words) {
  // Everything the game needs reaches it through this Context, filled in before any screen is
  // drawn.
  Context ctx(pc);
  ctx.words = words;
  ctx.manual_program = FindManualProgram();
  ctx.game_screen_file = place.game_screen_file;
  ctx.opening_screen_file = place.opening_screen_file;
  int status = 0;
  std::string fatal;
  try {
    HideCursor(ctx.machine);
    StartProgram(ctx, tail);
    RunGames(ctx);
  } catch (const EndProgram& end) {
    status = end.status;
    if (!end.report.empty()) NoteFileReport(ctx, end.report);
  } catch (const std::exception& error) {
    // A screen file that cannot be loaded, or anything unexpected: reported
    // once the display is back, never left on a broken screen.
    fatal = error.what();
    status = 1;
  }
  // File reports come first and the fatal error last, each prefixed with the program name, as in
  // "zembaqix: could not save ZEMBAQIX.WIN: Permission denied".
  for (const std::string& line : ctx.file_reports)
    report += program_name + ": " + line + "\n";
  if (!fatal.empty()) report += program_name + ": " + fatal + "\n";
  return status;
}

int RunZembaqix(int argc, char** argv, const FrontEnd& front_end) {
  // argv[0] is the program's own name, so the options start at argv[1].
  std::vector<std::string> args(argv + 1, argv + argc);
  // A status here means help or version text was printed, so the program ends before touching the
  // terminal or the disk.
  if (const auto status = AnswerHelpOrVersion(
          args, front_end.program_name.c_str(), Usage(front_end).c_str()))
    return *status;
  const std::string tail = CommandTail(args);
  // cannot_start may be an empty function; a non-empty reason ends the run with status 1 before a
  // play directory is chosen.
  if (front_end.cannot_start) {
    if (const std::string reason = front_end.cannot_start(); !reason.empty()) {
      std::fprintf(stderr, "%s: %s\n", front_end.program_name.c_str(),
                   reason.c_str());
      return 1;
    }
  }
  PlayDirectory place;
  try {
    place = EnterPlayDirectory();
  } catch (const PlayDirectoryError& error) {
    std::fprintf(stderr, "%s: %s\n", front_end.program_name.c_str(),
                 error.what());
    return 1;
  }
  // What saves cut off by a kill or a power loss left behind.
  for (const char* name : {kHighScoreFileName, kOrderFileName})
    RemoveStaleTemporaries(name);

  // The speaker stays null when the front end has no open_speaker or it fails; start then runs in
  // silence.
  std::unique_ptr<SpeakerDevice> speaker;
  if (front_end.open_speaker) speaker = front_end.open_speaker();
  std::unique_ptr<Platform> pc;
  try {
    pc = front_end.start(speaker.get());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", front_end.program_name.c_str(),
                 error.what());
    return 1;
  }
  std::string report;
  const int status = PlayZembaqix(*pc, tail, front_end.program_name, report,
                                  place, front_end.words);
  // Shutdown restores the display before the report is printed, and the platform is destroyed
  // before the speaker it was started on.
  pc->Shutdown(report);
  pc.reset();
  speaker.reset();
  return status;
}

}  // namespace zq
