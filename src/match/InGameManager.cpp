/*
 * Holds one match together: it builds the stage and the shooters, moves the match through its flow
 * states, and is the address that buttons, dialogs, the shooter and the bullet call. Awake
 * registers it and picks the mode's rules, Start runs the set-up and then enters Initilaize, which
 * leads to Start; WaitState readies a shot, FlyBulletState and ReachedBulletState see it through,
 * and EndState shows the result. States without a case here, and what follows a shot, belong to
 * rules_. Display, shot outcome, wind and items, results and exits live in five parts that share
 * this object's fields, so many methods just forward to them. The duel methods reach the rival
 * through turnRules(), which is null in modes that are not turn based.
 */
#include "match/InGameManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/SoundManager.h"
#include "core/BattleInfo.h"
#include "core/Common.h"
#include "core/Format.h"
#include "core/GameManager.h"
#include "core/MultiAIManager.h"
#include "data/ArmData.h"
#include "data/BulletData.h"
#include "data/GameDataBase.h"
#include "data/RifleData.h"
#include "data/SingleModeData.h"
#include "data/StageData.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "lobby/MoveOpenMenuManager.h"
#include "lobby/PopupDialogController.h"
#include "match/DuelRival.h"
#include "match/MatchDisplay.h"
#include "match/MatchExits.h"
#include "match/MatchFlowHelpers.h"
#include "match/MatchModeRules.h"
#include "match/MatchSeams.h"
#include "match/MatchUi.h"
#include "match/MultiResultController.h"
#include "match/MultiTurnBaseTopInfoContaier.h"
#include "match/PlayerInfoContainer.h"
#include "match/ShotOutcome.h"
#include "match/SingleModeTopInfoContainer.h"
#include "match/StageControllerBase.h"
#include "match/StageInfoTopInfoContainer.h"
#include "match/StageResults.h"
#include "match/StageRewardRules.h"
#include "match/TurnBasedRules.h"
#include "match/WindAndItems.h"
#include "platform/services/Advertising.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "shooting/BulletController.h"
#include "shooting/GunBaseController.h"
#include "shooting/PlayerManager.h"
#include "shooting/ShootingRules.h"
#include "text/StringDatabase.h"
#include "ui/Anchor.h"
#include "ui/Button.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/Slider.h"
#include "ui/Sprite.h"
#include "ui/UiRoot.h"

namespace rr {

using engine::Node;
using match_ui::SetActive;

using namespace match_flow;

// Ties each field to the text name it is known by outside the code. The odd spellings are part of
// those names, so a member can be renamed freely but its string cannot be changed alone.
void InGameManager::Reflect(engine::TypeBuilder<InGameManager>& t) {
    t.Field("uiRoot", &InGameManager::uiRoot)
        .Field("magzineInfoUI", &InGameManager::magzineInfoUI)
        .Field("contButton", &InGameManager::contButton)
        .Field("zoomButton", &InGameManager::zoomButton)
        .Field("fireButton", &InGameManager::fireButton)
        .Field("inGameTimmerObject", &InGameManager::inGameTimmerObject)
        .Field("remainTimeLabel", &InGameManager::remainTimeLabel)
        .Field("startGroup", &InGameManager::startGroup)
        .Field("stageSuccessResultGroup", &InGameManager::stageSuccessResultGroup)
        .Field("stageFailResultGroup", &InGameManager::stageFailResultGroup)
        .Field("rushResultGroup", &InGameManager::rushResultGroup)
        .Field("levelupGroup", &InGameManager::levelupGroup)
        .Field("exitButton", &InGameManager::exitButton)
        .Field("loadingTopPanel", &InGameManager::loadingTopPanel)
        .Field("remainScopeTimeGameZoomUI", &InGameManager::remainScopeTimeGameZoomUI)
        .Field("warringAlertUI", &InGameManager::warringAlertUI)
        .Field("windContainer", &InGameManager::windContainer)
        .Field("comboGroups", &InGameManager::comboGroups)
        .Field("loadingPanel", &InGameManager::loadingPanel)
        .Field("playerTurnGroup", &InGameManager::playerTurnGroup)
        .Field("isRivalDisConnected", &InGameManager::isRivalDisConnected)
        .Field("setWinnerGroup", &InGameManager::setWinnerGroup)
        .Field("player_WinEffectObject", &InGameManager::player_WinEffectObject)
        .Field("confettiEffect", &InGameManager::confettiEffect)
        .Field("multiTurnTimeOut", &InGameManager::multiTurnTimeOut)
        .Field("multiResultContainer", &InGameManager::multiResultContainer)
        .Field("isUsedContinue", &InGameManager::isUsedContinue)
        .Field("readyLabel", &InGameManager::readyLabel)
        .Field("goLabel", &InGameManager::goLabel)
        .Field("beforeStagePrefName", &InGameManager::beforeStagePrefName)
        .Field("stageInfoTop", &InGameManager::stageInfoTop)
        .Field("singleModeInfoTop", &InGameManager::singleModeInfoTop)
        .Field("multiTunbaseInfoTop", &InGameManager::multiTunbaseInfoTop)
        .Field("stageController", &InGameManager::stageController)
        .Field("uiPopupCenterPanel", &InGameManager::uiPopupCenterPanel)
        .Field("leftButtonsGrid", &InGameManager::leftButtonsGrid)
        .Field("changeWeaponButton", &InGameManager::changeWeaponButton)
        .Field("disableWindUseItemButton", &InGameManager::disableWindUseItemButton)
        .Field("zoomUseItemButton", &InGameManager::zoomUseItemButton)
        .Field("noWindItemEffect", &InGameManager::noWindItemEffect)
        .Field("zoomItemEffect", &InGameManager::zoomItemEffect)
        .Field("bulletController", &InGameManager::bulletController)
        .Field("reloadSpeedValueLabel", &InGameManager::reloadSpeedValueLabel)
        .Field("bulletSpeedValueLabel", &InGameManager::bulletSpeedValueLabel)
        .Field("windMinValueLabel", &InGameManager::windMinValueLabel)
        .Field("windMaxValueLabel", &InGameManager::windMaxValueLabel)
        .Field("decWindPowerLabel", &InGameManager::decWindPowerLabel)
        .Field("attachWindLabel", &InGameManager::attachWindLabel)
        .Field("debugButtonGroups", &InGameManager::debugButtonGroups)
        .Field("tutorial_1_EquipRifle_Desc", &InGameManager::tutorial_1_EquipRifle_Desc)
        .Field("tutorial_2_Aim_Desc", &InGameManager::tutorial_2_Aim_Desc)
        .Field("tutorial_3_Shot_Desc", &InGameManager::tutorial_3_Shot_Desc)
        .Field("gameFlowState", &InGameManager::gameFlowState)
        .Field("isInitialize", &InGameManager::isInitialize)
        .Field("isUsedZoomItemInTurn", &InGameManager::isUsedZoomItemInTurn)
        .Field("mainPlayer", &InGameManager::mainPlayer)
        .Field("rivalPlayer", &InGameManager::rivalPlayer)
        .Field("offlineBattlePlayer2", &InGameManager::offlineBattlePlayer2)
        .Field("windVector", &InGameManager::windVector)
        .Field("windMaxValue", &InGameManager::windMaxValue)
        .Field("windMinValue", &InGameManager::windMinValue)
        .Field("emoticonButton", &InGameManager::emoticonButton)
        .Field("emoticonGroups", &InGameManager::emoticonGroups)
        .Field("apearBonusCount", &InGameManager::apearBonusCount)
        .Field("bonusTargetObject", &InGameManager::bonusTargetObject)
        .Field("rifleRepairNoticeLabel", &InGameManager::rifleRepairNoticeLabel)
        .Field("rifleRepairCompleteNoticeLabel", &InGameManager::rifleRepairCompleteNoticeLabel)
        .Field("changeDefaltBulletNoticeLabel", &InGameManager::changeDefaltBulletNoticeLabel)
        .Field("bulletRemainCountGroup", &InGameManager::bulletRemainCountGroup)
        .Field("rivalTurnAlertUI", &InGameManager::rivalTurnAlertUI)
        .Field("UnlockNewItem", &InGameManager::UnlockNewItem)
        .Field("weaponRepairAlert", &InGameManager::weaponRepairAlert)
        .Field("topAnchor", &InGameManager::topAnchor)
        .Field("topLeftAnchor", &InGameManager::topLeftAnchor)
        .Field("topRightAnchor", &InGameManager::topRightAnchor)
        .Field("isMultiPauseLeaveRoom", &InGameManager::isMultiPauseLeaveRoom)
        .Field("isGamePlaying", &InGameManager::isGamePlaying)
        .Field("rifleRepairDiaPrice", &InGameManager::rifleRepairDiaPrice)
        .Field("rifleRepairGoldPrice", &InGameManager::rifleRepairGoldPrice)
        .Field("emoticonTimer", &InGameManager::emoticonTimer)
        .Field("emoticonWaitingTime", &InGameManager::emoticonWaitingTime)
        .Field("soundComboCount", &InGameManager::soundComboCount)
        .Field("stageContinueCount", &InGameManager::stageContinueCount)
        .Field("isChangeDefaltBullet", &InGameManager::isChangeDefaltBullet)
        .Field("isGameStart", &InGameManager::isGameStart)
        .Field("beforeBonusHitBulletObj", &InGameManager::beforeBonusHitBulletObj)
        .Field("stageClearBonusCoinRewardButton", &InGameManager::stageClearBonusCoinRewardButton)
        .Field("stageClearBonusCoinReward", &InGameManager::stageClearBonusCoinReward)
        .Field("isRewardAdsSuccess", &InGameManager::isRewardAdsSuccess)
        .Field("rewardVideoPrice", &InGameManager::rewardVideoPrice)
        .Field("stageClearCoin", &InGameManager::stageClearCoin)
        .Field("isGoMainLobby", &InGameManager::isGoMainLobby)
        .Field("defaultWidth", &InGameManager::defaultWidth)
        .Field("defaultHeight", &InGameManager::defaultHeight)
        .Field("isAdContinue", &InGameManager::isAdContinue)
        .Field("exitDialogObject", &InGameManager::exitDialogObject)
        .Field("isHeartBeatSound", &InGameManager::isHeartBeatSound)
        .Field("isTimeTickSound", &InGameManager::isTimeTickSound)
        .Field("netRivalWind", &InGameManager::netRivalWind)
        .Field("lasSendMoveAimTime", &InGameManager::lasSendMoveAimTime);
    // These methods can be called by name. Some names are also written out as plain text further
    // down, such as "OnMultiTurnTimeOut" in InitilaizeSetUp and "EndMultiResultCloudSave" in
    // StartMultiResultCloudSave; the compiler does not compare the two, so they must be changed
    // together.
    t.Call("OnShoot", &InGameManager::OnShoot)
        .Call("OnZoomScope", &InGameManager::OnZoomScope)
        .Call("OnForceEndProcess", &InGameManager::OnForceEndProcess)
        .Call("OnExitButton", &InGameManager::OnExitButton)
        .Call("OnExitButtonConfirm", &InGameManager::OnExitButtonConfirm)
        .Call("OnExitButtonCancel", &InGameManager::OnExitButtonCancel)
        .Call("OnResultConfirm", &InGameManager::OnResultConfirm)
        .Call("OnResultConfirmSingleMode", &InGameManager::OnResultConfirmSingleMode)
        .Call("OnRestart", &InGameManager::OnRestart)
        .Call("OnNextStage", &InGameManager::OnNextStage)
        .Call("OnMoveLobby", &InGameManager::OnMoveLobby)
        .Call("Restart", &InGameManager::Restart)
        .Call("NextStage", &InGameManager::NextStage)
        .Call("GoMoveLobby", &InGameManager::GoMoveLobby)
        .Call("OnStageContinueUseCash", &InGameManager::OnStageContinueUseCash)
        .Call("StageContinueUseCashStartSave", &InGameManager::StageContinueUseCashStartSave)
        .Call("StageContinueUseCashEndSave", &InGameManager::StageContinueUseCashEndSave)
        .Call("OnStageContinueUseAD", &InGameManager::OnStageContinueUseAD)
        .Call("OnAdCancleCallback", &InGameManager::OnAdCancleCallback)
        .Call("OnClickStageClearBonusCoinReward", &InGameManager::OnClickStageClearBonusCoinReward)
        .Call("StartStageClearBonusCoinReward", &InGameManager::StartStageClearBonusCoinReward)
        .Call("RewardAdsEndCloudSave", &InGameManager::RewardAdsEndCloudSave)
        .Call("RewardAdsEndBGMCheck", &InGameManager::RewardAdsEndBGMCheck)
        .Call("OnNewItemOpenButton", &InGameManager::OnNewItemOpenButton)
        .Call("OnUnLockNewItemMoveMenu", &InGameManager::OnUnLockNewItemMoveMenu)
        .Call("OnCloseNewItemOpenButton", &InGameManager::OnCloseNewItemOpenButton)
        .Call("OnMoveCharge", &InGameManager::OnMoveCharge)
        .Call("OnReviewWrite", &InGameManager::OnReviewWrite)
        .Call("OnUseNoWindItem", &InGameManager::OnUseNoWindItem)
        .Call("OnUseZoomItem", &InGameManager::OnUseZoomItem)
        .Call("OnViewBuyHelpItem", &InGameManager::OnViewBuyHelpItem)
        .Call("OnViewBuyHelpItemCancel", &InGameManager::OnViewBuyHelpItemCancel)
        .Call("OnChangeItemButton", &InGameManager::OnChangeItemButton)
        .Call("OnCloseChangeItem", &InGameManager::OnCloseChangeItem)
        .Call("OnDebugButton", &InGameManager::OnDebugButton)
        .Call("OnWindMin", &InGameManager::OnWindMin)
        .Call("OnWindMax", &InGameManager::OnWindMax)
        .Call("OnMultiTurnTimeOut", &InGameManager::OnMultiTurnTimeOut)
        .Call("OnEmoticonOpen", &InGameManager::OnEmoticonOpen)
        .Call("OnSelectedEmoticon", &InGameManager::OnSelectedEmoticon)
        .Call("OfflineBattleStopMoveTarget", &InGameManager::OfflineBattleStopMoveTarget)
        .Call("EndMultiResultCloudSave", &InGameManager::EndMultiResultCloudSave);
}

// ---- Life cycle
// --------------------------------------------------------------------------------------------

InGameManager::InGameManager()
    : display_(std::make_unique<MatchDisplay>(*this)),
      shot_(std::make_unique<ShotOutcome>(*this)),
      items_(std::make_unique<WindAndItems>(*this)),
      results_(std::make_unique<StageResults>(*this)),
      exits_(std::make_unique<MatchExits>(*this)) {}

// Defined here, where the headers of the parts are included, because a unique_ptr needs the
// complete type to destroy what it owns.
InGameManager::~InGameManager() = default;

// Makes the match reachable through Common and MatchHooks before any Start runs, and fits the top
// of the screen. It touches neither the stage nor the shooters, which may not have woken yet.
void InGameManager::Awake() {
    // This first set of rules covers the time until InitilaizeSetUp, which makes them again from
    // the mode it finds then. A pointer to the rules must not be kept across that step.
    rules_ = MatchModeRules::For(Mode(), *this);
    Common::InGmaeManager = this;
    MatchHooks::SetCurrent(this);
    auto& input = engine::Engine::Current().input();
    const float width = static_cast<float>(input.screenWidth());
    const float height = static_cast<float>(input.screenHeight());
    // The size is taken when either side is still zero, so values that are already filled in stay
    // as the reference.
    if (defaultWidth == 0.0f || defaultHeight == 0.0f) {
        defaultWidth = width;
        defaultHeight = height;
    }
    display_->ApplyScreenFit(width, height);
    const engine::Rect safe = input.safeArea();
    // Either sign is enough. On a screen 2400 high, a safe area from 0 with height 2300 passes the
    // second test, and one that starts at 40 passes the first.
    if (safe.y > 0.0f || safe.height < height) {
        for (ui::Anchor* anchor : {topAnchor.get(), topLeftAnchor.get(), topRightAnchor.get()}) {
            // An anchor that holds to the safe area is clear of the cut-out already.
            if (anchor == nullptr || anchor->safeArea) continue;
            // The offset is set before the anchor is switched off and on, so that the anchor's
            // enabling step already works with the new value.
            anchor->pixelOffset = glm::vec2(0.0f, -100.0f);
            anchor->SetEnabled(false);
            anchor->SetEnabled(true);
        }
    }
    isGameStart = false;
}

// Set-up has to come before the first state: InitilaizeState needs the stage controller and the
// rules made there, and reads setUpFailed_ to know whether to go on.
void InGameManager::Start() {
    // The set-up runs once every object of the scene has woken, so the shooters can be asked to get ready.
    InitilaizeSetUp();
    if (ui::Button* fire = fireButton.get()) {
        // The button handlers hold a Ref and test it, not a bare pointer, so a press or release
        // that comes after the match is gone does nothing.
        engine::Ref<InGameManager> self(this);
        fire->onPress = [self](ui::Button& b) {
            if (self) self->OnContiShoot(b.node(), true);
        };
        // The counterpart of onPress: without it isContiShoot would stay true after the finger
        // leaves the button.
        fire->onRelease = [self](ui::Button& b) {
            if (self) self->OnContiShoot(b.node(), false);
        };
    }
    // Paired with the unsubscribing in OnDisable and OnDestroy.
    results_->SubscribeRewardEvents();
    platform::Advertising::Get().HideBanner();
    // The state machine starts here; from now on each step is reached through SetGameState.
    SetGameState(InGameFlowState::Initilaize);
}

// OnDestroy unsubscribes as well, so UnsubscribeRewardEvents has to bear being called a second
// time.
void InGameManager::OnDisable() {
    results_->UnsubscribeRewardEvents();
}

// Takes down what the match registered, then frees the equipped models and the stage. The
// registrations go first because they must be cleared even when there is no engine left for the
// rest.
void InGameManager::OnDestroy() {
    results_->UnsubscribeRewardEvents();
    MatchHooks::ClearCurrent(this);
    // Cleared only while it still points at this match. If another match has already put itself
    // there, its entry must survive the end of this one.
    if (Common::InGmaeManager.get() == this) Common::InGmaeManager.reset();
    // At the engine's own end there may be no current engine, and everything below needs one.
    if (!engine::Engine::HasCurrent()) return;
    engine::Engine& engine = engine::Engine::Current();
    // The scene closes: the equipped models are not needed until the next match loads them again.
    if (UserInfo* user = Common::mainUserInfo.get()) {
        // The paths are built from the same equipment records the user has now. A record that is
        // not found is skipped, and so is the whole block when there is no user.
        auto& resources = engine.resources();
        if (const RifleData* rifle = user->GetEquipRifleData())
            resources.Unload("Prefabs/Rifle/" + rifle->prefName);
        if (const BulletData* bullet = user->GetEquipBulletDate())
            resources.Unload("Prefabs/Bullet/" + bullet->prefName);
        if (const ArmData* arm = GameDataBase::GetInstance()->GetArmData(user->currentArmIndex))
            resources.Unload("Prefabs/Arm/" + arm->prefName);
    }
    // The stage was instantiated without a parent in InitilaizeSetUp, so it is not a child of this
    // node and has to be destroyed by hand.
    if (Node* stage = stageObject()) engine.Destroy(stage);
    // A dialog left open over a paused match must not leave the next scene frozen.
    if (exits_->exitPaused_) engine::Time::SetTimeScale(1.0f);
    exits_->exitPaused_ = false;
}

// Fills in what the earlier scenes normally provide: the data tables, a user and a chosen stage.
// InitilaizeSetUp calls it on every set-up, and in a match entered with data, user and stage in
// place it changes nothing.
void InGameManager::StandAloneStart() {
    GameDataBase* data = GameDataBase::GetInstance();
    // An empty stage table is the sign that no data has been loaded. Prefs come up first, then the
    // tables, then the user, who is loaded last.
    if (data->stageDatase.empty()) {
        // The map scene was opened on its own, without the intro.
        Prefs::Initialize();
        data->LoadData();
        Common::mainUserInfo = std::make_shared<UserInfo>();
        Common::mainUserInfo->LoadData();
        Common::mainUserInfo->currentStageIndex = 300;
    }
    if (!Common::mainUserInfo) Common::mainUserInfo = std::make_shared<UserInfo>();
    // With a stage chosen the work ends here. This return also keeps the overrides below, such as
    // 99 of each help item, away from a match that was entered with a stage.
    if (Common::nowStageData) return;
    StageControllerBase* sceneStage = engine::Engine::Current().FindObjectOfType<StageControllerBase>(true);
    GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Stage;
    if (sceneStage != nullptr) {
        // The stage placed in the scene is recognised by its node name, which has to equal the
        // record's stagePrefName exactly. Without a match nowStageData stays null, and
        // InitilaizeSetUp then stops with an error.
        for (const auto& [index, stage] : data->stageDatase) {
            if (stage && stage->stagePrefName == sceneStage->node()->name()) {
                Common::nowStageData = stage;
                break;
            }
        }
    }
    if (!Common::nowStageData)
        engine::Log::Warning("InGameManager: no stage record for the stage in the scene");
    Common::mainUserInfo->currentStageIndex = 300;
    Common::mainUserInfo->noWindItemCount = 99;
    Common::mainUserInfo->zoomItemCount = 99;
}

// Builds the match in a fixed order: rules, data, stage, own shooter, then the mode's other
// shooters. It returns early when the stage cannot be built or the mode cannot set up its
// shooters.
void InGameManager::InitilaizeSetUp() {
    isChangeDefaltBullet = false;
    isMultiPauseLeaveRoom = false;
    isGoMainLobby = false;
    const GamePlayMode mode = Mode();
    // Replaces the rules from Awake with new ones for the mode as it is now; SetUpShooters below
    // and all the states use these.
    rules_ = MatchModeRules::For(mode, *this);
    SetActive(emoticonButton.get(), ShootingRules::IsOnlineMode(mode));
    SetActive(emoticonGroups.get(), false);
    StandAloneStart();
    const StageData* stage = Common::nowStageData.get();

    display_->HideMatchUi();
    // The duel's top bar reports a run-out turn by calling this node under that name, so the text
    // must match the entry in Reflect. OnMultiTurnTimeOut then passes it to the turn-based rules.
    if (multiTunbaseInfoTop) {
        multiTunbaseInfoTop->eventListener = node();
        multiTunbaseInfoTop->eventListenerFunction = "OnMultiTurnTimeOut";
    }

    // A missing stage record gives a null template here, so one check below covers both a missing
    // record and a prefab that cannot be loaded.
    const Node* stageTemplate = stage != nullptr ? engine::Engine::Current().resources().LoadPrefab(
                                                       "Prefabs/StageLevelData/" + stage->stagePrefName)
                                                 : nullptr;
    if (stageTemplate == nullptr) {
        engine::Log::Error("Not found stage level data.");
        return;
    }
    Node* stageNode = engine::Engine::Current().Instantiate(*stageTemplate);
    // The controller held so far belongs to an earlier stage and goes together with its whole
    // node. This happens before stageController is pointed at the new one.
    if (StageControllerBase* old = stageController.get()) engine::Engine::Current().Destroy(old->node());
    // A stage may also be lying in the scene without being held here. The search can just as well
    // return the stage made above, which is why its node is compared before anything is destroyed.
    if (StageControllerBase* inScene = engine::Engine::Current().FindObjectOfType<StageControllerBase>(true);
        inScene != nullptr && inScene->node() != stageNode)
        engine::Engine::Current().Destroy(inScene->node());
    stageController = stageNode->GetComponent<StageControllerBase>();
    if (!stageController) {
        engine::Log::Error("Stage template " + stage->stagePrefName + " has no stage controller");
        return;
    }
    // The record is handed over now because stage->Initialize() runs later, in InitilaizeState,
    // and by then the stage should know its data.
    stageController->stageData = Common::nowStageData;
    beforeStagePrefName = stage->stagePrefName;
    if (IsTutorialStage()) SetActive(stageNode->Find("TutorialPointSphere"), false);

    // The user is assigned before Initilaize, so the shooter has its owner when it gets ready.
    if (PlayerManager* player = mainPlayer.get()) {
        player->userInfo = Common::mainUserInfo;
        player->Initilaize();
    }
    // False means the mode could not provide its shooters. The match then leaves for the lobby,
    // and the rest of the set-up is skipped.
    if (!rules_->SetUpShooters()) {
        // One departure: the state machine's Initilaize must not send the match to the lobby a second time.
        setUpFailed_ = true;
        OnMoveLobby();
        return;
    }
    for (Node* hint :
         {tutorial_1_EquipRifle_Desc.get(), tutorial_2_Aim_Desc.get(), tutorial_3_Shot_Desc.get()})
        SetActive(hint, false);
    // The shot sound depends on the equipped rifle, so it is loaded ahead here and the first shot
    // does not have to wait for it.
    if (Common::mainUserInfo) {
        if (const RifleData* rifle = Common::mainUserInfo->GetEquipRifleData())
            SoundManager::Instance()->PreloadSFX(rifle->shotSoundName);
    }
    rifleRepairDiaPrice = 0;
    rifleRepairGoldPrice = 0;
    emoticonTimer = 0.0f;
    // In seconds; FixedUpdate compares emoticonTimer with it to close the emoticon picker.
    emoticonWaitingTime = 5;
}

// ---- The state machine
// ---------------------------------------------------------------------------------------

void InGameManager::SetGameState(InGameFlowState state) {
    // A state runs as a routine, since some of them wait: ReachedBullet takes two seconds before
    // it acts. The caller gets control back and must not assume that the state has finished.
    StartRoutine(RunState(state));
}

// Enters a state: the field is set before the work starts, so whatever the state calls already
// reads the new value. The shared states are handled here, and the others go to the rules.
engine::Routine InGameManager::RunState(InGameFlowState state) {
    gameFlowState = state;
    // Both amounts are cleared on every state change, so they last no longer than one state.
    // Whatever fills them for the result has to do so after End has been entered.
    rewardVideoPrice = 0;
    stageClearCoin = 0;
    switch (state) {
        case InGameFlowState::Initilaize:
            InitilaizeState();
            break;
        case InGameFlowState::Start:
            co_await StartState();
            break;
        case InGameFlowState::Wait:
            WaitState();
            break;
        case InGameFlowState::FlyBullet:
            FlyBulletState();
            break;
        case InGameFlowState::ReachedBullet:
            co_await ReachedBulletState();
            break;
        case InGameFlowState::End:
            EndState();
            break;
        // The mode's own states end up here, so a mode can add one without a case in this switch.
        default:
            co_await rules_->RunState(state);
            break;
    }
}

// Resets the counters, repairs the rifle if the user wants that, fills the top bar and passes on
// to Start. A missing stage or a top bar that cannot be filled ends it before Start is requested.
void InGameManager::InitilaizeState() {
    if (setUpFailed_) return;
    isGoMainLobby = false;
    isGameStart = false;
    soundComboCount = 0;
    stageContinueCount = 0;
    shot_->comboCount_ = 0;
    isGamePlaying = true;
    UserInfo* user = Common::mainUserInfo.get();
    bool repaired = false;
    if (user != nullptr && user->isAutoRepair) {
        if (const RifleData* rifle = user->GetEquipRifleData()) {
            // A missing entry counts as durability 0. A negative index is covered too: -1 cast to
            // size_t becomes a huge number and fails the size test.
            const auto index = static_cast<std::size_t>(user->currentRiffleIndex);
            const int durability = index < user->riffleDurability.size() ? user->riffleDurability[index] : 0;
            // The prices follow from the durability before the repair, so they are worked out
            // before autoRifleRepair. They are kept for the notice at the end of this method.
            rifleRepairDiaPrice = rifle->GetRepairPriceDia(durability);
            rifleRepairGoldPrice = rifle->GetRepairPriceGold(durability);
        }
        repaired = user->autoRifleRepair();
    }
    CheckWeaponRepairAlert();
    // Counted before the stage is checked, so a start that finds no stage to play counts as well.
    GameManager::Instance()->showedInterstitialAdCount += 1;

    SetActive(comboGroups.get(), false);
    SetActive(exitButton.get(), false);
    SetActive(inGameTimmerObject.get(), false);
    SetButtonEnabled(zoomButton.get(), false);
    SetButtonEnabled(fireButton.get(), false);
    SetButtonEnabled(contButton.get(), false);
    StageControllerBase* stage = stageController.get();
    // Returning here leaves the buttons switched off and the flow in Initilaize, as no later state
    // is requested.
    if (stage == nullptr) {
        engine::Log::Error("InGameManager: no stage to play");
        return;
    }
    stage->Initialize();
    const StageData* data = Common::nowStageData.get();
    // The rules choose which top bar the mode uses. False sends the match back to the lobby, and
    // Start is never requested.
    if (!rules_->InitializeTopInfo(data, user)) {
        OnMoveLobby();
        return;
    }
    match_ui::ReplayTweens(magzineInfoUI.get());
    // Control stays off through the start sequence; WaitState is where this class gives it back.
    if (mainPlayer) mainPlayer->isPlayerControl = false;
    if (remainTimeLabel) remainTimeLabel->SetText(FormatNumber(stage->remainTime, "00.00"));
    // Without a stage record both limits are 0. OnWindMin and OnWindMax, like the wind itself, are
    // handled in WindAndItems.
    windMaxValue = data != nullptr ? data->windMax : 0.0f;
    windMinValue = data != nullptr ? data->windMin : 0.0f;
    // The next state is requested here, but this method still runs to its end. The notices and
    // item buttons below must therefore not depend on how far the start sequence has come.
    SetGameState(InGameFlowState::Start);
    IntializeDebugInfo();
    if (repaired) {
        std::string text;
        // The dia price wins when it is above 0. With dia 0 and gold 120 the gold text is shown
        // with 120.
        if (rifleRepairDiaPrice > 0)
            text = FormatText(StringDatabase::GetString("UI_RifleRepairCompleteDiaNoticeDesc"),
                              {rifleRepairDiaPrice});
        else if (rifleRepairGoldPrice > 0)
            text = FormatText(StringDatabase::GetString("UI_RifleRepairCompleteGoldNoticeDesc"),
                              {rifleRepairGoldPrice});
        // Cleared once the notice has used them, so a later start does not announce an old price.
        rifleRepairDiaPrice = 0;
        rifleRepairGoldPrice = 0;
        display_->ShowNotice(rifleRepairCompleteNoticeLabel.get(), text);
    } else if (user != nullptr) {
        const RifleData* rifle = user->GetEquipRifleData();
        // No repair was made, so the durability is read again with the same rule: an index outside
        // the list counts as 0.
        const auto index = static_cast<std::size_t>(user->currentRiffleIndex);
        const int durability = index < user->riffleDurability.size() ? user->riffleDurability[index] : 0;
        // A rifle whose record says -1 is left out of the repair notice. With 0 left, a record of
        // 50 brings the notice up and a record of -1 does not.
        if (rifle != nullptr && durability == 0 && rifle->durability != -1)
            display_->ShowNotice(rifleRepairNoticeLabel.get(),
                                 StringDatabase::GetString("UI_RepairRifleNoticeDesc"));
    }
    ResetItemButtonsInfo();
    display_->ColorDistanceSigns();
}

// Puts both shooters in their waiting position before the mode's own start sequence runs. The
// rules decide how long that takes and which state follows.
engine::Routine InGameManager::StartState() {
    if (mainPlayer) mainPlayer->SetWaitPosition();
    if (rivalPlayer) rivalPlayer->SetWaitPosition();
    // The lobby stops its music when a map loads; the match brings in its own (a restart keeps it playing).
    SoundManager::Instance()->PlayBGM(BGMSound::bgm_battle);
    SoundManager::Instance()->PlaySFX("std_ingame_stagestart");
    co_await rules_->StartState();
}

// Readies the next shot, or goes to End when the stage is finished. The bullet, the gun position
// and the stage objects are put back first; the lines after the branches run in every case, with
// or without a shooter.
void InGameManager::WaitState() {
    PlayerManager* player = mainPlayer.get();
    // The current bullet is loaded again before each shot, so a change of the user's bullet index
    // takes effect here.
    if (player != nullptr && player->equipGunController && player->userInfo)
        player->equipGunController->ChangeBullet(player->userInfo->currentBulletIndex, false);
    isUsedContinue = false;
    if (player != nullptr) player->ResetGunGuntrollerPosition();
    StageObjectResetPosition();
    StageControllerBase* stage = stageController.get();
    // A stage that is switched off is not asked, and play goes on. The false marks this as an
    // ordinary check, unlike the forced one in OnForceEndProcess.
    if (stage != nullptr && stage->isActiveAndEnabled() && stage->CheckEndGame(false)) {
        SetGameState(InGameFlowState::End);
    } else if (player != nullptr) {
        // The rotation goes back to neutral before the random turn is added. Without this the
        // turns of successive shots would add up and the aim would drift further away each time.
        player->node()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Each axis gets its own value between -2 and 2, for example 1.5 and -0.5, so no two shots
        // start from quite the same aim.
        const float x = engine::Random::Range(-2.0f, 2.0f);
        const float y = engine::Random::Range(-2.0f, 2.0f);
        player->node()->Rotate(glm::vec3(x, y, 0.0f));
        OnChangeWind(glm::vec3(0.0f));
        // Control is returned after the aim and the wind have been changed, and only in this
        // branch: a finished stage leaves the shooter without it.
        player->isPlayerControl = true;
    } else {
        OnChangeWind(glm::vec3(0.0f));
    }
    if (player != nullptr) player->SetWaitPosition();
    // The opposite of the call with true in FlyBulletState, made here for the next shot.
    if (stage != nullptr) stage->AllStopMoveTarget(false);
    items_->RollBonusTarget();
}

// Switches off what belongs to aiming while a bullet is in the air: the warning sounds, the exit
// button, the scope time and the shooter's control. Exit and control are not restored here but by
// later steps.
void InGameManager::FlyBulletState() {
    SetTimeTickSound(false);
    SetHeartHeatSound(false);
    SetActive(exitButton.get(), false);
    if (remainScopeTimeGameZoomUI) SetActive(remainScopeTimeGameZoomUI->node(), false);
    if (warringAlertUI) SetActive(warringAlertUI->node(), false);
    match_ui::ReplayTweens(magzineInfoUI.get());
    PlayerManager* player = mainPlayer.get();
    // Without a shooter or an equipped gun the display is given 0 instead of being skipped.
    display_->ShowRemainBullets(
        player != nullptr && player->equipGunController ? player->equipGunController->remainBulletCount : 0);
    if (player != nullptr) player->isPlayerControl = false;
    // The mode is told after control has been taken away, so its reaction cannot overlap with
    // input from the player.
    if (rules_) rules_->OnBulletFlying();
    if (stageController) stageController->AllStopMoveTarget(true);
}

// Leaves two seconds to see the hit, then lets the rules decide what comes next. The points were
// handled earlier, when the bullet called ReachedBullet; this state only follows it up.
engine::Routine InGameManager::ReachedBulletState() {
    co_await engine::WaitSeconds(2.0);
    rules_->AfterArrival();
    // The flag is remembered until the shot is over, so the notice about the bullet does not cover
    // the hit. Clearing it makes the notice appear once per change.
    if (isChangeDefaltBullet) {
        display_->ShowNotice(changeDefaltBulletNoticeLabel.get(),
                             StringDatabase::GetString("UI_ChangeDefaltBulletNoticeDesc"));
        isChangeDefaltBullet = false;
    }
}

// Closes the match for input and opens the result. All paths into End meet here, whether from
// WaitState or from OnForceEndProcess.
void InGameManager::EndState() {
    // End can be requested more than once. The flag lets the first request through and drops the
    // others, so the result is not opened twice; InitilaizeState raises it again.
    if (!isGamePlaying) return;
    isGamePlaying = false;
    SetTimeTickSound(false);
    SetHeartHeatSound(false);
    if (remainScopeTimeGameZoomUI) SetActive(remainScopeTimeGameZoomUI->node(), false);
    // The warning frame is about the scope time of a shot; no shot is left to take.
    if (warringAlertUI) {
        // The blinking is stopped before the frame is hidden, so that it cannot go on changing a
        // frame that should stay away.
        SetBlink(warringAlertUI->node(), false);
        SetActive(warringAlertUI->node(), false);
    }
    // Has to follow the blink that was just stopped, or the display would still take it to be
    // running.
    display_->zoomGaugeBlinking_ = false;
    SetActive(exitButton.get(), false);
    SetButtonEnabled(zoomButton.get(), false);
    SetButtonEnabled(fireButton.get(), false);
    SetButtonEnabled(contButton.get(), false);
    if (mainPlayer) mainPlayer->isPlayerControl = false;
    // An open equipment view is closed before the result appears. That also sends its close
    // message, so its clean-up is requested first.
    CloseEquipmentView();
    ShowStageResult();
}

// ---- Stage end, rewards and continue
// -----------------------------------------------------------------------

void InGameManager::OnMoveCharge() {
    // One shop at a time: a second press while it is open does nothing.
    if (IsChargeShopOpen()) return;
    chargeShop_ = MatchSeams::OpenChargeShop(uiPopupCenterPanel.get());
    if (Node* shop = chargeShop_.get()) shop->SetLocalScale(glm::vec3(0.935f, 0.935f, 1.0f));
    // The shooter must not react to touches meant for the shop. This method does not give control
    // back.
    if (mainPlayer) mainPlayer->isPlayerControl = false;
}

void InGameManager::OnReviewWrite() {
    MatchSeams::OpenUrl(GameDataBase::GetInstance()->marketUrl);
}

// The reference alone is not enough: the view may be hidden, or already marked for destruction and
// still there until the engine removes it. Both count as closed.
bool InGameManager::IsEquipmentViewOpen() const {
    const Node* view = equipmentView_.get();
    return view != nullptr && view->activeInHierarchy() && !view->destroying();
}

// The same test as for the equipment view, so a shop that is just being destroyed does not block
// opening a new one.
bool InGameManager::IsChargeShopOpen() const {
    const Node* shop = chargeShop_.get();
    return shop != nullptr && shop->activeInHierarchy() && !shop->destroying();
}

// Closes the equipment view on behalf of the match, for example when EndState runs while it is
// open. A view that is not open just has its reference dropped, and no close message is sent.
void InGameManager::CloseEquipmentView() {
    if (!IsEquipmentViewOpen()) {
        equipmentView_.reset();
        return;
    }
    // Destroyed and forgotten before the message goes out, so a handler that asks
    // IsEquipmentViewOpen gets false.
    engine::Engine::Current().Destroy(equipmentView_.get());
    equipmentView_.reset();
    // Closing it from here does what its own close button would.
    const std::string close = std::exchange(equipmentViewClose_, std::string());
    // The name was taken out and cleared before this call. A handler that leads back to
    // CloseEquipmentView therefore cannot send the message a second time.
    if (!close.empty()) engine::SendMessage(node(), close);
}

// ---- Exit, restart and scene changes
// -----------------------------------------------------------------------

void InGameManager::SetLoading(bool show) {
    SetActive(loadingTopPanel.get(), show);
}

// Leaving goes through the cancel step first, which deals with the open dialog. Control is taken
// away after it, so it is off whatever that step did.
void InGameManager::OnExitButtonConfirm() {
    OnExitButtonCancel();
    if (mainPlayer) mainPlayer->isPlayerControl = false;
    OnResultConfirm();
}

void InGameManager::OnResultConfirm() {
    // The room of the online modes and the battle record of the two-player mode are left by their own
    // modules; a single mode goes straight back.
    OnMoveLobby();
}

void InGameManager::OnResultConfirmSingleMode() {
    OnMoveLobby();
}

// Acts on going to the background, not on coming back; the rules decide what a pause means in
// their mode.
void InGameManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    // A purchase can itself push the game into the background. It must not be treated as the
    // player leaving the match.
    if (GameManager::Instance()->isPurchasing) return;
    if (rules_) rules_->OnApplicationPause();
}

void InGameManager::OnApplicationFocus(bool) {
    // Only a folding screen needs a new layout on focus, and this build knows of none.
}

// ---- Per frame and per physics step
// ------------------------------------------------------------------------

void InGameManager::Update() {
    // The layout is brought up to date and the back key is handled before the rules, so in the
    // same frame they already see an exit dialog or pause that the key caused.
    display_->RelayScreenWhenResized();
    exits_->HandleBackKey();
    if (rules_) rules_->Update();
}

// The rules may not exist yet or any more, so this is checked on each frame.
void InGameManager::LateUpdate() {
    if (rules_) rules_->LateUpdate();
}

// Closes the emoticon picker when nobody has used it for a while. The timer runs only while the
// picker is open.
void InGameManager::FixedUpdate() {
    if (emoticonGroups && emoticonGroups->activeSelf()) {
        emoticonTimer += engine::Time::deltaTime();
        // Strictly greater: with a waiting time of 5 the picker is still open at a sum of exactly
        // 5.0 and closes on the next step.
        if (emoticonTimer > static_cast<float>(emoticonWaitingTime)) {
            SetActive(emoticonGroups.get(), false);
            emoticonTimer = 0.0f;
        }
    }
}

// ---- Buttons and exit paths
// ----------------------------------------------------------------------------------

void InGameManager::OnShoot() {
    // The shooter decides whether a shot is possible; the button itself checks nothing but that
    // there is a shooter.
    if (mainPlayer) mainPlayer->OnShoot();
}

// Just records whether the button is held. The shooter reads isContiShoot, and the node of the
// button is not needed.
void InGameManager::OnContiShoot(Node*, bool pressed) {
    if (mainPlayer) mainPlayer->isContiShoot = pressed;
}

// The stage is told that the end is forced, and its answer is not used: End follows in any case.
// If the match has already ended, EndState ignores the request.
void InGameManager::OnForceEndProcess() {
    if (stageController) stageController->CheckEndGame(true);
    SetGameState(InGameFlowState::End);
}

// ---- Shot outcome and scoring
// ---------------------------------------------------------------------------------

// ---- Wind and help items
// --------------------------------------------------------------------------------------

Node* InGameManager::MeterSign() const {
    Node* stage = stageObject();
    if (stage == nullptr) return nullptr;
    // Stages name this node in one of two ways; the plain name is tried first. The result is null
    // when neither is present, so callers have to check it.
    if (Node* signs = stage->Find("MeterSign")) return signs;
    return stage->Find("MeterSign (1)");
}

void InGameManager::OnDebugButton() {
    if (Node* panel = debugButtonGroups.get()) panel->SetActive(!panel->activeSelf());
}

// ---- What the shooter, the rifle and the bullet ask
// --------------------------------------------------------

PlayerManager* InGameManager::GetMainPlayer() const {
    return mainPlayer.get();
}

// The stage is held through its controller. The result is null before the set-up has built a stage
// and after that stage has been destroyed.
Node* InGameManager::stageObject() const {
    return stageController ? stageController->node() : nullptr;
}

Node* InGameManager::GetStageObject() const {
    return stageObject();
}

// Gives other modules the nodes of the scene by key, so they need no access to the fields. A key
// without a case gives null, the same answer as for an object missing from the scene.
Node* InGameManager::GetSceneObject(SceneObject which) const {
    switch (which) {
        case SceneObject::changeWeaponButton:
            return changeWeaponButton.get();
        case SceneObject::disableWindUseItemButton:
            return disableWindUseItemButton.get();
        case SceneObject::zoomUseItemButton:
            return zoomUseItemButton.get();
        case SceneObject::bulletRemainCountGroup:
            return bulletRemainCountGroup.get();
        case SceneObject::exitButton:
            return exitButton.get();
        case SceneObject::remainScopeTimeGameZoomUI:
            // This field refers to a component, not a node, so it has to be tested before its node
            // can be asked for. warringAlertUI below needs the same.
            return remainScopeTimeGameZoomUI ? remainScopeTimeGameZoomUI->node() : nullptr;
        case SceneObject::warringAlertUI:
            return warringAlertUI ? warringAlertUI->node() : nullptr;
        case SceneObject::tutorial_1_EquipRifle_Desc:
            return tutorial_1_EquipRifle_Desc.get();
        case SceneObject::tutorial_2_Aim_Desc:
            return tutorial_2_Aim_Desc.get();
        case SceneObject::tutorial_3_Shot_Desc:
            return tutorial_3_Shot_Desc.get();
        case SceneObject::magzineInfoUI:
            return magzineInfoUI.get();
    }
    return nullptr;
}

// ---- The named operations of the parts, as buttons, dialogs and the shooter call them
// ----------------------------------

void InGameManager::AddScore(int addScore) {
    // What points are worth is the mode's decision, so they go to the rules and not to a counter
    // here.
    if (rules_) rules_->AddScore(addScore);
}
// Called when a shot has arrived. ShotOutcome works out the result of the hit; the two-second
// pause and the next step come later, in ReachedBulletState.
void InGameManager::ReachedBullet(int addScore, Node* bullet, int addScoreBonus) {
    shot_->ReachedBullet(addScore, bullet, addScoreBonus);
}
void InGameManager::RefreshBulletRemainCount() {
    display_->RefreshBulletRemainCount();
}
void InGameManager::RefrashComboCount(int comboCount, bool isReset) {
    display_->RefrashComboCount(comboCount, isReset);
}
void InGameManager::DisComboCount() {
    display_->DisComboCount();
}
void InGameManager::CheckWeaponRepairAlert() {
    display_->CheckWeaponRepairAlert();
}
void InGameManager::RelayLeftButtons() {
    display_->RelayLeftButtons();
}
void InGameManager::SetHeartHeatSound(bool on) {
    display_->SetHeartHeatSound(on);
}
void InGameManager::SetTimeTickSound(bool on) {
    display_->SetTimeTickSound(on);
}
// The count is kept in ShotOutcome alone, and InitilaizeState resets it there. soundComboCount is
// a separate number and is not returned here.
int InGameManager::comboCount() const {
    return shot_->comboCount_;
}
// Lets others ask whether the result sequence is still running without knowing StageResults.
bool InGameManager::isResultRunning() const {
    return results_->resultRunning_;
}

// EndState calls this last, when control, buttons and sounds are already off.
void InGameManager::ShowStageResult() {
    results_->ShowStageResult();
}
int InGameManager::GetRewardGold(MedalType beforeMedal, MedalType nowMedal) const {
    return results_->GetRewardGold(beforeMedal, nowMedal);
}
void InGameManager::OnStageContinueUseCash() {
    results_->OnStageContinueUseCash();
}
void InGameManager::StageContinueUseCashStartSave() {
    results_->StageContinueUseCashStartSave();
}
// The second half of a continue paid with cash: StageContinueUseCashStartSave begins the save and
// this one receives its outcome as text. It is listed in Reflect, so it can be called back by
// name.
void InGameManager::StageContinueUseCashEndSave(std::string result) {
    results_->StageContinueUseCashEndSave(std::move(result));
}
void InGameManager::OnStageContinueUseAD() {
    results_->OnStageContinueUseAD();
}
void InGameManager::OnAdCancleCallback() {
    results_->OnAdCancleCallback();
}
void InGameManager::ContinueStage() {
    results_->ContinueStage();
}
void InGameManager::OnClickStageClearBonusCoinReward() {
    results_->OnClickStageClearBonusCoinReward();
}
void InGameManager::StartStageClearBonusCoinReward() {
    results_->StartStageClearBonusCoinReward();
}
// This method and the next two are not listed in Reflect. Unlike the button handlers they are
// reached from code and not by name, so they can be renamed with the compiler's help.
void InGameManager::onReward() {
    results_->onReward();
}
void InGameManager::onRewardClosed() {
    results_->onRewardClosed();
}
void InGameManager::onRewardAdFailedToShow() {
    results_->onRewardAdFailedToShow();
}
void InGameManager::RewardAdsEndCloudSave(std::string result) {
    results_->RewardAdsEndCloudSave(std::move(result));
}
void InGameManager::OnNewItemOpenButton() {
    results_->OnNewItemOpenButton();
}
void InGameManager::OnUnLockNewItemMoveMenu() {
    results_->OnUnLockNewItemMoveMenu();
}
void InGameManager::OnCloseNewItemOpenButton() {
    results_->OnCloseNewItemOpenButton();
}

// Needs nothing from the match; the work is done by a static function of WindAndItems, and so is
// GetAngleFromVector.
glm::vec2 InGameManager::CreateWindVector(float min, float max) {
    return WindAndItems::CreateWindVector(min, max);
}
float InGameManager::GetAngleFromVector(glm::vec2 v) {
    return WindAndItems::GetAngleFromVector(v);
}
void InGameManager::OnChangeWind(glm::vec3 makeWind) {
    items_->OnChangeWind(makeWind);
}
void InGameManager::OnUseNoWindItem() {
    items_->OnUseNoWindItem();
}
void InGameManager::OnUseZoomItem() {
    items_->OnUseZoomItem();
}
// WaitState calls this before each shot, ahead of the check whether the stage is finished.
void InGameManager::StageObjectResetPosition() {
    items_->StageObjectResetPosition();
}
void InGameManager::ResetItemButtonsInfo() {
    items_->ResetItemButtonsInfo();
}
void InGameManager::OnViewBuyHelpItem() {
    items_->OnViewBuyHelpItem();
}
void InGameManager::OnViewBuyHelpItemCancel() {
    items_->OnViewBuyHelpItemCancel();
}
void InGameManager::OnChangeItemButton() {
    items_->OnChangeItemButton();
}
void InGameManager::OnCloseChangeItem() {
    items_->OnCloseChangeItem();
}
void InGameManager::IntializeDebugInfo() {
    items_->IntializeDebugInfo();
}
void InGameManager::OnWindMin(Node* button) {
    items_->OnWindMin(button);
}
void InGameManager::OnWindMax(Node* button) {
    items_->OnWindMax(button);
}

// From here to NextStage the exit paths go to MatchExits, which also owns the pause flag that
// OnDestroy checks.
void InGameManager::OnExitButton() {
    exits_->OnExitButton();
}
void InGameManager::OnExitButtonCancel() {
    exits_->OnExitButtonCancel();
}
void InGameManager::OnMoveLobby() {
    exits_->OnMoveLobby();
}
void InGameManager::GoMoveLobby() {
    exits_->GoMoveLobby();
}
void InGameManager::OnRestart() {
    exits_->OnRestart();
}
void InGameManager::Restart() {
    exits_->Restart();
}
void InGameManager::OnNextStage() {
    exits_->OnNextStage();
}
void InGameManager::NextStage() {
    exits_->NextStage();
}

// ---- The duel
// ----------------------------------------------------------------------------------------------

TurnBasedRules* InGameManager::turnRules() const {
    // Null when the current rules are not turn based, and also when there are none yet. The duel
    // methods below use this as their test for being in a duel.
    return dynamic_cast<TurnBasedRules*>(rules_.get());
}

// In a duel the rules know whose turn it is. In other modes the player's own shooter is the
// answer, so callers need not ask for the mode.
PlayerManager* InGameManager::ShooterOfTurn() const {
    if (const TurnBasedRules* duel = turnRules()) return duel->ShooterOfTurn();
    return mainPlayer.get();
}

// The mode is checked as well as the flag, so a connected flag in the battle record does not count
// in a mode that is not played online.
bool InGameManager::IsRoomConnected() const {
    const BattleInfo* battle = BattleInfo::Instance();
    return ShootingRules::IsOnlineMode(Mode()) && battle != nullptr && battle->isConnected;
}

// False outside the two-player modes and without a battle record. The sending methods below rely
// on this through RoomRivalOf.
bool InGameManager::IsMyTurn() const {
    const BattleInfo* battle = BattleInfo::Instance();
    return ShootingRules::IsTwoPlayerMode(Mode()) && battle != nullptr && battle->isMyTurn;
}

// Asks the rival instead of the mode, because the same mode can be played against a person or
// against the computer. Without a duel or a rival it is false.
bool InGameManager::IsMultiAIStart() const {
    const TurnBasedRules* duel = turnRules();
    return duel != nullptr && duel->rival() != nullptr && duel->rival()->IsComputer();
}

namespace {
// The common gate for messages to the other side. It gives null outside a duel, on the rival's
// turn and when the rival is not a person in a room, and the senders below then do nothing. The
// turn check matters because the rival's shooter follows received messages, which must not be sent
// back.
RoomRival* RoomRivalOf(const InGameManager& match) {
    const TurnBasedRules* duel = match.turnRules();
    if (duel == nullptr || !match.IsMyTurn()) return nullptr;
    return duel->roomRival();
}
}  // namespace

void InGameManager::SendEquipWeapon() {
    if (RoomRival* room = RoomRivalOf(*this)) room->SendEquipWeapon();
}

void InGameManager::SendEquipWeaponCancel() {
    if (RoomRival* room = RoomRivalOf(*this)) room->SendEquipWeaponCancel();
}

void InGameManager::SendMoveAim(const glm::vec3& euler) {
    if (RoomRival* room = RoomRivalOf(*this)) {
        room->SendMoveAim(euler);
        // The time is noted only when an aim was really sent, so an aim held back on the rival's
        // turn does not count as the last one.
        lasSendMoveAimTime = static_cast<float>(engine::Time::time());
    }
}

void InGameManager::SendChangeWeapon() {
    if (RoomRival* room = RoomRivalOf(*this)) room->SendChangeWeapon();
}

// Called for a shooter, but acts just for the rival's: the address is compared, so the player's
// own shooter is never driven from here. Of the rivals in DuelRival.h the computer alone does
// something; the other two leave this empty.
void InGameManager::MultiAIUpdate(PlayerManager& player) {
    const TurnBasedRules* duel = turnRules();
    if (duel != nullptr && duel->rival() != nullptr && &player == rivalPlayer.get())
        duel->rival()->DriveRivalShooter(player);
}

// The top bar calls this by name when the turn timer runs out, as arranged in InitilaizeSetUp. In
// a mode without turns the call has no effect.
void InGameManager::OnMultiTurnTimeOut() {
    if (TurnBasedRules* duel = turnRules()) duel->OnMultiTurnTimeOut();
}

void InGameManager::OfflineBattleStopMoveTarget() {
    if (TurnBasedRules* duel = turnRules()) duel->OfflineBattleStopMoveTarget();
}

// Opens and closes the picker with the same call. The timer goes back to 0 both ways, so each
// opening gets the full waiting time.
void InGameManager::OnEmoticonOpen() {
    if (Node* picker = emoticonGroups.get()) {
        picker->SetActive(!picker->activeSelf());
        emoticonTimer = 0.0f;
    }
}

namespace {

// The emoticon a picker button stands for: its name is the index ("3"), or ends in it ("Emoticon_3").
int EmoticonIndexOf(const Node* button) {
    if (button == nullptr) return -1;
    const std::string& name = button->name();
    // Finds the last character that is not a digit. In "Emoticon_3" that is position 8, so the
    // text from 9 on is "3"; in "3" there is none and the whole name is used. A name that ends in
    // a letter leaves nothing, which gives -1 below.
    const std::size_t start = name.find_last_not_of("0123456789");
    const std::string digits = start == std::string::npos ? name : name.substr(start + 1);
    // At most three digits are accepted, so the number stays within 999 and std::stoi can neither
    // overflow nor throw. "Emoticon_1234" gives -1.
    if (digits.empty() || digits.size() > 3) return -1;
    return std::stoi(digits);
}

}  // namespace

// Sends the chosen emoticon to the rival, shows it on this player's own panel and closes the
// picker. A button without a usable index is logged, and the picker stays open.
void InGameManager::OnSelectedEmoticon(Node* button) {
    const int index = EmoticonIndexOf(button);
    if (index < 0) {
        engine::Log::Warning("InGameManager: an emoticon button without an index: " +
                             (button != nullptr ? button->name() : std::string("none")));
        return;
    }
    // The rival decides whether there is anyone to send it to: the base version does nothing, and
    // RoomRival overrides it.
    if (TurnBasedRules* duel = turnRules(); duel != nullptr && duel->rival() != nullptr)
        duel->rival()->SendEmoticon(index);
    // Entry 0 of playerInfos is this device's player and entry 1 the rival, whose emoticon
    // SetAIEmotion sets.
    if (multiTunbaseInfoTop && !multiTunbaseInfoTop->playerInfos.empty())
        if (PlayerInfoContainer* mine = multiTunbaseInfoTop->playerInfos[0].get()) mine->SetEmoticon(index);
    // This is a toggle, and it closes here because the picker was open when one of its buttons was
    // pressed.
    OnEmoticonOpen();
}

// Picks the computer's reaction to its own shot: from 10 points on emoticon 3 or 1, below that 5
// or 4, with chance choosing within the pair. A shot of 10 with b true gives 3, and a shot of 9
// with b false gives 4.
engine::Routine InGameManager::SetAIEmotion(int point) {
    const bool b = engine::Random::Range(0, 2) == 1;
    const int emoticon = point >= 10 ? (b ? 3 : 1) : (b ? 5 : 4);
    // The reaction comes two seconds later. The panel is looked up after the wait and not before,
    // since it may have changed or gone in the meantime.
    co_await engine::WaitSeconds(2.0);
    if (multiTunbaseInfoTop && multiTunbaseInfoTop->playerInfos.size() > 1)
        if (PlayerInfoContainer* rival = multiTunbaseInfoTop->playerInfos[1].get())
            rival->SetEmoticon(emoticon);
}

// Saves the user's data around a duel. Without a sign-in nothing is saved and no callback follows;
// with isResult false the save runs in the background, without a loading screen or an answer.
void InGameManager::StartMultiResultCloudSave(bool isResult) {
    if (!MatchSeams::IsSignedIn()) return;
    if (!isResult) {
        MatchSeams::CloudSave(nullptr, "", false);
        return;
    }
    // The loading cover goes up before the save starts, so an answer that arrives at once still
    // finds it there to take down. EndMultiResultCloudSave is what removes it.
    SetLoading(true);
    MatchSeams::CloudSave(node(), "EndMultiResultCloudSave", false);
}

// Takes the loading cover away first, so it does not lie over the message. The outcome text of the
// save is shown as it came, whether it succeeded or not.
void InGameManager::EndMultiResultCloudSave(std::string result) {
    SetLoading(false);
    PopupDialogController::Create(StringDatabase::GetString("UI_DialogTitleMessage"), result,
                                  PopupType::MB_OK, node(), "", "");
}

// Gives the duel's result panel and makes it on the first call. The result can be null, so callers
// have to check it.
MultiResultController* InGameManager::OpenMultiResult() {
    // While a panel exists it is handed out again, so repeated calls do not stack several panels
    // in the container.
    if (MultiResultController* shown = multiResult_.get()) return shown;
    Node* container = multiResultContainer.get();
    const Node* panel = engine::Engine::Current().resources().LoadPrefab("Prefabs/UI/MultiResultPanel");
    if (container == nullptr || panel == nullptr) {
        engine::Log::Warning("InGameManager: no duel result panel (Prefabs/UI/MultiResultPanel)");
        return nullptr;
    }
    // The container is switched on before the panel is made inside it, so that the panel starts
    // out under an active parent.
    container->SetActive(true);
    Node* made = engine::Engine::Current().Instantiate(*panel, container);
    multiResult_ = made->GetComponent<MultiResultController>();
    return multiResult_.get();
}

}  // namespace rr
