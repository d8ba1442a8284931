/*
 * Holds the engine's purchase service in a slot, creating a LocalPurchases on first use if none is
 * installed.
 */
#include "platform/services/Purchases.h"

#include "engine/Engine.h"
#include "platform/services/LocalPurchases.h"

namespace rr::platform {
namespace {
struct PurchasesSlot {
    std::unique_ptr<Purchases> service;
};
std::unique_ptr<Purchases>& Slot() {
    return engine::Engine::Current().Service<PurchasesSlot>().service;
}
}  // namespace

Purchases& Purchases::Get() {
    if (!Slot()) Slot() = std::make_unique<LocalPurchases>();
    return *Slot();
}

// Destroys the previous service, so references from Get end here.
void Purchases::Install(std::unique_ptr<Purchases> service) {
    Slot() = std::move(service);
}

}  // namespace rr::platform
