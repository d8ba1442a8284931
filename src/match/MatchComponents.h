#pragma once

namespace rr {

// Registers the match's component types (controller, stage rules, displays) and those they stand on;
// idempotent.
void RegisterMatchComponents();

// Every component type of the engine, the toolkit and the game, so any scene or prefab file can name them
// (what the app and the whole-content tests register); idempotent.
void RegisterGameComponents();

// Points the match's sign-in, cloud save, leaderboard and achievement calls at the online module.
void InstallOnlineSeams();

}  // namespace rr
