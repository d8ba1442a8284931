/*
 * Puts the network manager into the component registry under the name NetworkManager::Instance
 * looks up.
 */
#include "net/NetComponents.h"

#include "engine/TypeRegistry.h"
#include "net/NetworkManager.h"

namespace rr {

void RegisterNetComponents() {
    engine::RegisterComponent<NetworkManager>("NetworkManager");
}

}  // namespace rr
