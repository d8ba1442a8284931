#pragma once
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace rr::engine {
class Engine;
}

namespace rr::app {

// `--autoplay lobby stage N` / `lobby timerace N`: from a plain start, taps through the lobby as a player
// would (tab, map page, stage point, information popup, start; or the race's button), lets the aim bot play,
// goes home through the result panel and prints the tab and the stage marker the lobby shows on return.
int PlayLobby(const Options& options);

// `--autoplay lobby view WHAT [LANGUAGE]` with `--screenshot`: before the lobby loads, the language to show;
// once it runs, opens WHAT: "map" (the first page), "page" (a later page), "popup" (a stage's information),
// "timerace", "settings", "equipment-rifle" (-bullet, -gear, -helpitem), "chargeshop" or "packageshop".
// False (with the reason printed) for anything else.
bool PrepareLobbyView(const std::vector<std::string>& args);
bool PoseLobbyView(engine::Engine& engine, const std::vector<std::string>& args);

}  // namespace rr::app
