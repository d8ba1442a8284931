#include "core/CoreComponents.h"

#include "core/GameManager.h"
#include "engine/TypeRegistry.h"

namespace rr {

void RegisterCoreComponents() {
    engine::RegisterComponent<GameManager>("GameManager");
}

}  // namespace rr
