#pragma once
#include <functional>
#include <string>

#include "core/Enums.h"

namespace rr::engine {
class Node;
}

namespace rr {

// What the match asks of screens and services that live outside it (the equipment view and the currency
// shop of the lobby, the game-services account, the cloud save, the network, the store page). Each module
// that provides one installs it here; an empty entry falls back to the behaviour noted beside it, so the
// match runs whole before those modules land. One set per engine, so every test starts with a clean one.
struct MatchSeams {
    // Opens the equipment view under `parent` on its default tab with its close button and guard shown; it
    // calls `closeFunction` on `closeListener` when it closes. Returns the view's node. Empty: logs, null.
    std::function<engine::Node*(engine::Node* parent, engine::Node* closeListener,
                                const std::string& closeFunction)>
        openEquipmentView;
    // Turns an open equipment view to a main tab (the match opens the help items). Empty: the view stays on
    // its default tab.
    std::function<void(engine::Node* view, MainMenuTab tab)> openEquipmentTab;
    // Opens the currency shop under `parent` on its dia page. Returns the shop's node. Empty: logs, null.
    std::function<engine::Node*(engine::Node* parent)> openChargeShop;
    // Whether the player is signed in to game services. Empty: not signed in.
    std::function<bool()> isSignedIn;
    // Saves the profile to the cloud, then calls `function` on `listener` with the result text.
    // Empty: calls back at once with an empty text.
    std::function<void(engine::Node* listener, const std::string& function, bool isPurchase)> cloudSave;
    // Whether the phone has a network connection. Empty: connected (the local adverts need none).
    std::function<bool()> isNetworkReachable;
    // Reports the mode's leaderboard score. Empty: nothing.
    std::function<void(GamePlayMode mode)> updateLeaderBoard;
    // Asks the achievements to look at the profile again. Empty: nothing.
    std::function<void()> reevaluateAchievements;
    // Opens a web address (the store page). Empty: logs it.
    std::function<void(const std::string& url)> openUrl;

    // The current engine's set; each engine's starts as a copy of Installed().
    static MatchSeams& Get();
    // What the modules registered for every engine (filled by RegisterGameComponents).
    static MatchSeams& Installed();

    // The calls the match makes, each with its fallback.
    static engine::Node* OpenEquipmentView(engine::Node* parent, engine::Node* closeListener,
                                           const std::string& closeFunction,
                                           MainMenuTab tab = MainMenuTab::Rifle);
    static engine::Node* OpenChargeShop(engine::Node* parent);
    // Whether those two screens exist in this build (buttons that open them are offered only then).
    static bool HasEquipmentView();
    static bool HasChargeShop();
    static bool IsSignedIn();
    static void CloudSave(engine::Node* listener, const std::string& function, bool isPurchase);
    static bool IsNetworkReachable();
    static void UpdateLeaderBoard(GamePlayMode mode);
    static void ReevaluateAchievements();
    static void OpenUrl(const std::string& url);
};

}  // namespace rr
