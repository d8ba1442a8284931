#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "profile/BinaryDate.h"

namespace rr::engine {
class Node;
}

namespace rr {

// What the lobby and its settings screen ask of services that live outside this module (game services and
// the cloud save, the network, web pages and requests, the consent form, the device). The module that
// provides one installs it here; an empty entry falls back to the behaviour noted beside it, so the lobby
// runs whole before those modules land. One set per engine, so every test starts with a clean one.
struct LobbySeams {
    // Whether the phone has a network connection. Empty: connected (the local adverts need none).
    std::function<bool()> isNetworkReachable;
    // Whether the player is signed in to game services. Empty: not signed in.
    std::function<bool()> isSignedIn;
    // Asks game services to sign in; the result comes back through SettingContainer::OnSignInResult.
    // Empty: logs, and the sign-in is refused at once.
    std::function<void()> signIn;
    // Saves the profile to the cloud, then calls `function` on `listener` with the result text.
    // Empty: calls back at once with an empty text.
    std::function<void(engine::Node* listener, const std::string& function, bool isPurchase)> cloudSave;
    // Loads the profile from the cloud, then calls `function` on `listener`. Empty: calls back at once.
    std::function<void(engine::Node* listener, const std::string& function)> cloudLoad;
    // Opens the game-services leaderboards / achievements. Empty: logs.
    std::function<void()> showLeaderboards;
    std::function<void()> showAchievements;
    // Opens a web address in the browser. Empty: logs it.
    std::function<void(const std::string& url)> openUrl;
    // Sends an HTTP form POST and calls `done(ok, body)` later on the main thread (ok = no transport
    // error). Empty: fails at once, so a claim never pays without an answer.
    std::function<void(const std::string& url, const std::vector<std::pair<std::string, std::string>>& form,
                       std::function<void(bool ok, const std::string& body)> done)>
        postForm;
    // Whether the player is in a consent region. Empty: Common::isGDPRCountry.
    std::function<bool()> isConsentRegion;
    // Shows the consent form again. Empty: logs.
    std::function<void()> showConsentForm;
    // The game's version text and build code for the settings screen. Empty: the build's own.
    std::function<std::string()> version;
    std::function<std::string()> versionCode;
    // A stable id of this device. Empty: the profile module's device id.
    std::function<std::string()> deviceId;
    // Vibrates for a number of milliseconds. Empty: nothing (a desktop has no motor).
    std::function<void(int milliseconds)> vibrate;
    // Opens the publisher's more-games page; `onClose` runs when the player closes it. Empty: logs and
    // closes at once.
    std::function<void(std::function<void()> onClose)> openMoreGames;
    // Back to the intro with the profile kept (language change). Empty: GameManager::GameRestart.
    std::function<void()> restartGame;
    // The time now, UTC. Empty: the system clock. Tests step it.
    std::function<DateTime()> utcNow;

    // Each engine's set starts from what the installer fills in (the game's services, once they are
    // registered); without one every entry starts empty.
    LobbySeams();
    static void SetInstaller(std::function<void(LobbySeams&)> installer);

    // The current engine's set.
    static LobbySeams& Get();

    // The calls the lobby makes, each with its fallback.
    static bool IsNetworkReachable();
    static bool IsSignedIn();
    static void SignIn();
    static void CloudSave(engine::Node* listener, const std::string& function, bool isPurchase);
    static void CloudLoad(engine::Node* listener, const std::string& function);
    static void ShowLeaderboards();
    static void ShowAchievements();
    static void OpenUrl(const std::string& url);
    static void PostForm(const std::string& url, const std::vector<std::pair<std::string, std::string>>& form,
                         std::function<void(bool ok, const std::string& body)> done);
    static bool IsConsentRegion();
    static void ShowConsentForm();
    static std::string Version();
    static std::string VersionCode();
    static std::string DeviceId();
    static void Vibrate(int milliseconds);
    static void OpenMoreGames(std::function<void()> onClose);
    static void RestartGame();
    static DateTime UtcNow();
};

}  // namespace rr
