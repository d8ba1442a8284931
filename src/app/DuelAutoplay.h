#pragma once
#include "app/CommandLine.h"

namespace rr::engine {
class Engine;
}

namespace rr::app {

// `--autoplay duel-ai S`: a duel at stake S (0 … 4) against the computer rival, the aim bot playing the
// player's side through real touches. `--autoplay offline-battle`: two players on one device, the bot
// playing both. Each prints every shot, each set, any shoot-off, the winner and the gold before and after.
int PlayDuel(const Options& options);

// `--autoplay duel-online S`: the aim bot plays one side of a duel at stake S against a person in a room of
// the relay (--relay, --server or the setting); `--room-code C` pairs only with a game that gives the same
// code. Prints the room, every shot of both sides, the winner and the gold before and after.
int PlayOnlineDuel(const Options& options);

// The computer or same-device duels (the online one needs no window and plays only headless).
bool IsDuelAutoplay(const Options& options);
// Sets up the duel the options name and loads its map; `report` prints the sides and the gold before.
bool StartDuel(engine::Engine& engine, const Options& options, bool report);

}  // namespace rr::app
