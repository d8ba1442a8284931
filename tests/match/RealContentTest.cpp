#include <gtest/gtest.h>

#include "audio/AudioComponents.h"
#include "audio/SoundManager.h"
#include "core/Common.h"
#include "core/CoreComponents.h"
#include "core/GameManager.h"
#include "data/DataComponents.h"
#include "data/GameDataBase.h"
#include "engine/Audio.h"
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

// The name of the track on the music channel while it plays; empty when no music plays.
std::string MusicPlaying() {
    SoundManager* sound = SoundManager::Instance();
    const auto& clip = sound->bgmAudioSource.clip();
    return sound->IsPlayBGM() && clip ? clip->name : std::string();
}

TEST_F(RealStage, LobbyPlaysItsMusicAndAStageTheBattleMusic) {
    Common::mainUserInfo->currentStageIndex = 1;
    ASSERT_TRUE(engine.LoadScene("1_Lobby"));
    platform.Frame();
    EXPECT_EQ(MusicPlaying(), "bgm_lobby");
    ASSERT_TRUE(Press(engine, "UI Root/Center/PlayStageButton"));
    ASSERT_TRUE(platform.RunUntil(
        [&] {
            InGameManager* match = Common::InGmaeManager.get();
            return match != nullptr && match->isGameStart;
        },
        60 * 20));
    EXPECT_EQ(MusicPlaying(), "bgm_battle");

    // A restart keeps the battle music going rather than starting it over.
    SoundManager* sound = SoundManager::Instance();
    const int voice = sound->bgmAudioSource.voice();
    auto& backend = static_cast<engine::RecordingAudioBackend&>(engine.audio());
    const int started = backend.CountEvents(engine::RecordingAudioBackend::Event::Kind::Play, "bgm_battle");
    Common::InGmaeManager->OnRestart();
    ASSERT_TRUE(platform.RunUntil([&] { return !Common::InGmaeManager->isGameStart; }, 60 * 5));
    ASSERT_TRUE(platform.RunUntil([&] { return Common::InGmaeManager->isGameStart; }, 60 * 20));
    EXPECT_EQ(MusicPlaying(), "bgm_battle");
    EXPECT_EQ(sound->bgmAudioSource.voice(), voice);
    EXPECT_EQ(backend.CountEvents(engine::RecordingAudioBackend::Event::Kind::Play, "bgm_battle"), started);
}

}  // namespace
}  // namespace rr::test
