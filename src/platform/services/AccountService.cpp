/*
 * Keeps one account service for the current engine and checks the ids handed to it. Get builds a
 * LocalAccount the first time it finds the slot empty; Install destroys whatever was there, so
 * references from an earlier Get die with it.
 */
#include "platform/services/AccountService.h"

#include "engine/Engine.h"
#include "platform/services/LocalAccount.h"

namespace rr::platform {
namespace {
// One service per engine, so every test starts with a fresh one.
struct AccountSlot {
    std::unique_ptr<AccountService> service;
};
std::unique_ptr<AccountService>& Slot() {
    return engine::Engine::Current().Service<AccountSlot>().service;
}
}  // namespace

AccountService& AccountService::Get() {
    if (!Slot()) Slot() = std::make_unique<LocalAccount>();
    return *Slot();
}

void AccountService::Install(std::unique_ptr<AccountService> service) {
    Slot() = std::move(service);
}

bool AccountService::Installed() {
    // Also true once Get has built the local account.
    return Slot() != nullptr;
}

bool IsServiceId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace rr::platform
