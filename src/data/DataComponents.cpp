/*
 * Registers the table store with the engine and gives the session a callback that empties it on
 * restart.
 */
#include "data/DataComponents.h"

#include "core/GameManager.h"
#include "data/GameDataBase.h"
#include "engine/TypeRegistry.h"

namespace rr {

void RegisterDataComponents() {
    engine::RegisterComponent<GameDataBase>("GameDataBase");
    GameManager::Links().initializeGameData = [] {
        if (GameDataBase* data = GameDataBase::GetInstance()) data->Initialize();
    };
}

}  // namespace rr
