#pragma once
#include "app/CommandLine.h"

namespace rr::engine {
class Engine;
}

namespace rr::app {

// The headless autoplay: `stage N` plays stage N with the aim bot and prints each shot and the end; `demo`
// plays stage 1 that way. Anything else runs the engine's demo scene.
int RunDemo(const Options& options);

// Registers every component type of the engine, the toolkit and the game, so scene files can name them.
void RegisterAllComponents();

// Sets the session up for stage N (numbered from 1 as the player sees it) and loads its map scene.
bool StartStage(engine::Engine& engine, int stageNumber);

// Loads the scene the game opens with; false (with the reason printed) when it cannot.
bool StartFirstScene(engine::Engine& engine, const Options& options);

}  // namespace rr::app
