/*
 * Sets up a playable match for the tests in code and offers helpers to step it and look inside it.
 * The constructor fills the process-wide state: data tables, preferences, the advert service, the
 * user and a first stage record. A test may then change `user`, `stage` or the seams before
 * BuildScene wires the nodes and steps one frame, which starts the attempt; RunUntilAiming carries
 * it on to the point where the shooter has control. The scene pointers are null until BuildScene,
 * and the nodes and components behind them belong to the engine. The destructor drops the shared
 * handles and restores the asset folder.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/SoundManager.h"
#include "core/Common.h"
#include "core/GameManager.h"
#include "data/GameDataBase.h"
#include "engine/Audio.h"
#include "engine/EngineComponents.h"
#include "engine/Paths.h"
#include "engine/Rendering.h"
#include "engine/Tween.h"
#include "lobby/LobbyComponents.h"
#include "lobby/PopupDialogController.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/MatchComponents.h"
#include "match/MatchSeams.h"
#include "match/ScoreGageContainer.h"
#include "match/StageControllerBase.h"
#include "match/StageInfoTopInfoContainer.h"
#include "platform/services/LocalAdvertising.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "shooting/FollowCamera.h"
#include "shooting/GunBaseController.h"
#include "shooting/PlayerManager.h"
#include "shooting/ShootingComponents.h"
#include "support/EngineTest.h"
#include "ui/Button.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/Slider.h"
#include "ui/Sprite.h"
#include "ui/UiComponents.h"
#include "ui/UiRoot.h"

namespace rr::test {

// A small map scene built in code around the real match controller: one shooter with its rifle and
// cameras, the match UI the controller drives, and a stage template from the fixture folder (two round
// boards at 10 and 15 m, distance signs and an end wall). Data tables hold one rifle, bullet and gear.
class MatchTest : public EngineTest {
  protected:
    // The old folder is saved in the initialiser list, before the body points the assets at the
    // fixtures; the destructor puts it back.
    MatchTest() : previousAssets_(engine::Paths::AssetsDir()) {
        engine::Paths::SetAssetsDir(std::filesystem::path(RR_TESTS_DIR) / "match" / "fixtures");
        engine::RegisterEngineComponents();
        ui::RegisterUiComponents();
        RegisterShootingComponents();
        RegisterMatchComponents();
        RegisterLobbyComponents();
        // A fixed seed makes the engine's random draws repeat from run to run.
        engine.random().Seed(7);
        GameDataBase* data = GameDataBase::GetInstance();
        auto rifle = std::make_shared<RifleData>();
        // The prefab names become resource paths: "rifle_0" is loaded as "Prefabs/Rifle/rifle_0"
        // and "bullet_0" as "Prefabs/Bullet/bullet_0". Tests that check unloading spell out these
        // paths, so a rename here must reach them too.
        rifle->prefName = "rifle_0";
        rifle->shotSoundName = "std_rifle_shot_0";
        rifle->durability = -1;
        data->rifleDatase[0] = rifle;
        auto bullet = std::make_shared<BulletData>();
        bullet->prefName = "bullet_0";
        data->bulletDatase[0] = bullet;
        auto arm = std::make_shared<ArmData>();
        arm->prefName = "gear_0";
        data->armDatase[0] = arm;
        // Level 2 at 40 experience, 3 at 90, 4 at 150; adverts every fifth attempt; a 300 gold video.
        const int levelExp[] = {0, 40, 90, 150};
        // Levels count from 1 but the array from 0, hence the shift: level 3 reads levelExp[2],
        // which is 90.
        for (int level = 1; level <= 4; ++level) {
            auto row = std::make_shared<LevelData>();
            row->level = level;
            row->exp = levelExp[level - 1];
            data->levelDatase[level] = row;
        }
        data->interstitialAdGameCount = 5;
        data->rewardVideoPrice = 300;
        // Clears the review flag, so a test that wants the review to count as shown must say so
        // itself.
        Prefs::SetInt(PrefsKeys::ReviewPopupShowCount, 0);
        auto service = std::make_unique<platform::LocalAdvertising>();
        // The plain pointer has to be taken before the service is moved into Install, which leaves
        // the unique_ptr empty. It does not own the service and is good only while that service
        // stays installed.
        ads = service.get();
        // Short adverts let the waits, which are limited in frames, outlast them.
        ads->interstitialSeconds = 0.5f;
        ads->rewardSeconds = 0.5f;
        platform::Advertising::Install(std::move(service));
        user = std::make_shared<UserInfo>();
        user->currentStageIndex = 5;  // past the tutorial
        user->noWindItemCount = 2;
        user->zoomItemCount = 2;
        // Common and the fixture share one object, so later changes through `user` are seen by the
        // match, and item counts the match spends can be read back from it.
        Common::mainUserInfo = user;
        GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Stage;
        // This only creates and registers the record. It becomes the current stage in BuildScene,
        // which leaves a test room to change limits, wind or score marks first.
        stage = MakeStage(1, "MatchStage");
    }

    ~MatchTest() override {
        // A derived destructor's body runs before the base class is torn down, so these handles
        // are dropped while EngineTest is still whole.
        Common::mainUserInfo.reset();
        Common::nowStageData.reset();
        Common::InGmaeManager.reset();
        engine::Paths::SetAssetsDir(previousAssets_);
    }

    // Registers a stage with usable defaults. The table and the caller share the record, so fields
    // changed through the returned pointer reach the match as well. An index already in use is
    // overwritten.
    std::shared_ptr<StageData> MakeStage(int index, const std::string& prefab) {
        auto record = std::make_shared<StageData>();
        record->index = index;
        record->stagePrefName = prefab;
        // Tests count on three bullets: a full magazine reads 3, and 2 after the first shot.
        record->limitBullet = 3;
        // The three marks rise in steps of ten. A score of 30 reaches all of them, 25 the first
        // two and 5 none.
        record->score0 = 10;
        record->score1 = 20;
        record->score2 = 30;
        // Equal ends leave a single distance, 10, which is where the nearer board of the template
        // stands.
        record->distStart = 10;
        record->distEnd = 10;
        GameDataBase::GetInstance()->stageDatase[index] = record;
        return record;
    }

    engine::Node* Child(engine::Node* parent, const std::string& name) {
        return engine.CreateNode(name, parent);
    }
    // Hands back the component, not its node. Where the node itself is needed as a parent or for a
    // field, Child is used instead.
    template <class T>
    T* Widget(engine::Node* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<T>();
    }

    // Builds the scene and runs its first frame (set-up and the start of the attempt).
    void BuildScene() {
        // Copies the pointer `stage` holds now. Giving `stage` another record afterwards would not
        // change the current stage, though edits to the same record still show.
        Common::nowStageData = stage;
        engine::Node* player = engine.CreateNode("Player");
        player->SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
        engine::Node* cameraNode = Child(player, "PlayerCamera");
        auto* camera = cameraNode->AddComponent<engine::Camera>();
        engine::Node* wait = Child(player, "WaitPosition");
        wait->SetLocalPosition(glm::vec3(0.2f, -0.3f, 0.3f));
        engine::Node* equip = Child(player, "EquipPosition");
        equip->SetLocalPosition(glm::vec3(0.0f, -0.05f, 0.3f));
        engine::Node* zoom = Child(player, "ZoomPoint");
        engine::Node* shoot = Child(player, "ShootPosition");
        shoot->SetLocalPosition(glm::vec3(0.0f, 0.0f, 0.5f));
        engine::Node* rifleNode = Child(wait, "Rifle");
        // Both mounting points are children of the rifle node, so whatever is attached to them
        // moves along with the rifle.
        engine::Node* riflePoint = Child(rifleNode, "RiflePoint");
        engine::Node* armPoint = Child(rifleNode, "ArmPoint");
        // The opening camera move needs two distinct poses: this one is at (0, 3, -3), and the
        // ready pose is at the player's own point, (0, 1, 0).
        engine::Node* startCamera = engine.CreateNode("StartCameraPose");
        startCamera->SetPosition(glm::vec3(0.0f, 3.0f, -3.0f));
        engine::Node* readyCamera = engine.CreateNode("ReadyCameraPose");
        readyCamera->SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
        readyCamera->SetParent(player, true);
        engine::Node* followNode = engine.CreateNode("BulletFollowCamera");
        followNode->AddComponent<engine::Camera>();
        auto* follow = followNode->AddComponent<FollowCamera>();
        follow->startBulletPostion = glm::vec3(0.0f, 0.3f, -1.0f);
        follow->lastBulletStartPositon = glm::vec3(0.5f, 0.3f, -1.0f);
        // Switched off at the start, which leaves PlayerCamera as the only active camera.
        followNode->SetActive(false);

        shooter = player->AddComponent<PlayerManager>();
        auto* gun = rifleNode->AddComponent<GunBaseController>();
        // Gun and shooter refer to each other, and the gun takes the shooter in two fields. All
        // these links must be in place before the first frame.
        gun->player = shooter;
        gun->playerManager = shooter;
        gun->playerCamera = camera;
        gun->riflePoint = riflePoint;
        gun->armPoint = armPoint;
        shooter->equipGunController = gun;
        shooter->playerCamera = camera;
        shooter->waitPosition = wait;
        shooter->equipPosition = equip;
        shooter->zoomPoint = zoom;
        shooter->shootPosition = shoot;
        shooter->startPlayerCameraPosition = startCamera;
        shooter->startPlayerReadyPosition = readyCamera;
        shooter->bulletFollowCamera = follow;

        engine::Node* uiNode = engine.CreateNode("UI Root");
        uiNode->AddComponent<ui::UiRoot>();
        engine::Node* popups = Child(uiNode, "PopupCenter");
        Common::AttachTargetObject = engine.CreateNode("AttachTarget");
        engine::Node* managerNode = engine.CreateNode("InGameManager");
        // The controller is added with its references still empty. Everything it uses has to be
        // assigned between here and the closing Frame(), which runs its set-up.
        match = managerNode->AddComponent<InGameManager>();
        match->mainPlayer = shooter;
        match->uiPopupCenterPanel = popups;
        match->magzineInfoUI = Child(uiNode, "Magazine");
        // This label has no field of its own and is reached with Find("nowBullet"), so the child's
        // name is part of the contract and must keep its exact spelling.
        Widget<ui::Label>(match->magzineInfoUI.get(), "nowBullet");
        match->contButton = Widget<ui::Button>(uiNode, "ContButton");
        match->fireButton = Widget<ui::Button>(uiNode, "FireButton");
        match->zoomButton = Widget<ui::Button>(uiNode, "ZoomButton");
        match->inGameTimmerObject = Child(uiNode, "Timer");
        match->remainTimeLabel = Widget<ui::Label>(match->inGameTimmerObject.get(), "RemainTime");
        match->startGroup = Child(uiNode, "StartGroup");
        Widget<ui::Label>(match->startGroup.get(), "StageNumber");
        // Has to come after the controller is added, since it stores the panels in `match`.
        BuildResultPanels(uiNode);
        // The listener sits on its own node below the camera, so sound can be switched off for an
        // advert without touching the camera.
        engine::Node* listener = Child(cameraNode, "AudioListener");
        listener->AddComponent<engine::AudioListener>();
        shooter->audioListener = listener;
        match->exitButton = Child(uiNode, "ExitButton");
        match->remainScopeTimeGameZoomUI = Widget<ui::Sprite>(uiNode, "ZoomGauge");
        match->warringAlertUI = Widget<ui::Sprite>(uiNode, "WarningFrame");
        match->windContainer = Child(uiNode, "Wind");
        Child(match->windContainer.get(), "WindDirArrow");
        Widget<ui::Label>(match->windContainer.get(), "WindPowerLabel");
        match->comboGroups = Child(uiNode, "Combo");
        Widget<ui::Label>(match->comboGroups.get(), "ComboLabel");
        match->changeWeaponButton = Child(uiNode, "ChangeWeapon");
        match->disableWindUseItemButton = MakeItemButton(uiNode, "NoWindItem");
        match->zoomUseItemButton = MakeItemButton(uiNode, "ZoomItem");
        match->bulletRemainCountGroup = Child(uiNode, "BulletRemainCount");
        engine::Node* top = Child(uiNode, "StageInfoTop");
        auto* stageTop = top->AddComponent<StageInfoTopInfoContainer>();
        stageTop->missionLabel = Widget<ui::Label>(top, "Mission");
        stageTop->remainBulletLabel = Widget<ui::Label>(top, "RemainBullet");
        engine::Node* gaugeNode = Child(top, "ScoreGage");
        gauge = gaugeNode->AddComponent<ScoreGageContainer>();
        gauge->scoreLabel = Widget<ui::Label>(gaugeNode, "ScoreLabel");
        engine::Node* bar = Child(gaugeNode, "Progress");
        bar->AddComponent<ui::Widget>()->width = 300.0f;
        gauge->scoreProgress = bar->AddComponent<ui::ProgressBar>();
        gauge->oneStar = MakeStar(gaugeNode, "OneStar");
        gauge->twoStar = MakeStar(gaugeNode, "TwoStar");
        gauge->threeStar = MakeStar(gaugeNode, "ThreeStar");
        stageTop->scoreGageContainer = gauge;
        match->stageInfoTop = stageTop;
        envParticles =
            Child(engine.CreateNode("Environment"), "EnvParticle")->AddComponent<engine::ParticleSystem>();
        // Comes last on purpose: nodes and references added after this frame would be too late for
        // the start of the attempt.
        Frame();
    }

    // The three result panels and the level-up banner with the children the results write.
    void BuildResultPanels(engine::Node* uiNode) {
        engine::Node* success = Child(uiNode, "StageSuccess");
        // The result panels start switched off. Shown looks at the whole chain of parents, so
        // "Buttons" counts as hidden until its panel is on, although it is not switched off
        // itself.
        success->SetActive(false);
        Widget<ui::Label>(success, "ScoreLabel");
        engine::Node* medal = Child(success, "MedalSprite");
        medal->AddComponent<ui::Sprite>();
        Child(medal, "WinRay")->AddComponent<ui::Sprite>();
        Widget<ui::Label>(success, "PrizeLabel");
        engine::Node* info = Child(success, "UserInfoGroup");
        Widget<ui::Label>(info, "Value");
        engine::Node* bar = Child(info, "Progress Bar");
        bar->AddComponent<ui::Slider>();
        Widget<ui::Label>(bar, "ProgressLabel");
        engine::Node* buttons = Child(success, "Buttons");
        buttons->AddComponent<ui::Grid>();
        Widget<ui::Button>(buttons, "HomeButton");
        Widget<ui::Button>(buttons, "RestartButton");
        Widget<ui::Button>(buttons, "NextStageButton");
        match->UnlockNewItem = Child(success, "UnlockNewItem");
        // Switched off separately, so it stays hidden when the success panel comes on and needs
        // its own activation.
        match->UnlockNewItem->SetActive(false);
        match->stageClearBonusCoinRewardButton = Child(success, "StageClearBonusCoinRewardButton");
        match->stageClearBonusCoinReward =
            Widget<ui::Label>(match->stageClearBonusCoinRewardButton.get(), "RewardLabel");
        match->stageSuccessResultGroup = success;

        engine::Node* fail = Child(uiNode, "StageFail");
        fail->SetActive(false);
        // The inner call runs first, so the nesting reads from the inside out; the label below
        // ends up at "ContinueButtonGroups/ContinueButtonUseCash/CashLabel" within the panel.
        engine::Node* cashButton = Child(Child(fail, "ContinueButtonGroups"), "ContinueButtonUseCash");
        Widget<ui::Label>(cashButton, "CashLabel");
        Widget<ui::Label>(Child(fail, "BulletGroups"), "ContinueAddBulletLabel");
        Widget<ui::Label>(fail, "ContinueDescLabel");
        Child(fail, "Buttons");
        match->stageFailResultGroup = fail;

        engine::Node* rush = Child(uiNode, "RushResult");
        rush->SetActive(false);
        Widget<ui::Label>(rush, "ScoreLabel");
        Widget<ui::Label>(rush, "BestScore");
        Child(rush, "NewRecordMark");
        Widget<ui::Label>(rush, "PrizeLabel");
        Child(rush, "Buttons");
        match->rushResultGroup = rush;

        match->levelupGroup = Child(uiNode, "LevelupGroup");
        Widget<ui::Label>(Child(match->levelupGroup.get(), "Level"), "LevelLabel");
        // Unlike the result panels, this one is not switched off here, so a test that finds it off
        // has seen the match do it.
        match->loadingTopPanel = Child(uiNode, "LoadingTopPanel");
    }

    // Ends the running attempt at once with this score and outcome, as the stage rules would.
    void EndAttemptWith(int score, StageEndState outcome) {
        // Score and outcome are written before the state changes, because the end of the attempt
        // works from them. An attempt must be running, as stageController is used unchecked. No
        // frame is stepped here: results that take time to appear, such as the clear buttons, have
        // to be waited for.
        match->stageController->currentScore = score;
        match->stageController->stageEndState = outcome;
        match->SetGameState(InGameFlowState::End);
    }

    engine::Node* Panel(engine::Node* panel, const char* path) { return panel->Find(path); }
    // A missing node or label yields a text such as "<no label ScoreLabel>" in place of a null
    // access, so a failed comparison names the path. The panel itself must not be null.
    std::string TextOf(engine::Node* panel, const char* path) {
        engine::Node* node = panel->Find(path);
        auto* label = node != nullptr ? node->GetComponent<ui::Label>() : nullptr;
        return label != nullptr ? label->GetText() : "<no label " + std::string(path) + ">";
    }
    // A path that does not exist counts as not shown, so a misspelt one would satisfy an
    // EXPECT_FALSE.
    bool Shown(engine::Node* panel, const char* path) {
        engine::Node* node = panel->Find(path);
        return node != nullptr && node->activeInHierarchy();
    }
    // Steps until the clear result has shown its buttons.
    bool RunUntilClearButtons(int maxFrames = 60 * 20) {
        return platform.RunUntil([&] { return Shown(match->stageSuccessResultGroup.get(), "Buttons"); },
                                 maxFrames);
    }
    // The open message box whose confirm button calls `confirm`, or null.
    PopupDialogController* Dialog(const std::string& confirm) {
        // Searches below all roots and returns the first match. An answered dialog keeps existing
        // until the end of the frame, so nodes being destroyed are skipped; otherwise it would
        // still be found right after its answer.
        for (const auto& root : engine.roots()) {
            for (auto* popup : root->GetComponentsInChildren<PopupDialogController>()) {
                if (!popup->node()->destroying() && popup->confirmEventFuncName == confirm) return popup;
            }
        }
        return nullptr;
    }
    int OpenDialogs() {
        // Counts open boxes whatever their confirm call is. That reveals a duplicate, which Dialog
        // would hide by stopping at the first match.
        int count = 0;
        for (const auto& root : engine.roots())
            for (auto* popup : root->GetComponentsInChildren<PopupDialogController>())
                if (!popup->node()->destroying()) ++count;
        return count;
    }

    engine::Node* MakeItemButton(engine::Node* parent, const std::string& name) {
        engine::Node* button = Child(parent, name);
        button->AddComponent<ui::Button>();
        engine::Node* value = Child(button, "Value");
        value->AddComponent<ui::Label>();
        // BG hangs below Value, not beside it, so its path from the button is "Value/BG".
        Widget<ui::Label>(value, "BG");
        return button;
    }

    engine::Node* MakeStar(engine::Node* parent, const std::string& name) {
        engine::Node* group = Child(parent, name);
        engine::Node* star = Child(group, "Star");
        star->AddComponent<ui::Sprite>();
        // The tween is created disabled, so it does not play until something enables it. The
        // caller gets the group node, with the star one level below.
        star->AddComponent<engine::TweenScale>()->SetEnabled(false);  // the star's light-up
        return group;
    }

    engine::RecordingAudioBackend& audio() {
        // The cast is unchecked and relies on the engine running with the recording backend.
        return static_cast<engine::RecordingAudioBackend&>(engine.audio());
    }
    int Played(const std::string& clip) {
        // Sounds are recorded as one of two kinds and both count: one Play and two OneShot events
        // of a clip give 3.
        return audio().CountEvents(engine::RecordingAudioBackend::Event::Kind::Play, clip) +
               audio().CountEvents(engine::RecordingAudioBackend::Event::Kind::OneShot, clip);
    }

    // Steps until the shooter may aim (the opening camera move and banner are over).
    void RunUntilAiming() {
        // Both flags are needed, as the match has to have started and the shooter to be in
        // control. ASSERT_TRUE can only be used in a function returning void, so failure is
        // recorded here and not returned; it ends this helper, not the calling test.
        ASSERT_TRUE(
            platform.RunUntil([&] { return match->isGameStart && shooter->isPlayerControl; }, 60 * 10))
            << "aiming never opened";
    }
    // Returns false if the state is not reached within maxFrames, 1800 by default, and leaves it
    // to the caller to assert.
    bool RunUntilState(InGameFlowState state, int maxFrames = 60 * 30) {
        return platform.RunUntil([&] { return match->gameFlowState == state; }, maxFrames);
    }

    platform::LocalAdvertising* ads = nullptr;
    std::shared_ptr<UserInfo> user;
    std::shared_ptr<StageData> stage;
    PlayerManager* shooter = nullptr;
    InGameManager* match = nullptr;
    ScoreGageContainer* gauge = nullptr;
    engine::ParticleSystem* envParticles = nullptr;

  private:
    std::filesystem::path previousAssets_;
};

}  // namespace rr::test
