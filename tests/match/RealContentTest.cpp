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
#include "match/InterimLobbyController.h"
#include "match/MatchComponents.h"
#include "match/StageControllerBase.h"
#include "profile/Prefs.h"
#include "profile/ProfileComponents.h"
#include "profile/UserInfo.h"
#include "shooting/ShootingComponents.h"
#include "shooting/ShootingRules.h"
#include "support/EngineTest.h"
#include "text/TextComponents.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/UiComponents.h"

namespace rr::test {
namespace {

// Plays stages of the shipped data on their shipped map scenes.
class RealStage : public EngineTest {
  protected:
    RealStage() {
        engine::Paths::SetAssetsDir({});
        RegisterGameComponents();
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

// Presses a button of the scene by its path, as a tap on it would; false when it is not there to press.
bool Press(engine::Engine& engine, const std::string& path) {
    engine::Node* node = engine.FindNode(path);
    auto* button = node != nullptr ? node->GetComponent<ui::Button>() : nullptr;
    if (button == nullptr || !button->IsTouchable()) return false;
    button->NotifyClick();
    return true;
}

TEST_F(RealStage, ClearPanelLeadsToTheNextStageAndTheLobbyOffersTheFrontier) {
    ASSERT_TRUE(Load(1));
    Common::mainUserInfo->currentMedalTypes.assign(GameDataBase::GetInstance()->stageDatase.size(),
                                                   MedalType::Size);
    AimBot bot(platform);
    ASSERT_TRUE(bot.PlayToEnd(60 * 120));
    const std::string panel = "UI Root/Center/StageSuccessResultGroup";
    ASSERT_TRUE(platform.RunUntil([&] { return engine.FindNode(panel + "/Buttons") != nullptr; }, 60 * 20));
    EXPECT_EQ(Common::mainUserInfo->currentStageIndex, 2);
    EXPECT_EQ(Common::mainUserInfo->currentMedalTypes[1], MedalType::GoldMedal);
    EXPECT_GT(Common::mainUserInfo->gold, 0);

    ASSERT_TRUE(Press(engine, panel + "/Buttons/NextStageButton"));
    ASSERT_TRUE(platform.RunUntil(
        [&] {
            InGameManager* match = Common::InGmaeManager.get();
            return match != nullptr && match->isGameStart && Common::nowStageData->index == 2;
        },
        60 * 20));

    InGameManager* match = Common::InGmaeManager.get();
    match->OnExitButton();
    platform.Frame();
    match->OnExitButtonConfirm();
    ASSERT_TRUE(platform.RunUntil([&] { return engine.activeSceneName() == "1_Lobby"; }, 60 * 10));
    auto* lobby = engine.FindObjectOfType<InterimLobbyController>();
    ASSERT_NE(lobby, nullptr);
    platform.Frame();
    EXPECT_NE(lobby->playButtonLabel->GetText().find('3'), std::string::npos) << "the frontier is stage 3";
    ASSERT_TRUE(Press(engine, "UI Root/Center/PlayStageButton"));
    ASSERT_TRUE(platform.RunUntil([&] { return Common::InGmaeManager.get() != nullptr; }, 60 * 5));
    EXPECT_EQ(Common::nowStageData->index, 2);
    EXPECT_EQ(engine.activeSceneName(), Common::nowStageData->mapSceneName);
    EXPECT_EQ(GameManager::Instance()->gamePlayMode, GamePlayMode::Single_Stage);
}

// The profile as a new run of the game would read it from the store.
std::shared_ptr<UserInfo> ReadSavedProfile() {
    Common::mainUserInfo = std::make_shared<UserInfo>();
    Common::mainUserInfo->LoadData();
    return Common::mainUserInfo;
}

TEST_F(RealStage, ReplayingAnEarlierStageKeepsTheSavedFrontier) {
    // Stages 1 to 5 cleared and saved.
    Common::mainUserInfo->currentStageIndex = 5;
    Common::mainUserInfo->currentMedalTypes.assign(GameDataBase::GetInstance()->stageDatase.size(),
                                                   MedalType::Size);
    Common::mainUserInfo->SaveData();
    ReadSavedProfile();
    ASSERT_EQ(Common::mainUserInfo->currentStageIndex, 5);

    ASSERT_TRUE(InterimLobbyController::PlayStage(engine, GameDataBase::GetInstance()->stageDatase.at(1)));
    EXPECT_EQ(Common::mainUserInfo->currentStageIndex, 5) << "starting stage 2 lowered the frontier";
    AimBot bot(platform);
    ASSERT_TRUE(bot.PlayToEnd(60 * 120));
    ASSERT_EQ(Common::InGmaeManager->stageController->stageEndState, StageEndState::Success);
    EXPECT_EQ(Common::mainUserInfo->currentStageIndex, 5);
    EXPECT_EQ(ReadSavedProfile()->currentStageIndex, 5) << "the saved frontier dropped";
}

TEST_F(RealStage, PlainLaunchOffersThePlayersOwnFrontier) {
    Common::mainUserInfo->currentStageIndex = 7;
    Common::mainUserInfo->SaveData();
    Common::mainUserInfo.reset();  // a new run: nothing in memory yet

    ASSERT_TRUE(engine.LoadScene("1_Lobby"));
    platform.Frame();
    ASSERT_NE(Common::mainUserInfo, nullptr) << "the lobby reads the saved profile";
    EXPECT_EQ(Common::mainUserInfo->currentStageIndex, 7);
    ASSERT_TRUE(Press(engine, "UI Root/Center/PlayStageButton"));
    ASSERT_TRUE(platform.RunUntil([&] { return Common::InGmaeManager.get() != nullptr; }, 60 * 5));
    EXPECT_EQ(Common::nowStageData->index, 7);
    EXPECT_EQ(ReadSavedProfile()->currentStageIndex, 7);
}

struct TutorialCase {
    const char* name;
    int frontier;
    int stageIndex;
    bool tutorial;
};

class StartedStage : public RealStage, public ::testing::WithParamInterface<TutorialCase> {};

// Only a new player's stage 1 teaches; a stage started out of order plays as an ordinary stage.
TEST_P(StartedStage, TutorialOnlyOnANewPlayersFirstStage) {
    const TutorialCase c = GetParam();
    Common::mainUserInfo->currentStageIndex = c.frontier;
    ASSERT_TRUE(
        InterimLobbyController::PlayStage(engine, GameDataBase::GetInstance()->stageDatase.at(c.stageIndex)));
    ASSERT_TRUE(platform.RunUntil(
        [&] {
            InGameManager* match = Common::InGmaeManager.get();
            return match != nullptr && match->isGameStart;
        },
        60 * 10));
    InGameManager* match = Common::InGmaeManager.get();
    EXPECT_EQ(ShootingRules::IsTutorial(), c.tutorial);
    EXPECT_EQ(ShootingRules::HasScopeTimeLimit(), !c.tutorial);
    EXPECT_EQ(match->tutorial_1_EquipRifle_Desc->activeSelf(), c.tutorial);
    EXPECT_EQ(match->exitButton->activeSelf(), !c.tutorial);
    EXPECT_EQ(Common::mainUserInfo->currentStageIndex, c.frontier);
}

INSTANTIATE_TEST_SUITE_P(Starts, StartedStage,
                         ::testing::Values(TutorialCase{"NewPlayerStageOne", 0, 0, true},
                                           TutorialCase{"NewPlayerStageFour", 0, 3, false},
                                           TutorialCase{"ReturningPlayerStageOne", 5, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr::test
