// The desktop back end: an SDL2 window with a GL 3.3 core context, mouse, touch and keys, fixed steps.
#pragma once

#include "app/CommandLine.h"

namespace vt {

// Runs the game in a window until it is closed (or --frames/--seconds end it); returns the exit status.
// A bad data document is thrown as DataError, for main to report.
int RunDesktop(const Options& options);

}  // namespace vt
