#include <gtest/gtest.h>

#include "audio/AudioComponents.h"
#include "core/Common.h"
#include "core/CoreComponents.h"
#include "core/GameManager.h"
#include "data/DataComponents.h"
#include "data/GameDataBase.h"
#include "engine/EngineComponents.h"
#include "engine/Paths.h"
#include "lobby/LobbyComponents.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/MatchComponents.h"
#include "match/StageControllerBase.h"
#include "profile/Prefs.h"
#include "profile/ProfileComponents.h"
#include "profile/UserInfo.h"
#include "shooting/ShootingComponents.h"
#include "support/EngineTest.h"
#include "text/TextComponents.h"
#include "ui/UiComponents.h"

namespace rr::test {
namespace {

// Plays stages of the shipped data on their shipped map scenes.
class RealStage : public EngineTest {
  protected:
    RealStage() {
        engine::Paths::SetAssetsDir({});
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
        Prefs::Initialize();
        GameDataBase::GetInstance()->LoadData();
        Common::mainUserInfo = std::make_shared<UserInfo>();
    }
    ~RealStage() override {
        Common::mainUserInfo.reset();
        Common::nowStageData.reset();
        Common::InGmaeManager.reset();
    }

    bool Load(int index) {
        auto& stages = GameDataBase::GetInstance()->stageDatase;
        auto found = stages.find(index);
        if (found == stages.end()) return false;
        Common::mainUserInfo->currentStageIndex = index;
        GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Stage;
        Common::nowStageData = found->second;
        return engine.LoadScene(found->second->mapSceneName);
    }
};

TEST_F(RealStage, BotReachesGoldOnTheSecondStage) {
    ASSERT_TRUE(Load(1));
    AimBot bot(platform);
    ASSERT_TRUE(bot.PlayToEnd(60 * 120));
    InGameManager* match = Common::InGmaeManager.get();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->stageController->stageEndState, StageEndState::Success);
    EXPECT_GE(match->stageController->currentScore, Common::nowStageData->score2);
    EXPECT_FALSE(bot.shots().empty());
}

TEST_F(RealStage, ShotsThatMissTheBoardsFailTheStage) {
    ASSERT_TRUE(Load(1));
    AimBot bot(platform);
    bot.aimError = 3.0f;  // far off every ring
    ASSERT_TRUE(bot.PlayToEnd(60 * 120));
    InGameManager* match = Common::InGmaeManager.get();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->stageController->stageEndState, StageEndState::Fail);
    EXPECT_LT(match->stageController->currentScore, Common::nowStageData->score0);
}

}  // namespace
}  // namespace rr::test
