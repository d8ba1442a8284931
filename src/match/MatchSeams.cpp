/*
 * Routes the match's requests to screens and services through replaceable function entries, and
 * supplies a fallback when an entry is empty. Each static call looks up the current engine's set
 * through Get, tests the entry it needs, then either runs it or falls back. Changing one engine's
 * set leaves Installed and the sets of other engines as they were.
 */
#include "match/MatchSeams.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"

namespace rr {

namespace {
// The copy is taken when the slot is built, so an entry added to Installed afterwards does not
// reach an engine that already has its slot.
struct MatchSeamsSlot {
    MatchSeams seams = MatchSeams::Installed();
};
}  // namespace

MatchSeams& MatchSeams::Get() {
    return engine::Engine::Current().Service<MatchSeamsSlot>().seams;
}

MatchSeams& MatchSeams::Installed() {
    static MatchSeams installed;
    return installed;
}

engine::Node* MatchSeams::OpenEquipmentView(engine::Node* parent, engine::Node* closeListener,
                                            const std::string& closeFunction, MainMenuTab tab) {
    if (auto& open = Get().openEquipmentView) {
        engine::Node* view = open(parent, closeListener, closeFunction);
        // The tab is turned only once a view really opened; Rifle needs no turn because the view
        // opens there by default.
        if (view != nullptr && tab != MainMenuTab::Rifle && Get().openEquipmentTab)
            Get().openEquipmentTab(view, tab);
        return view;
    }
    engine::Log::Info("MatchSeams: the equipment view is not available in this build");
    return nullptr;
}

engine::Node* MatchSeams::OpenChargeShop(engine::Node* parent) {
    if (auto& open = Get().openChargeShop) return open(parent);
    engine::Log::Info("MatchSeams: the currency shop is not available in this build");
    return nullptr;
}

bool MatchSeams::HasEquipmentView() {
    return static_cast<bool>(Get().openEquipmentView);
}

bool MatchSeams::HasChargeShop() {
    return static_cast<bool>(Get().openChargeShop);
}

bool MatchSeams::IsSignedIn() {
    auto& signedIn = Get().isSignedIn;
    return signedIn ? signedIn() : false;
}

void MatchSeams::CloudSave(engine::Node* listener, const std::string& function, bool isPurchase) {
    if (auto& save = Get().cloudSave) {
        save(listener, function, isPurchase);
        return;
    }
    // The listener is called even though nothing was saved, so a flow waiting for the callback can
    // still go on.
    if (listener != nullptr) engine::SendMessage(listener, function, engine::CallArg(std::string()));
}

bool MatchSeams::IsNetworkReachable() {
    auto& reachable = Get().isNetworkReachable;
    return reachable ? reachable() : true;
}

void MatchSeams::UpdateLeaderBoard(GamePlayMode mode) {
    if (auto& update = Get().updateLeaderBoard) update(mode);
}

void MatchSeams::ReevaluateAchievements() {
    if (auto& check = Get().reevaluateAchievements) check();
}

void MatchSeams::OpenUrl(const std::string& url) {
    if (auto& open = Get().openUrl) {
        open(url);
        return;
    }
    engine::Log::Info("MatchSeams: open " + url);
}

}  // namespace rr
