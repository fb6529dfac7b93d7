// The headless back end: no window, fixed steps of game time, replays, the trace and the dump.
#pragma once

#include "app/CommandLine.h"

namespace vt {

// Runs the game without a window; returns the exit status.
int RunHeadless(const Options& options);

}  // namespace vt
