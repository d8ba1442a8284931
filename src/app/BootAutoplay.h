#pragma once
#include <string>

#include "app/CommandLine.h"

namespace rr::engine {
class Engine;
}
namespace rr::platform {
class HeadlessPlatform;
}

namespace rr::app {

// Loads the first boot scene; from there the boot runs by itself into the lobby.
bool StartBootScene(engine::Engine& engine);

// Answers the boot's consent panels as a player would, with taps on their buttons: agrees, and allows
// personalised adverts only when `allowPersonalised`. Call once per frame; returns what it answered ("" for
// nothing this frame).
std::string AnswerConsentPanels(platform::HeadlessPlatform& driver, bool allowPersonalised = false);

// `--autoplay boot`: runs the boot headless as a player would, printing each scene with the game time it was
// entered, the consent result and the lobby reached.
int RunBootAutoplay(const Options& options);

}  // namespace rr::app
