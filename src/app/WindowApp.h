#pragma once
#include "app/CommandLine.h"

namespace rr::app {

// Opens the game window and runs the frame loop until it closes. With --screenshot it renders a fixed
// number of frames off screen and writes the last one as a PNG. Returns the process exit code.
int RunWindow(const Options& options);

// Whether this build can open a window at all.
bool WindowSupported();

}  // namespace rr::app
