#pragma once
#include "app/CommandLine.h"

namespace rr::app {

// The headless demo: boots the engine, loads the demo scene and prints what happens in it.
int RunDemo(const Options& options);

}  // namespace rr::app
