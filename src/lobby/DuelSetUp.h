#pragma once
#include <memory>

#include "core/Enums.h"

namespace rr::engine {
class Engine;
}

namespace rr {

struct StageData;

// Setting up a duel before its map loads, shared by the lobby's duel tab and the autoplays: the range of a
// stake, the computer rival that takes over when nobody is found, and the battle of two players on one
// device.
namespace DuelSetUp {

// The range of an online stake: map, wind and the stage template "Stage_Multi_1" … "Stage_Multi_3".
std::shared_ptr<StageData> MultiStageData(GamePlayMode mode);
// The range of the offline battle.
std::shared_ptr<StageData> OfflineBattleStageData();

// The computer takes the rival's side: a generated profile, name and country; the player shoots first.
void PrepareComputerRival(GamePlayMode mode);
// Two players on this device share the player's profile and play for nothing.
void PrepareOfflineBattle();

// Loads the map of a prepared duel at once (the autoplays start here instead of the lobby's loading).
bool LoadDuelMap(engine::Engine& engine, const std::shared_ptr<StageData>& stage);

}  // namespace DuelSetUp

}  // namespace rr
