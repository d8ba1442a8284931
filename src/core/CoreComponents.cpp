/*
 * Registers the game's session components with the engine, each under its own class name, through
 * one call to RegisterCoreComponents.
 */
#include "core/CoreComponents.h"

#include "core/BattleInfo.h"
#include "core/GameManager.h"
#include "core/MultiAIManager.h"
#include "engine/TypeRegistry.h"

namespace rr {

void RegisterCoreComponents() {
    engine::RegisterComponent<GameManager>("GameManager");
    engine::RegisterComponent<BattleInfo>("BattleInfo");
    engine::RegisterComponent<MultiAIManager>("MultiAIManager");
}

}  // namespace rr
