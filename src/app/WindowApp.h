#pragma once
#include <string>

#include "app/CommandLine.h"

namespace rr::app {

// Opens the game window and runs the frame loop until it closes. With --screenshot it renders a fixed
// number of frames off screen and writes the last one as a PNG. Returns the process exit code.
int RunWindow(const Options& options);

// Whether this build can open a window at all.
bool WindowSupported();

// Tells a player who started the game from a desktop why it will not start (a message box when there is a
// display; the caller also prints it).
void ShowStartupError(const std::string& text);

}  // namespace rr::app
