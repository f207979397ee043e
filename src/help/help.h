#ifndef ZEMBAQIX_HELP_HELP_H_
#define ZEMBAQIX_HELP_HELP_H_

#include <cstdint>
#include <string>

#include "help/help_topics.h"
#include "help/manual_program.h"
#include "machine/machine.h"

namespace zq {

// Shows help topic `topic` (1-7; any other number shows the sound help) in
// a box over the top of the screen and waits for one key. F1 there runs
// `manual_program` and waits for it to end; any other key just closes help.
// Afterwards the screen is as it was and the print colour is black on
// light grey; the cursor position is not put back.
void ShowHelp(Machine& m, int16_t topic, const std::string& manual_program);

}  // namespace zq

#endif  // ZEMBAQIX_HELP_HELP_H_
