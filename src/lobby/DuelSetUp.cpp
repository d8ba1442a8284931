/*
 * Fills the shared state that a duel reads once its map is up. MultiStageData and
 * OfflineBattleStageData build the stage record, PrepareComputerRival or PrepareOfflineBattle
 * writes the rival, the battle data and the play mode, and LoadDuelMap stores the stage and loads
 * its scene. The results live in Common, BattleInfo, MultiAIManager and GameManager, so preparing
 * has to come before loading.
 */
#include "lobby/DuelSetUp.h"

#include "core/BattleInfo.h"
#include "core/Common.h"
#include "core/GameManager.h"
#include "core/MultiAIManager.h"
#include "data/StageData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "profile/UserInfo.h"
#include "text/StringDatabase.h"

namespace rr::DuelSetUp {

std::shared_ptr<StageData> MultiStageData(GamePlayMode mode) {
    auto stage = std::make_shared<StageData>();
    if (mode == GamePlayMode::Multi_1) {
        stage->mapSceneName = "InDoorStadiumMap";
        stage->windMin = 1.0f;
        stage->windMax = 1.2f;
        stage->stagePrefName = "Stage_Multi_1";
    } else if (mode == GamePlayMode::Multi_2) {
        stage->mapSceneName = "OutDoorStadiumMap";
        stage->windMin = 1.5f;
        stage->windMax = 2.0f;
        stage->stagePrefName = "Stage_Multi_2";
    } else {
        // Any mode other than Multi_1 and Multi_2 ends up here, so Multi_3, Multi_4 and Multi_5
        // share one map, wind range and stage template.
        stage->mapSceneName = "SurvivalGameMap";
        stage->windMin = 2.0f;
        stage->windMax = 2.5f;
        stage->stagePrefName = "Stage_Multi_3";
    }
    stage->limitBullet = 9999;
    return stage;
}

std::shared_ptr<StageData> OfflineBattleStageData() {
    auto stage = std::make_shared<StageData>();
    stage->mapSceneName = "OutDoorStadiumMap";
    stage->stagePrefName = "Stage_Offline_Battle";
    stage->windMin = 1.5f;
    stage->windMax = 2.0f;
    stage->limitBullet = 9999;
    return stage;
}

void PrepareComputerRival(GamePlayMode mode) {
    MultiAIManager* ai = MultiAIManager::Instance();
    BattleInfo* battle = BattleInfo::Instance();
    // Leaves before anything is written, so without either manager the old rival and play mode
    // stay in place.
    if (ai == nullptr || battle == nullptr) return;
    auto rival = std::make_shared<UserInfo>();
    if (mode == GamePlayMode::Multi_1) {
        // In Multi_1 the rival keeps rifle 0 and draws its bullet from a narrower range than in
        // the other modes.
        rival->currentBulletIndex = engine::Random::Range(0, 3);
        rival->currentRiffleIndex = 0;
    } else {
        rival->currentBulletIndex = engine::Random::Range(0, 5);
        rival->currentRiffleIndex = engine::Random::Range(0, 5);
    }
    rival->currentArmIndex = 0;
    rival->countryCode = ai->GetAIPlaterCountryCode();
    Common::rivalUserInfo = rival;

    // The reset comes first so that it cannot undo the fields written below.
    battle->ResetBattleInfo();
    battle->isConnected = false;
    battle->isRivalLoadingComplete = true;
    battle->isMyTurn = true;
    battle->isFirstPlayer = true;  // the player always starts against the computer
    if (battle->playerID.empty()) battle->playerID = "PLAYER";
    // A name from the list is a string key; one a scene wrote out as plain text shows as it stands.
    battle->rivalPlayerID = StringDatabase::GetStringOrOrgString(ai->GetAIPlaterName());
    battle->rivalPlayerImage = MultiAIManager::GetAIPlaterIcon();
    // The profile and the battle data each hold the country code, so both get the same one.
    battle->rivalCountryCode = rival->countryCode;
    ai->mybeforScore = 0;
    ai->isMultiAIStart = true;
    GameManager::Instance()->gamePlayMode = mode;
}

void PrepareOfflineBattle() {
    GameManager* game = GameManager::Instance();
    // Prices and mode are set before the check for BattleInfo, so they change even when it is
    // absent.
    game->multiWinPrice = 0;
    game->multiStartNeedPrice = 0;
    game->gamePlayMode = GamePlayMode::OfflineBattle;
    if (MultiAIManager* ai = MultiAIManager::Instance()) ai->Reset();
    BattleInfo* battle = BattleInfo::Instance();
    if (battle == nullptr) return;
    battle->ResetBattleInfo();
    battle->isConnected = false;
    battle->isRivalLoadingComplete = true;
    battle->isMyTurn = true;
    battle->isFirstPlayer = true;
    // Unlike the duel against the computer, this replaces an ID that is already there.
    battle->playerID = "PLAYER1";
    battle->playerImage = "Graphics/Texture/man_icon_blue";
    battle->rivalPlayerID = "PLAYER2";
    battle->rivalPlayerImage = "Graphics/Texture/man_icon_red";
    battle->rivalCountryCode.clear();
    // Both sides share the one profile on this device.
    Common::rivalUserInfo = Common::mainUserInfo;
}

bool LoadDuelMap(engine::Engine& engine, const std::shared_ptr<StageData>& stage) {
    if (!stage) return false;
    // Stored before the scene is loaded so that the scene can find it while starting. It stays set
    // when loading fails.
    Common::nowStageData = stage;
    if (engine.LoadScene(stage->mapSceneName)) return true;
    engine::Log::Error("DuelSetUp: the map scene " + stage->mapSceneName + " cannot be loaded");
    return false;
}

}  // namespace rr::DuelSetUp
