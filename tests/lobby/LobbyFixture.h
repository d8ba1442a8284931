#pragma once
#include <memory>
#include <string>

#include "audio/AudioComponents.h"
#include "core/Common.h"
#include "core/CoreComponents.h"
#include "core/GameManager.h"
#include "data/DataComponents.h"
#include "data/GameDataBase.h"
#include "engine/EngineComponents.h"
#include "engine/Paths.h"
#include "lobby/LobbyComponents.h"
#include "lobby/LobbySeams.h"
#include "lobby/MainLobbyController.h"
#include "lobby/MoveOpenMenuManager.h"
#include "lobby/PopupDialogController.h"
#include "lobby/PromotionPopup.h"
#include "lobby/UiInputLock.h"
#include "profile/Prefs.h"
#include "profile/ProfileComponents.h"
#include "profile/UserInfo.h"
#include "support/EngineTest.h"
#include "text/TextComponents.h"

namespace rr::test {

// The shipped lobby scene on the shipped data, with an in-memory profile and a clock the test sets.
class LobbyScene : public EngineTest {
  protected:
    LobbyScene() {
        engine::Paths::SetAssetsDir({});
        engine::RegisterEngineComponents();
        RegisterCoreComponents();
        RegisterTextComponents();
        RegisterAudioComponents();
        RegisterDataComponents();
        RegisterProfileComponents();
        RegisterLobbyComponents();
        platform.SetScreenSize(720, 1280);
        Prefs::Initialize();
        GameDataBase::GetInstance()->LoadData();
        Common::mainUserInfo = std::make_shared<UserInfo>();
        Common::mainUserInfo->Init();           // a new player's profile
        Common::isRandomShowedMainMenu = true;  // no first-visit draw unless a test asks for it
        PromotionPopup::_isPopupShowed = true;  // nor the publisher's promotion
        UiInputLock::ResetOnLoad();
        LobbySeams::Get().utcNow = [this] { return now; };
        GameManager::Instance()->gamePlayMode = GamePlayMode::Size;
    }
    ~LobbyScene() override {
        Common::mainUserInfo.reset();
        Common::nowStageData.reset();
        Common::singleModeData.reset();
        Common::isRandomShowedMainMenu = false;
        MainLobbyController::_instance = {};
        UiInputLock::ResetOnLoad();
    }

    // Loads the lobby and runs its first frame (Start and the first physics step).
    MainLobbyController* OpenLobby() {
        if (!engine.LoadScene("1_Lobby")) return nullptr;
        Frame();
        return engine.FindObjectOfType<MainLobbyController>();
    }
    int OpenPopups() const {
        int count = 0;
        for (const auto& node : engine.roots())
            for (auto* popup : node->GetComponentsInChildren<PopupDialogController>())
                count += popup->node()->destroying() ? 0 : 1;
        return count;
    }
    PopupDialogController* LastPopup() const {
        PopupDialogController* last = nullptr;
        for (const auto& node : engine.roots())
            for (auto* popup : node->GetComponentsInChildren<PopupDialogController>())
                if (!popup->node()->destroying()) last = popup;
        return last;
    }
    // A node by its path from a root, shown or not.
    engine::Node* Find(const std::string& path) const {
        const auto slash = path.find('/');
        for (const auto& root : engine.roots())
            if (root->name() == path.substr(0, slash))
                return slash == std::string::npos ? root.get() : root->Find(path.substr(slash + 1));
        return nullptr;
    }
    bool Shown(const std::string& path) const {
        engine::Node* node = Find(path);
        return node != nullptr && node->activeInHierarchy();
    }

    // 2024-03-01 10:55:00 UTC.
    DateTime now = DateTime(std::chrono::duration_cast<DateTicks>(std::chrono::seconds(1709290500)));
};

}  // namespace rr::test
