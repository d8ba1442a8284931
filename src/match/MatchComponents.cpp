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
#include "match/MultiResultController.h"
#include "match/MultiTurnBaseTopInfoContaier.h"
#include "match/PlayerInfoContainer.h"
#include "match/ScoreGageContainer.h"
#include "match/SingleModeTopInfoContainer.h"
#include "match/StageControllerBase.h"
#include "match/StageInfoTopInfoContainer.h"
#include "match/TargetHPInTimeStageController.h"
#include "match/TargetPointInTimeStageController.h"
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
    engine::RegisterComponent<MultiResultController>("MultiResultController");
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
    RegisterMatchComponents();
    RegisterBootComponents();
}

}  // namespace rr
