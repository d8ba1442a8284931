#include "match/MatchComponents.h"

#include "core/GameManager.h"
#include "engine/TypeRegistry.h"
#include "match/DecreaseCountLabel.h"
#include "match/InGameManager.h"
#include "match/IncreaseCountLabel.h"
#include "match/InterimLobbyController.h"
#include "match/MultiTurnBaseTopInfoContaier.h"
#include "match/PlayerInfoContainer.h"
#include "match/ScoreGageContainer.h"
#include "match/SingleModeTopInfoContainer.h"
#include "match/StageControllerBase.h"
#include "match/StageInfoTopInfoContainer.h"
#include "match/TargetHPInTimeStageController.h"
#include "match/TargetPointInTimeStageController.h"
#include "platform/services/Advertising.h"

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
    engine::RegisterComponent<InterimLobbyController>("InterimLobbyController");
    GameManager::Links().hideBannerAdvert = [] { platform::Advertising::Get().HideBanner(); };
}

}  // namespace rr
