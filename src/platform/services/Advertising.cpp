#include "platform/services/Advertising.h"

#include <vector>

#include "engine/Engine.h"
#include "platform/services/LocalAdvertising.h"

namespace rr::platform {
namespace {
// One service per engine, so every test starts with a fresh one.
struct AdvertisingSlot {
    std::unique_ptr<Advertising> service;
};
std::unique_ptr<Advertising>& Slot() {
    return engine::Engine::Current().Service<AdvertisingSlot>().service;
}
}  // namespace

Advertising& Advertising::Get() {
    if (!Slot()) Slot() = std::make_unique<LocalAdvertising>();
    return *Slot();
}

void Advertising::Install(std::unique_ptr<Advertising> service) {
    Slot() = std::move(service);
}

std::uint64_t Advertising::Subscribe(RewardEvent event, Handler handler) {
    std::uint64_t token = nextToken_++;
    subscriptions_[token] = Subscription{event, std::move(handler)};
    return token;
}

void Advertising::Unsubscribe(std::uint64_t token) {
    subscriptions_.erase(token);
}

int Advertising::subscriberCount(RewardEvent event) const {
    int count = 0;
    for (const auto& [token, s] : subscriptions_)
        if (s.event == event) ++count;
    return count;
}

void Advertising::Raise(RewardEvent event) {
    // Copy first: a handler may unsubscribe (or subscribe) while the event goes round.
    std::vector<Handler> handlers;
    for (const auto& [token, s] : subscriptions_)
        if (s.event == event) handlers.push_back(s.handler);
    for (auto& handler : handlers)
        handler();
}

}  // namespace rr::platform
