#pragma once
#include "app/CommandLine.h"

namespace rr::engine {
class Engine;
}

namespace rr::app {

// The headless demo: boots the engine, loads the demo scene and prints what happens in it.
int RunDemo(const Options& options);

// Registers every component type of the engine, the toolkit and the game, so scene files can name them.
void RegisterAllComponents();

// Loads the scene the game opens with; false (with the reason printed) when it cannot.
bool StartFirstScene(engine::Engine& engine, const Options& options);

}  // namespace rr::app
