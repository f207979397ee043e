#ifndef ZEMBAQIX_TESTS_FUZZ_FUZZ_SUPPORT_H_
#define ZEMBAQIX_TESTS_FUZZ_FUZZ_SUPPORT_H_

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/bank/scratch_dir.h"

// Helpers shared by the fuzz targets. A broken property aborts the run,
// which is what libFuzzer reports and keeps as a crash input.

namespace zq::fuzz {

// Stops the run with `what` when `holds` is false.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

// Makes a fresh directory the current one for the whole run, so the
// readers that open the ZEMBAQIX.* files find the ones a target writes.
// The directory is removed when the run ends.
inline void EnterScratchDirectory() { static zq::fixture::ScratchDir dir; }

}  // namespace zq::fuzz

#endif  // ZEMBAQIX_TESTS_FUZZ_FUZZ_SUPPORT_H_
