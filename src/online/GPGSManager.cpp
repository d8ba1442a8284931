/*
 * Passes sign-in, achievement and score requests to the installed account service and turns its
 * answers into Adapter notifications, log warnings or message boxes. Both ways of signing in end
 * in signinSuccess, which tells Adapter first and then opens the panel the request asked for.
 * Answers come back through callbacks, so the request methods don't wait for them; Update polls
 * the service.
 */
#include "online/GPGSManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "lobby/PopupDialogController.h"
#include "online/Adapter.h"
#include "online/SocialManager.h"
#include "platform/services/AccountService.h"
#include "text/StringDatabase.h"

namespace rr {

GPGSManager* GPGSManager::Instance() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    return engine::Engine::Current().Singleton<GPGSManager>("GPGSManager");
}

void GPGSManager::initGPGS() {
    SignInSilently();
}

void GPGSManager::SignInSilently() {
    // The callback holds a Ref instead of a bare this, so an answer that arrives after the
    // component is gone finds null and is dropped.
    engine::Ref<GPGSManager> self(this);
    platform::AccountService::Get().SignIn(false, [self](bool ok) {
        if (GPGSManager* gpgs = self.get()) gpgs->signinSuccess(ok);
    });
}

void GPGSManager::SignIn(int signInWith) {
    _signInWith = signInWith;
    engine::Ref<GPGSManager> self(this);
    platform::AccountService::Get().SignIn(true, [self](bool ok) {
        if (GPGSManager* gpgs = self.get()) gpgs->signinSuccess(ok);
    });
}

void GPGSManager::signinSuccess(bool isSuccess) {
    if (!isSuccess) {
        engine::Log::Info("signin failed");
        _signInWith = 0;
        Adapter::OnSignedOut(true);
        return;
    }
    Adapter::OnSignedIn();
    // Copied and cleared before a panel opens, so a choice is used once: SignIn(11) leads to the
    // leaderboards, and a later silent sign-in finds 0 and opens nothing.
    int then = _signInWith;
    _signInWith = 0;
    if (then == 11) showLeaderboards();
    if (then == 10) showAchievements();
}

void GPGSManager::SignOut() {
    platform::AccountService::Get().SignOut();
    Adapter::OnSignedOut(false);
}

void GPGSManager::unlockAchievement(const std::string& achiId) {
    platform::AccountService::Get().UnlockAchievement(achiId, [achiId](bool ok) {
        if (!ok) engine::Log::Warning("GPGSManager: achievement " + achiId + " was not recorded");
    });
}

void GPGSManager::reportLeaderboard(const std::string& leaderId, std::int64_t data) {
    platform::AccountService::Get().ReportScore(leaderId, data, [leaderId](bool ok) {
        if (!ok) engine::Log::Warning("GPGSManager: the score for " + leaderId + " was not recorded");
    });
}

void GPGSManager::showAchievements() {
    platform::AccountService::Get().FetchAchievements([](bool ok, std::vector<std::string> unlocked) {
        std::string text = platform::AccountService::Get().kindLabel() + "\n";
        // A failed fetch still opens the box, with the failure text below the account label.
        if (!ok) text += StringDatabase::GetStringOrOrgString("UI_CloudGameLoadFailedDesc");
        for (const std::string& id : unlocked)
            text += id + "\n";
        PopupDialogController::Create(StringDatabase::GetStringOrOrgString("UI_AchievementsTitle"), text,
                                      PopupType::MB_OK, nullptr, "", "");
    });
}

void GPGSManager::showLeaderboards() {
    struct Board {
        const char* id;
    };
    auto text = std::make_shared<std::string>(platform::AccountService::Get().kindLabel() + "\n");
    // Must equal the number of boards in the loop below. Each answer, failed or not, adds its
    // section and lowers the count, so the third takes it from 1 to 0 and opens one box for all.
    // Sections stand in the order the answers came.
    auto left = std::make_shared<int>(3);
    for (const char* board :
         {SocialManager::stageBoard, SocialManager::timeRaceBoard, SocialManager::multiBoard}) {
        std::string id = board;
        platform::AccountService::Get().FetchScores(id, [text, left, id](
                                                            bool, std::vector<platform::ScoreEntry> entries) {
            *text += "\n" + id + "\n";
            for (const auto& entry : entries)
                *text += (entry.isMine ? "> " : "  ") + entry.playerName + "  " +
                         std::to_string(entry.value) + "\n";
            if (--*left == 0)
                PopupDialogController::Create(StringDatabase::GetStringOrOrgString("UI_LeaderboardsTitle"),
                                              *text, PopupType::MB_OK, nullptr, "", "");
        });
    }
}

void GPGSManager::Update() {
    platform::AccountService::Get().Poll();
}

void GPGSManager::Reflect(engine::TypeBuilder<GPGSManager>& t) {
    t.Call("initGPGS", &GPGSManager::initGPGS);
    t.Call("SignInSilently", &GPGSManager::SignInSilently);
    t.Call("SignOut", &GPGSManager::SignOut);
    t.Call("showAchievements", &GPGSManager::showAchievements);
    t.Call("showLeaderboards", &GPGSManager::showLeaderboards);
}

}  // namespace rr
