#include "match/MatchComponents.h"

#include "audio/AudioComponents.h"
#include "boot/BootComponents.h"
#include "core/CoreComponents.h"
#include "core/GameManager.h"
#include "data/DataComponents.h"
#include "engine/EngineComponents.h"
#include "engine/TypeRegistry.h"
#include "lobby/LobbyComponents.h"
#include "match/DecreaseCountLabel.h"
#include "match/InGameManager.h"
#include "match/IncreaseCountLabel.h"
#include "match/MatchSeams.h"
#include "match/MultiTurnBaseTopInfoContaier.h"
#include "match/PlayerInfoContainer.h"
#include "match/ServiceLinks.h"
#include "match/ScoreGageContainer.h"
#include "match/SingleModeTopInfoContainer.h"
#include "match/StageControllerBase.h"
#include "match/StageInfoTopInfoContainer.h"
#include "match/TargetHPInTimeStageController.h"
#include "match/TargetPointInTimeStageController.h"
#include "online/Adapter.h"
#include "online/CloudSaveManager.h"
#include "online/OnlineComponents.h"
#include "online/SocialManager.h"
#include "platform/services/Advertising.h"
#include "profile/ProfileComponents.h"
#include "shooting/ShootingComponents.h"
#include "text/TextComponents.h"
#include "ui/UiComponents.h"

namespace rr {

void RegisterMatchComponents() {
    engine::RegisterComponent<StageControllerBase>("StageControllerBase");
    engine::RegisterComponent<TargetHPInTimeStageController>("TargetHPInTimeStageController");
    engine::RegisterComponent<TargetPointInTimeStageController>("TargetPointInTimeStageController");
    engine::RegisterComponent<ScoreGageContainer>("ScoreGageContainer");
    engine::RegisterComponent<StageInfoTopInfoContainer>("StageInfoTopInfoContainer");
    engine::RegisterComponent<SingleModeTopInfoContainer>("SingleModeTopInfoContainer");
    engine::RegisterComponent<PlayerInfoContainer>("PlayerInfoContainer");
    engine::RegisterComponent<MultiTurnBaseTopInfoContaier>("MultiTurnBaseTopInfoContaier");
    engine::RegisterComponent<IncreaseCountLabel>("IncreaseCountLabel");
    engine::RegisterComponent<DecreaseCountLabel>("DecreaseCountLabel");
    engine::RegisterComponent<InGameManager>("InGameManager");
    GameManager::Links().hideBannerAdvert = [] { platform::Advertising::Get().HideBanner(); };
}

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    ui::RegisterUiComponents();
    RegisterCoreComponents();
    RegisterTextComponents();
    RegisterAudioComponents();
    RegisterDataComponents();
    RegisterProfileComponents();
    RegisterLobbyComponents();
    RegisterShootingComponents();
    RegisterOnlineComponents();
    RegisterMatchComponents();
    RegisterBootComponents();
    InstallServiceLinks();
    InstallOnlineSeams();
}

void InstallOnlineSeams() {
    MatchSeams& seams = MatchSeams::Installed();
    seams.isSignedIn = [] { return Adapter::isSign(); };
    seams.cloudSave = [](engine::Node* listener, const std::string& function, bool isPurchase) {
        if (CloudSaveManager* cloud = CloudSaveManager::Instance())
            cloud->CloudSave(listener, function, isPurchase);
    };
    // Only a signed-in player has boards and achievements to report to.
    seams.updateLeaderBoard = [](GamePlayMode mode) {
        if (Adapter::isSign()) SocialManager::Instance()->UpdateLeaderBoard(mode);
    };
    seams.reevaluateAchievements = [] {
        if (Adapter::isSign()) SocialManager::Instance()->UpdateAchievementDatas();
    };
}

}  // namespace rr
