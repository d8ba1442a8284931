/*
 * Answers the lobby's calls for game services, the cloud save, the network and the device. Each
 * static call fetches the current engine's set through Get(), uses the matching entry if one is
 * installed, and otherwise takes its own fallback. A set fills its entries when it is constructed,
 * by running the one process-wide installer, so SetInstaller has to be called before the engine's
 * set is built. Fallbacks that owe the caller an answer still give it, which keeps flows that wait
 * for a callback moving.
 */
#include "lobby/LobbySeams.h"

#include <utility>

#include "core/Common.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "profile/DeviceId.h"

namespace rr {

namespace {
// The version this build calls itself when no platform layer reports one.
constexpr const char* kBuildVersion = "1.0.0";
constexpr const char* kBuildVersionCode = "1";

// A function-local static is built on first use, so SetInstaller works even when it is called
// during another file's static initialisation.
std::function<void(LobbySeams&)>& Installer() {
    static std::function<void(LobbySeams&)> installer;
    return installer;
}

}  // namespace

LobbySeams::LobbySeams() {
    if (Installer()) Installer()(*this);
}

// Replaces the previous installer and leaves sets that are already built as they are; an empty
// function makes later sets start empty.
void LobbySeams::SetInstaller(std::function<void(LobbySeams&)> installer) {
    Installer() = std::move(installer);
}

LobbySeams& LobbySeams::Get() {
    return engine::Engine::Current().Service<LobbySeams>();
}

bool LobbySeams::IsNetworkReachable() {
    auto& reachable = Get().isNetworkReachable;
    return reachable ? reachable() : true;
}

bool LobbySeams::IsSignedIn() {
    auto& signedIn = Get().isSignedIn;
    return signedIn ? signedIn() : false;
}

void LobbySeams::SignIn() {
    if (auto& signIn = Get().signIn) {
        signIn();
        return;
    }
    engine::Log::Info("LobbySeams: game services are not available in this build; sign-in refused");
}

void LobbySeams::CloudSave(engine::Node* listener, const std::string& function, bool isPurchase) {
    if (auto& save = Get().cloudSave) {
        save(listener, function, isPurchase);
        return;
    }
    // The fallback sends one text argument, while CloudLoad's sends none, so the two listener
    // methods need different signatures.
    if (listener != nullptr) engine::SendMessage(listener, function, engine::CallArg(std::string()));
}

void LobbySeams::CloudLoad(engine::Node* listener, const std::string& function) {
    if (auto& load = Get().cloudLoad) {
        load(listener, function);
        return;
    }
    if (listener != nullptr) engine::SendMessage(listener, function);
}

void LobbySeams::ShowLeaderboards() {
    if (auto& show = Get().showLeaderboards) {
        show();
        return;
    }
    engine::Log::Info("LobbySeams: leaderboards are not available in this build");
}

void LobbySeams::ShowAchievements() {
    if (auto& show = Get().showAchievements) {
        show();
        return;
    }
    engine::Log::Info("LobbySeams: achievements are not available in this build");
}

void LobbySeams::OpenUrl(const std::string& url) {
    if (auto& open = Get().openUrl) {
        open(url);
        return;
    }
    engine::Log::Info("LobbySeams: would open " + url);
}

void LobbySeams::PostForm(const std::string& url,
                          const std::vector<std::pair<std::string, std::string>>& form,
                          std::function<void(bool ok, const std::string& body)> done) {
    if (auto& post = Get().postForm) {
        post(url, form, std::move(done));
        return;
    }
    engine::Log::Info("LobbySeams: web requests are not available in this build; " + url + " not asked");
    // Here the answer arrives before PostForm returns, so a caller must have its own state ready
    // before it asks.
    if (done) done(false, "");
}

bool LobbySeams::IsConsentRegion() {
    auto& region = Get().isConsentRegion;
    return region ? region() : Common::isGDPRCountry;
}

void LobbySeams::ShowConsentForm() {
    if (auto& show = Get().showConsentForm) {
        show();
        return;
    }
    engine::Log::Info("LobbySeams: the consent form is not available in this build");
}

std::string LobbySeams::Version() {
    auto& version = Get().version;
    return version ? version() : kBuildVersion;
}

std::string LobbySeams::VersionCode() {
    auto& code = Get().versionCode;
    return code ? code() : kBuildVersionCode;
}

std::string LobbySeams::DeviceId() {
    auto& id = Get().deviceId;
    // The rr:: prefix names the profile class, not this method of the same name.
    return id ? id() : rr::DeviceId::Get();
}

void LobbySeams::Vibrate(int milliseconds) {
    if (auto& vibrate = Get().vibrate) vibrate(milliseconds);
}

void LobbySeams::OpenMoreGames(std::function<void()> onClose) {
    if (auto& open = Get().openMoreGames) {
        open(std::move(onClose));
        return;
    }
    engine::Log::Info("LobbySeams: the more-games page is not available in this build");
    // onClose runs inside this call, unlike with a real page, where it waits for the player.
    if (onClose) onClose();
}

void LobbySeams::RestartGame() {
    if (auto& restart = Get().restartGame) {
        restart();
        return;
    }
    // Without a handler this needs a live GameManager, as the instance is used directly.
    GameManager::Instance()->GameRestart();
}

DateTime LobbySeams::UtcNow() {
    auto& now = Get().utcNow;
    return now ? now() : BinaryDate::UtcNow();
}

}  // namespace rr
