#include "match/InGameManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/SoundManager.h"
#include "core/Common.h"
#include "core/Format.h"
#include "core/GameManager.h"
#include "data/ArmData.h"
#include "data/BulletData.h"
#include "data/GameDataBase.h"
#include "data/RifleData.h"
#include "data/SingleModeData.h"
#include "data/StageData.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "lobby/MoveOpenMenuManager.h"
#include "lobby/PopupDialogController.h"
#include "match/MatchSeams.h"
#include "match/MatchUi.h"
#include "match/MultiTurnBaseTopInfoContaier.h"
#include "match/SingleModeTopInfoContainer.h"
#include "match/StageControllerBase.h"
#include "match/StageInfoTopInfoContainer.h"
#include "match/StageRewardRules.h"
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

namespace {

constexpr float kZoomItemDivisor = 3.0f;
constexpr float kZoomItemShift = 3.33f;
const glm::vec4 kGaugeCyan{0.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kGaugeOrange{1.0f, 175.0f / 255.0f, 0.0f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

GamePlayMode Mode() {
    return GameManager::Instance()->gamePlayMode;
}

bool IsSingle(GamePlayMode mode) {
    return ShootingRules::IsSingleMode(mode);
}

bool IsTutorialStage() {
    return ShootingRules::IsTutorial();
}

void SetButtonEnabled(ui::Button* button, bool enabled) {
    if (button != nullptr) button->SetIsEnabled(enabled);
}

void SetNodeButtonEnabled(Node* node, bool enabled) {
    if (node == nullptr) return;
    if (auto* button = node->GetComponent<ui::Button>()) button->SetIsEnabled(enabled);
}

// Blinking of the zoom gauge and the warning frame: their tweens.
void SetBlink(Node* node, bool on) {
    if (node == nullptr) return;
    if (on) {
        match_ui::ReplayTweens(node);
    } else {
        for (engine::Tweener* tween : node->GetComponents<engine::Tweener>())
            tween->SetEnabled(false);
    }
}

void SetWidgetColor(ui::Widget* widget, const glm::vec4& color) {
    if (widget != nullptr) widget->color = color;
}

int BulletsLeftOf(const PlayerManager* player) {
    return player != nullptr && player->equipGunController ? player->equipGunController->remainBulletCount
                                                           : 0;
}

Node* FindInScene(std::string_view name) {
    for (const auto& root : engine::Engine::Current().roots()) {
        if (root->name() == name) return root.get();
        if (Node* found = root->FindDeep(name)) return found;
    }
    return nullptr;
}

}  // namespace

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
        .Call("OnWindMax", &InGameManager::OnWindMax);
}

// ---- Life cycle
// --------------------------------------------------------------------------------------------

void InGameManager::Awake() {
    Common::InGmaeManager = this;
    MatchHooks::SetCurrent(this);
    auto& input = engine::Engine::Current().input();
    const float width = static_cast<float>(input.screenWidth());
    const float height = static_cast<float>(input.screenHeight());
    if (defaultWidth == 0.0f || defaultHeight == 0.0f) {
        defaultWidth = width;
        defaultHeight = height;
    }
    ApplyScreenFit(width, height);
    const engine::Rect safe = input.safeArea();
    if (safe.y > 0.0f || safe.height < height) {
        for (ui::Anchor* anchor : {topAnchor.get(), topLeftAnchor.get(), topRightAnchor.get()}) {
            // An anchor that holds to the safe area is clear of the cut-out already.
            if (anchor == nullptr || anchor->safeArea) continue;
            anchor->pixelOffset = glm::vec2(0.0f, -100.0f);
            anchor->SetEnabled(false);
            anchor->SetEnabled(true);
        }
    }
    isGameStart = false;
}

void InGameManager::ApplyScreenFit(float width, float height) {
    if (ui::UiRoot* root = uiRoot.get()) {
        const bool tall = width > 0.0f && height / width > 1.7888889f;
        root->fitWidth = tall;
        root->fitHeight = !tall;
    }
}

void InGameManager::RelayScreenWhenResized() {
    // A resized window (or a folding phone) gets the fit rule of its new shape; the anchors follow it.
    auto& input = engine::Engine::Current().input();
    const float width = static_cast<float>(input.screenWidth());
    const float height = static_cast<float>(input.screenHeight());
    if (width == defaultWidth && height == defaultHeight) return;
    defaultWidth = width;
    defaultHeight = height;
    ApplyScreenFit(width, height);
}

void InGameManager::Start() {
    // The set-up runs once every object of the scene has woken, so the shooters can be asked to get ready.
    InitilaizeSetUp();
    if (ui::Button* fire = fireButton.get()) {
        engine::Ref<InGameManager> self(this);
        fire->onPress = [self](ui::Button& b) {
            if (self) self->OnContiShoot(b.node(), true);
        };
        fire->onRelease = [self](ui::Button& b) {
            if (self) self->OnContiShoot(b.node(), false);
        };
    }
    SubscribeRewardEvents();
    platform::Advertising::Get().HideBanner();
    SetGameState(InGameFlowState::Initilaize);
}

void InGameManager::SubscribeRewardEvents() {
    if (!rewardTokens_.empty()) return;
    using Event = platform::Advertising::RewardEvent;
    auto& ads = platform::Advertising::Get();
    engine::Ref<InGameManager> self(this);
    rewardTokens_.push_back(ads.Subscribe(Event::Reward, [self] {
        if (self) self->onReward();
    }));
    rewardTokens_.push_back(ads.Subscribe(Event::Closed, [self] {
        if (self) self->onRewardClosed();
    }));
    rewardTokens_.push_back(ads.Subscribe(Event::FailedToShow, [self] {
        if (self) self->onRewardAdFailedToShow();
    }));
}

void InGameManager::UnsubscribeRewardEvents() {
    if (rewardTokens_.empty() || !engine::Engine::HasCurrent()) return;
    auto& ads = platform::Advertising::Get();
    for (std::uint64_t token : rewardTokens_)
        ads.Unsubscribe(token);
    rewardTokens_.clear();
}

void InGameManager::OnDisable() {
    UnsubscribeRewardEvents();
}

void InGameManager::OnDestroy() {
    UnsubscribeRewardEvents();
    MatchHooks::ClearCurrent(this);
    if (Common::InGmaeManager.get() == this) Common::InGmaeManager.reset();
    if (!engine::Engine::HasCurrent()) return;
    engine::Engine& engine = engine::Engine::Current();
    // The scene closes: the equipped models are not needed until the next match loads them again.
    if (UserInfo* user = Common::mainUserInfo.get()) {
        auto& resources = engine.resources();
        if (const RifleData* rifle = user->GetEquipRifleData())
            resources.Unload("Prefabs/Rifle/" + rifle->prefName);
        if (const BulletData* bullet = user->GetEquipBulletDate())
            resources.Unload("Prefabs/Bullet/" + bullet->prefName);
        if (const ArmData* arm = GameDataBase::GetInstance()->GetArmData(user->currentArmIndex))
            resources.Unload("Prefabs/Arm/" + arm->prefName);
    }
    if (Node* stage = stageObject()) engine.Destroy(stage);
    // A dialog left open over a paused match must not leave the next scene frozen.
    if (exitPaused_) engine::Time::SetTimeScale(1.0f);
    exitPaused_ = false;
}

void InGameManager::StandAloneStart() {
    GameDataBase* data = GameDataBase::GetInstance();
    if (data->stageDatase.empty()) {
        // The map scene was opened on its own, without the intro.
        Prefs::Initialize();
        data->LoadData();
        Common::mainUserInfo = std::make_shared<UserInfo>();
        Common::mainUserInfo->LoadData();
        Common::mainUserInfo->currentStageIndex = 300;
    }
    if (!Common::mainUserInfo) Common::mainUserInfo = std::make_shared<UserInfo>();
    if (Common::nowStageData) return;
    StageControllerBase* sceneStage = engine::Engine::Current().FindObjectOfType<StageControllerBase>(true);
    GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Stage;
    if (sceneStage != nullptr) {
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

void InGameManager::HideMatchUi() {
    for (Node* node : {stageInfoTop ? stageInfoTop->node() : nullptr,
                       singleModeInfoTop ? singleModeInfoTop->node() : nullptr,
                       multiTunbaseInfoTop ? multiTunbaseInfoTop->node() : nullptr})
        SetActive(node, false);
    for (Node* node :
         {inGameTimmerObject.get(), changeWeaponButton.get(), disableWindUseItemButton.get(),
          zoomUseItemButton.get(), bulletRemainCountGroup.get(), weaponRepairAlert.get(), comboGroups.get(),
          exitButton.get(), stageSuccessResultGroup.get(), stageFailResultGroup.get(), rushResultGroup.get(),
          startGroup.get(), windContainer.get(), levelupGroup.get(), loadingTopPanel.get()})
        SetActive(node, false);
    for (ui::Label* label : {rifleRepairNoticeLabel.get(), rifleRepairCompleteNoticeLabel.get(),
                             changeDefaltBulletNoticeLabel.get()})
        if (label != nullptr) SetActive(label->node(), false);
    if (remainScopeTimeGameZoomUI) SetActive(remainScopeTimeGameZoomUI->node(), false);
    if (warringAlertUI) SetActive(warringAlertUI->node(), false);
}

void InGameManager::InitilaizeSetUp() {
    isChangeDefaltBullet = false;
    isMultiPauseLeaveRoom = false;
    isGoMainLobby = false;
    const GamePlayMode mode = Mode();
    SetActive(emoticonButton.get(), ShootingRules::IsOnlineMode(mode));
    SetActive(emoticonGroups.get(), false);
    StandAloneStart();
    const StageData* stage = Common::nowStageData.get();

    HideMatchUi();
    if (multiTunbaseInfoTop) {
        multiTunbaseInfoTop->eventListener = node();
        multiTunbaseInfoTop->eventListenerFunction = "OnMultiTurnTimeOut";
    }

    const Node* stageTemplate = stage != nullptr ? engine::Engine::Current().resources().LoadPrefab(
                                                       "Prefabs/StageLevelData/" + stage->stagePrefName)
                                                 : nullptr;
    if (stageTemplate == nullptr) {
        engine::Log::Error("Not found stage level data.");
        return;
    }
    Node* stageNode = engine::Engine::Current().Instantiate(*stageTemplate);
    if (StageControllerBase* old = stageController.get()) engine::Engine::Current().Destroy(old->node());
    if (StageControllerBase* inScene = engine::Engine::Current().FindObjectOfType<StageControllerBase>(true);
        inScene != nullptr && inScene->node() != stageNode)
        engine::Engine::Current().Destroy(inScene->node());
    stageController = stageNode->GetComponent<StageControllerBase>();
    if (!stageController) {
        engine::Log::Error("Stage template " + stage->stagePrefName + " has no stage controller");
        return;
    }
    stageController->stageData = Common::nowStageData;
    beforeStagePrefName = stage->stagePrefName;
    if (IsTutorialStage()) SetActive(stageNode->Find("TutorialPointSphere"), false);

    if (PlayerManager* player = mainPlayer.get()) {
        player->userInfo = Common::mainUserInfo;
        player->Initilaize();
    }
    if (IsSingle(mode)) {
        if (mainPlayer) SetActive(mainPlayer->node(), true);
        if (rivalPlayer) SetActive(rivalPlayer->node(), false);
    } else {
        // The turn-based modes need their rival; without one the match goes back to the lobby.
        OnMoveLobby();
        return;
    }
    for (Node* hint :
         {tutorial_1_EquipRifle_Desc.get(), tutorial_2_Aim_Desc.get(), tutorial_3_Shot_Desc.get()})
        SetActive(hint, false);
    if (Common::mainUserInfo) {
        if (const RifleData* rifle = Common::mainUserInfo->GetEquipRifleData())
            SoundManager::Instance()->PreloadSFX(rifle->shotSoundName);
    }
    rifleRepairDiaPrice = 0;
    rifleRepairGoldPrice = 0;
    emoticonTimer = 0.0f;
    emoticonWaitingTime = 5;
}

// ---- The state machine
// ---------------------------------------------------------------------------------------

void InGameManager::SetGameState(InGameFlowState state) {
    StartRoutine(RunState(state));
}

engine::Routine InGameManager::RunState(InGameFlowState state) {
    gameFlowState = state;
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
        default:
            // The turn-based states come with the two-player modes.
            engine::Log::Warning("InGameManager: state " + std::string(EnumName(state)) +
                                 " is not played here");
            break;
    }
}

void InGameManager::InitilaizeState() {
    isGoMainLobby = false;
    isGameStart = false;
    soundComboCount = 0;
    stageContinueCount = 0;
    comboCount_ = 0;
    isGamePlaying = true;
    UserInfo* user = Common::mainUserInfo.get();
    bool repaired = false;
    if (user != nullptr && user->isAutoRepair) {
        if (const RifleData* rifle = user->GetEquipRifleData()) {
            const auto index = static_cast<std::size_t>(user->currentRiffleIndex);
            const int durability = index < user->riffleDurability.size() ? user->riffleDurability[index] : 0;
            rifleRepairDiaPrice = rifle->GetRepairPriceDia(durability);
            rifleRepairGoldPrice = rifle->GetRepairPriceGold(durability);
        }
        repaired = user->autoRifleRepair();
    }
    CheckWeaponRepairAlert();
    GameManager::Instance()->showedInterstitialAdCount += 1;

    SetActive(comboGroups.get(), false);
    SetActive(exitButton.get(), false);
    SetActive(inGameTimmerObject.get(), false);
    SetButtonEnabled(zoomButton.get(), false);
    SetButtonEnabled(fireButton.get(), false);
    SetButtonEnabled(contButton.get(), false);
    StageControllerBase* stage = stageController.get();
    if (stage == nullptr) {
        engine::Log::Error("InGameManager: no stage to play");
        return;
    }
    stage->Initialize();
    const StageData* data = Common::nowStageData.get();
    const GamePlayMode mode = Mode();
    switch (mode) {
        case GamePlayMode::Single_Stage:
            if (stageInfoTop) {
                // A rush stage that runs out of time fails whatever its score, so its mission says so.
                const bool rush = data != nullptr && data->isRushMode && data->limitTime > 0;
                stageInfoTop->Initialize(
                    FormatText(StringDatabase::GetString(rush ? "UI_GetPointRush" : "UI_GetPoint"),
                               {data != nullptr ? data->score0 : 0}),
                    data != nullptr ? data->limitBullet : 0);
                SetActive(stageInfoTop->node(), true);
            }
            break;
        case GamePlayMode::Single_Mode:
            if (singleModeInfoTop) {
                int best = 0;
                if (user != nullptr && Common::singleModeData) {
                    const auto index = static_cast<std::size_t>(Common::singleModeData->index);
                    if (index < user->singleModeBestScore.size()) best = user->singleModeBestScore[index];
                }
                singleModeInfoTop->Initialize(best);
                SetActive(singleModeInfoTop->node(), true);
            }
            break;
        case GamePlayMode::Single_Mini:
            if (singleModeInfoTop) {
                singleModeInfoTop->InitializeMini(data != nullptr ? data->limitBullet : 0);
                SetActive(singleModeInfoTop->node(), true);
            }
            break;
        default:
            OnMoveLobby();
            return;
    }
    match_ui::ReplayTweens(magzineInfoUI.get());
    if (mainPlayer) mainPlayer->isPlayerControl = false;
    if (remainTimeLabel) remainTimeLabel->SetText(FormatNumber(stage->remainTime, "00.00"));
    windMaxValue = data != nullptr ? data->windMax : 0.0f;
    windMinValue = data != nullptr ? data->windMin : 0.0f;
    SetGameState(InGameFlowState::Start);
    IntializeDebugInfo();
    if (repaired) {
        std::string text;
        if (rifleRepairDiaPrice > 0)
            text = FormatText(StringDatabase::GetString("UI_RifleRepairCompleteDiaNoticeDesc"),
                              {rifleRepairDiaPrice});
        else if (rifleRepairGoldPrice > 0)
            text = FormatText(StringDatabase::GetString("UI_RifleRepairCompleteGoldNoticeDesc"),
                              {rifleRepairGoldPrice});
        rifleRepairDiaPrice = 0;
        rifleRepairGoldPrice = 0;
        ShowNotice(rifleRepairCompleteNoticeLabel.get(), text);
    } else if (user != nullptr) {
        const RifleData* rifle = user->GetEquipRifleData();
        const auto index = static_cast<std::size_t>(user->currentRiffleIndex);
        const int durability = index < user->riffleDurability.size() ? user->riffleDurability[index] : 0;
        if (rifle != nullptr && durability == 0 && rifle->durability != -1)
            ShowNotice(rifleRepairNoticeLabel.get(), StringDatabase::GetString("UI_RepairRifleNoticeDesc"));
    }
    ResetItemButtonsInfo();
    ColorDistanceSigns();
}

void InGameManager::ColorDistanceSigns() {
    Node* signs = MeterSign();
    const StageData* data = Common::nowStageData.get();
    if (signs == nullptr || data == nullptr) return;
    for (const auto& child : signs->children()) {
        if (child->name().find("End Wall") != std::string::npos) continue;
        char* end = nullptr;
        const long distance = std::strtol(child->name().c_str(), &end, 10);
        if (end == child->name().c_str()) continue;
        if (distance < data->distStart || distance > data->distEnd) continue;
        auto* renderer = child->GetComponent<engine::MeshRenderer>();
        if (renderer == nullptr) renderer = child->GetComponentInChildren<engine::MeshRenderer>(true);
        if (renderer == nullptr) continue;
        renderer->material().SetColor("_Color", kRed);
        renderer->material().SetColor("_EmissionColor", glm::vec4(36.0f / 255.0f, 0.0f, 0.0f, 1.0f));
    }
}

engine::Routine InGameManager::StartState() {
    if (mainPlayer) mainPlayer->SetWaitPosition();
    if (rivalPlayer) rivalPlayer->SetWaitPosition();
    // The lobby stops its music when a map loads; the match brings in its own (a restart keeps it playing).
    SoundManager::Instance()->PlayBGM(BGMSound::bgm_battle);
    SoundManager::Instance()->PlaySFX("std_ingame_stagestart");
    const StageData* data = Common::nowStageData.get();
    const int limitBullet = data != nullptr ? data->limitBullet : 0;
    const bool timed = data != nullptr && data->limitTime > 0;
    const GamePlayMode mode = Mode();
    engine::Ref<InGameManager> self(this);
    if (mode == GamePlayMode::Single_Stage) {
        if (mainPlayer) mainPlayer->ResetPlayer(limitBullet);
        if (Node* banner = startGroup.get()) {
            if (auto* label = banner->GetComponentInChildren<ui::Label>(true))
                label->SetText(FormatText(StringDatabase::GetString("UI_InGame_Stage"),
                                          {(data != nullptr ? data->index : 0) + 1}));
            match_ui::ReplayTweensInChildren(banner);
            SetActive(banner, true);
        }
        if (PlayerManager* player = mainPlayer.get()) co_await player->StartDirection();
        OnChangeWind(glm::vec3(0.0f));
        co_await engine::WaitSeconds(1.4);
        const bool tutorial = IsTutorialStage();
        if (tutorial) SetActive(tutorial_1_EquipRifle_Desc.get(), true);
        StageControllerBase* stage = stageController.get();
        if (stage != nullptr) stage->StartRoutine(stage->ReadyGame());
        if (mainPlayer) mainPlayer->isPlayerControl = true;
        SetButtonEnabled(contButton.get(), true);
        if (stage != nullptr) {
            stage->StopRoutine(stageControlLogicUpdate);
            stageControlLogicUpdate = stage->StartRoutine(stage->LogicUpdate());
        }
        SetActive(startGroup.get(), false);
        SetActive(exitButton.get(), true);
        if (timed) SetActive(inGameTimmerObject.get(), true);
        if (tutorial) {
            for (Node* hidden : {exitButton.get(), changeWeaponButton.get(), disableWindUseItemButton.get(),
                                 zoomUseItemButton.get()})
                SetActive(hidden, false);
        }
        apearBonusCount = 0;
        isGameStart = true;
    } else if (mode == GamePlayMode::Single_Mode || mode == GamePlayMode::Single_Mini) {
        if (PlayerManager* player = mainPlayer.get()) {
            player->ResetPlayer(limitBullet);
            player->StartRoutine(player->StartDirection());
        }
        SetActive(readyLabel.get(), true);
        match_ui::ReplayTweensInChildren(readyLabel.get());
        co_await engine::WaitSeconds(1.7);
        SetActive(goLabel.get(), true);
        match_ui::ReplayTweensInChildren(goLabel.get());
        if (mainPlayer) mainPlayer->isPlayerControl = true;
        SetButtonEnabled(contButton.get(), true);
        OnChangeWind(glm::vec3(0.0f));
        StageControllerBase* stage = stageController.get();
        if (stage != nullptr) {
            stage->StartRoutine(stage->ReadyGame());
            stage->StopRoutine(stageControlLogicUpdate);
            stageControlLogicUpdate = stage->StartRoutine(stage->LogicUpdate());
        }
        SetActive(exitButton.get(), true);
        if (timed) SetActive(inGameTimmerObject.get(), true);
        apearBonusCount = 0;
        isGameStart = true;
    }
}

void InGameManager::WaitState() {
    PlayerManager* player = mainPlayer.get();
    if (player != nullptr && player->equipGunController && player->userInfo)
        player->equipGunController->ChangeBullet(player->userInfo->currentBulletIndex, false);
    isUsedContinue = false;
    if (player != nullptr) player->ResetGunGuntrollerPosition();
    StageObjectResetPosition();
    StageControllerBase* stage = stageController.get();
    if (stage != nullptr && stage->isActiveAndEnabled() && stage->CheckEndGame(false)) {
        SetGameState(InGameFlowState::End);
    } else if (player != nullptr) {
        player->node()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        const float x = engine::Random::Range(-2.0f, 2.0f);
        const float y = engine::Random::Range(-2.0f, 2.0f);
        player->node()->Rotate(glm::vec3(x, y, 0.0f));
        OnChangeWind(glm::vec3(0.0f));
        player->isPlayerControl = true;
    } else {
        OnChangeWind(glm::vec3(0.0f));
    }
    if (player != nullptr) player->SetWaitPosition();
    if (stage != nullptr) stage->AllStopMoveTarget(false);
    RollBonusTarget();
}

void InGameManager::RollBonusTarget() {
    if (bonusTargetObject || apearBonusCount > 2) return;
    if (engine::Random::Range(0.0f, 100.0f) >= Common::apearBonusTargetPer) return;
    const float r2 = engine::Random::Range(0.0f, 100.0f);
    const float x = engine::Random::Range(-3.0f, 3.0f);
    float z = engine::Random::Range(20.0f, 30.0f);
    if (Node* signs = MeterSign()) {
        if (Node* wall = signs->Find("End Wall")) {
            const float front = wall->position().z - wall->localScale().z / 2.0f;
            if (z > front) z = front - 1.0f;
        }
    }
    const std::string path =
        std::string("Prefabs/Target") +
        (r2 < Common::apearCashTargetPer ? "/ParachuteBoxCashTarget" : "/ParachuteBoxCoinTarget");
    const Node* box = engine::Engine::Current().resources().LoadPrefab(path);
    if (box == nullptr) {
        engine::Log::Warning("Not found bonus target: " + path);
        return;
    }
    Node* spawned = engine::Engine::Current().Instantiate(*box, stageObject());
    spawned->SetPosition(glm::vec3(x, 0.0f, z));
    spawned->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    bonusTargetObject = spawned;
    ++apearBonusCount;
}

void InGameManager::FlyBulletState() {
    SetTimeTickSound(false);
    SetHeartHeatSound(false);
    SetActive(exitButton.get(), false);
    if (remainScopeTimeGameZoomUI) SetActive(remainScopeTimeGameZoomUI->node(), false);
    if (warringAlertUI) SetActive(warringAlertUI->node(), false);
    match_ui::ReplayTweens(magzineInfoUI.get());
    PlayerManager* player = mainPlayer.get();
    ShowRemainBullets(
        player != nullptr && player->equipGunController ? player->equipGunController->remainBulletCount : 0);
    if (player != nullptr) player->isPlayerControl = false;
    if (stageController) stageController->AllStopMoveTarget(true);
}

void InGameManager::ShowRemainBullets(int count) {
    const std::string text = std::to_string(count);
    if (stageInfoTop && stageInfoTop->remainBulletLabel) stageInfoTop->remainBulletLabel->SetText(text);
    if (Mode() == GamePlayMode::Single_Mini && singleModeInfoTop && singleModeInfoTop->remainBulletLabel)
        singleModeInfoTop->remainBulletLabel->SetText(text);
    // The magazine panel counts the same bullets: two counters that disagree would tell one lie.
    if (Node* magazine = magzineInfoUI.get()) {
        Node* label = magazine->Find("nowBullet");
        match_ui::SetLabelText(label != nullptr ? label : magazine->FindDeep("nowBullet"), text);
    }
}

engine::Routine InGameManager::ReachedBulletState() {
    co_await engine::WaitSeconds(2.0);
    if (IsSingle(Mode())) {
        // An attempt that ended while the hit was shown stays ended: the next shot is prepared only while it
        // is still being played.
        if (isGamePlaying && gameFlowState != InGameFlowState::End) {
            SetGameState(InGameFlowState::Wait);
            if (gameFlowState != InGameFlowState::End) SetActive(exitButton.get(), true);
        }
    }
    if (isChangeDefaltBullet) {
        ShowNotice(changeDefaltBulletNoticeLabel.get(),
                   StringDatabase::GetString("UI_ChangeDefaltBulletNoticeDesc"));
        isChangeDefaltBullet = false;
    }
}

void InGameManager::EndState() {
    if (!isGamePlaying) return;
    isGamePlaying = false;
    SetTimeTickSound(false);
    SetHeartHeatSound(false);
    if (remainScopeTimeGameZoomUI) SetActive(remainScopeTimeGameZoomUI->node(), false);
    // The warning frame is about the scope time of a shot; no shot is left to take.
    if (warringAlertUI) {
        SetBlink(warringAlertUI->node(), false);
        SetActive(warringAlertUI->node(), false);
    }
    zoomGaugeBlinking_ = false;
    SetActive(exitButton.get(), false);
    SetButtonEnabled(zoomButton.get(), false);
    SetButtonEnabled(fireButton.get(), false);
    SetButtonEnabled(contButton.get(), false);
    if (mainPlayer) mainPlayer->isPlayerControl = false;
    CloseEquipmentView();
    ShowStageResult();
}

// ---- Stage end, rewards and continue
// -----------------------------------------------------------------------

namespace {

Node* ChildOf(Node* parent, const char* path) {
    return parent != nullptr ? parent->Find(path) : nullptr;
}

void SetChildActive(Node* parent, const char* path, bool active) {
    SetActive(ChildOf(parent, path), active);
}

void SetBar(Node* group, float value) {
    Node* bar = ChildOf(group, "Progress Bar");
    if (bar == nullptr) return;
    if (auto* progress = bar->GetComponent<ui::ProgressBar>())
        progress->SetValue(std::clamp(value, 0.0f, 1.0f));
}

std::string Thousands(long long value) {
    return FormatInteger(value, "#,##0");
}

}  // namespace

int InGameManager::GetRewardGold(MedalType, MedalType nowMedal) const {
    const StageData* stage = Common::nowStageData.get();
    return stage != nullptr ? StageRewardRules::RewardGoldFor(*stage, nowMedal) : 0;
}

void InGameManager::ShowStageResult() {
    const GamePlayMode mode = Mode();
    if (mode == GamePlayMode::Single_Mode || mode == GamePlayMode::Single_Mini)
        ShowTimeRaceResult();
    else if (stageController && stageController->stageEndState == StageEndState::Success)
        StartRoutine(StageClearResult());
    else
        ShowStageFailResult();
}

void InGameManager::ShowTimeRaceResult() {
    Node* panel = rushResultGroup.get();
    UserInfo* user = Common::mainUserInfo.get();
    const int score = stageController ? stageController->currentScore : 0;
    SoundManager::Instance()->PlaySFX("std_clearstage");
    SetActive(panel, true);
    SetChildActive(panel, "Buttons", false);
    match_ui::SetChildLabelText(panel, "ScoreLabel", Thousands(score));
    if (Mode() == GamePlayMode::Single_Mini) {
        SetChildActive(panel, "BestScore", false);
        SetChildActive(panel, "NewRecordMark", false);
    } else {
        int* best = nullptr;
        if (user != nullptr && Common::singleModeData) {
            const auto index = static_cast<std::size_t>(Common::singleModeData->index);
            if (index < user->singleModeBestScore.size()) best = &user->singleModeBestScore[index];
        }
        const int stored = best != nullptr ? *best : 0;
        SetChildActive(panel, "BestScore", true);
        match_ui::SetChildLabelText(panel, "BestScore", FormatInteger(stored, "#,###"));
        if (stored == 0 || stored < score) {
            SetChildActive(panel, "NewRecordMark", true);
            match_ui::ReplayTweens(ChildOf(panel, "NewRecordMark"));
            if (best != nullptr) *best = score;
            match_ui::SetChildLabelText(panel, "BestScore", FormatInteger(score, "#,###"));
        } else {
            SetChildActive(panel, "NewRecordMark", false);
        }
        MatchSeams::UpdateLeaderBoard(GamePlayMode::Single_Mode);
    }
    const int prize = StageRewardRules::TimeRacePrize(score);
    match_ui::SetChildLabelText(panel, "PrizeLabel", Thousands(prize));
    if (user != nullptr) user->SetUserGold(prize, "TimeRaceReward");  // saves the new best too
    SetChildActive(panel, "Buttons", true);
}

void InGameManager::ShowExpBar(int level, int exp) {
    Node* group = ChildOf(stageSuccessResultGroup.get(), "UserInfoGroup");
    GameDataBase* data = GameDataBase::GetInstance();
    if (data->IsMaxLevel(level)) {
        match_ui::SetChildLabelText(group, "Progress Bar/ProgressLabel", "MAX");
        SetBar(group, 1.0f);
        return;
    }
    const float have = data->DisplayExp(level, exp);
    const float need = data->DisplayNextExp(level);
    match_ui::SetChildLabelText(group, "Progress Bar/ProgressLabel",
                                FormatText("{0}/{1}", {static_cast<int>(have), static_cast<int>(need)}));
    SetBar(group, need > 0.0f ? have / need : 1.0f);
}

engine::Routine InGameManager::StageClearResult() {
    resultRunning_ = true;
    engine::Ref<InGameManager> self(this);
    Node* panel = stageSuccessResultGroup.get();
    Node* group = ChildOf(panel, "UserInfoGroup");
    UserInfo* user = Common::mainUserInfo.get();
    std::shared_ptr<const StageData> stage = Common::nowStageData;
    GameDataBase* data = GameDataBase::GetInstance();
    if (user == nullptr || !stage || !stageController) {
        engine::Log::Error("InGameManager: no profile or stage to settle the clear");
        resultRunning_ = false;
        co_return;
    }
    const int score = stageController->currentScore;

    int displayedLevel = user->level;
    float beforeExp = data->DisplayExp(user->level, user->expValue);
    SetActive(UnlockNewItem.get(), false);
    SetChildActive(panel, "Buttons", false);

    // Only the frontier stage opens the next one and pays experience; a replay pays gold alone.
    bool isGetRewradEXP = false;
    if (user->currentStageIndex == stage->index) {
        user->currentStageIndex += 1;
        isGetRewradEXP = true;
    }
    const bool paysExp = isGetRewradEXP;

    const MedalType medal = StageRewardRules::MedalFor(*stage, score);
    const auto medalIndex = static_cast<std::size_t>(stage->index);
    const MedalType stored =
        medalIndex < user->currentMedalTypes.size() ? user->currentMedalTypes[medalIndex] : MedalType::Size;
    const int gold = GetRewardGold(stored, medal);

    if (stage->index < Common::showStageClearBonusCoinRewardButton) {
        SetActive(stageClearBonusCoinRewardButton.get(), false);
    } else {
        stageClearCoin = gold;
        rewardVideoPrice = gold * Common::stageClearBonusCoinReward;
        SetActive(stageClearBonusCoinRewardButton.get(), true);
        if (stageClearBonusCoinReward)
            stageClearBonusCoinReward->SetText("x" + std::to_string(Common::stageClearBonusCoinReward));
    }
    if (medalIndex < user->currentMedalTypes.size() &&
        (stored == MedalType::Size || StageRewardRules::RanksAbove(medal, stored)))
        user->currentMedalTypes[medalIndex] = medal;

    user->SetUserGold(gold, "StageClearReward");
    SoundManager::Instance()->PlaySFX("std_clearstage");
    match_ui::SetChildLabelText(panel, "ScoreLabel", Thousands(score));
    if (Node* medalNode = ChildOf(panel, "MedalSprite")) {
        SetActive(medalNode, medal != MedalType::Size);
        if (auto* sprite = medalNode->GetComponent<ui::Sprite>();
            sprite != nullptr && medal != MedalType::Size)
            sprite->SetSpriteName(std::string(EnumName(medal)));
    }
    match_ui::SetChildLabelText(panel, "PrizeLabel", Thousands(gold));
    SetChildActive(panel, "MedalSprite/WinRay", medal == MedalType::GoldMedal);
    SetActive(panel, true);

    if (isGetRewradEXP) {
        match_ui::SetChildLabelText(group, "Value", std::to_string(user->level));
        if (data->IsMaxLevel(user->level)) isGetRewradEXP = false;
        ShowExpBar(user->level, user->expValue);
    }
    SetActive(group, paysExp);

    if (medal == MedalType::GoldMedal) {
        SoundManager::Instance()->PlaySFX("std_ingame_goldmedal");
        match_ui::ReplayTweens(ChildOf(panel, "MedalSprite"));
        co_await engine::WaitSeconds(1.8);
        if (!self) co_return;
    }

    const int rewardExp = stage->rewardExp;
    if (isGetRewradEXP) {
        const float rate = StageRewardRules::CountUpRate(rewardExp);
        float currentRewardEXP = 0.0f;
        while (currentRewardEXP < static_cast<float>(rewardExp)) {
            co_await engine::NextFrame();
            if (!self) co_return;
            const float step = rate * engine::Time::deltaTime();
            beforeExp += step;
            currentRewardEXP += step;
            SoundManager::Instance()->PlaySFX("sys_gageprogress");
            match_ui::SetChildLabelText(group, "Value", std::to_string(displayedLevel));
            const float next = data->DisplayNextExp(displayedLevel);
            SetBar(group, next > 0.0f ? beforeExp / next : 1.0f);
            match_ui::SetChildLabelText(
                group, "Progress Bar/ProgressLabel",
                FormatNumber(beforeExp, "#,##0") + " / " + FormatNumber(next, "#,##0"));
            if (next > 0.0f && beforeExp >= next) {
                SoundManager::Instance()->PlaySFX("std_levelup");
                match_ui::SetChildLabelText(levelupGroup.get(), "Level/LevelLabel",
                                            std::to_string(displayedLevel + 1));
                match_ui::SetChildLabelText(
                    group, "Progress Bar/ProgressLabel",
                    FormatNumber(next, "#,##0") + " / " + FormatNumber(next, "#,##0"));
                SetBar(group, 1.0f);
                match_ui::ReplayTweensInChildren(levelupGroup.get());
                SetActive(levelupGroup.get(), true);
                co_await engine::WaitSeconds(2.0);
                if (!self) co_return;
                SetActive(levelupGroup.get(), false);
                beforeExp = 0.0f;
                displayedLevel += 1;
            }
        }
        ShowExpBar(displayedLevel, user->expValue + rewardExp);
    }

    const bool levelUp = isGetRewradEXP && user->SetUserExpIsLevelUp(rewardExp);
    user->SaveData();
    if (paysExp) {
        match_ui::SetChildLabelText(group, "Value", std::to_string(user->level));
        ShowExpBar(user->level, user->expValue);
    }

    bool openedMenu = false;
    if (levelUp) {
        MoveOpenMenuManager* menus = MoveOpenMenuManager::Instance();
        openedMenu = menus->CheckOpenMenu();
        if (menus->CheckOpenItem()) {
            SetActive(UnlockNewItem.get(), true);
            // Still news without the equipment view, but not a button that does nothing.
            SetNodeButtonEnabled(UnlockNewItem.get(), MatchSeams::HasEquipmentView());
            match_ui::ReplayTweens(UnlockNewItem.get());
        }
    }

    MatchSeams::UpdateLeaderBoard(GamePlayMode::Single_Stage);
    if (stage->index + 1 >= static_cast<int>(data->stageDatase.size())) {
        SetChildActive(panel, "Buttons/NextStageButton", false);
        if (Node* buttons = ChildOf(panel, "Buttons"))
            if (auto* grid = buttons->GetComponent<ui::Grid>()) grid->Reposition();
    }
    MatchSeams::ReevaluateAchievements();

    bool isReviewPopup = false;
    if (!openedMenu && Prefs::GetInt(PrefsKeys::ReviewPopupShowCount, 0) <= 0 &&
        user->currentStageIndex >= 5) {
        co_await engine::WaitSeconds(1.0);
        if (!self) co_return;
        isReviewPopup = true;
        PopupDialogController::Create(StringDatabase::GetString("UI_ReviewTitle"),
                                      StringDatabase::GetString("UI_ReviewDesc"), PopupType::MB_OKCancle,
                                      node(), "OnReviewWrite", "");
    }
    SetChildActive(panel, "Buttons", true);
    if (isReviewPopup)
        Prefs::SetInt(PrefsKeys::ReviewPopupShowCount, Prefs::GetInt(PrefsKeys::ReviewPopupShowCount, 0) + 1);
    resultRunning_ = false;
}

void InGameManager::ShowStageFailResult() {
    Node* panel = stageFailResultGroup.get();
    SoundManager::Instance()->PlaySFX("std_failstage");
    SetActive(panel, true);
    match_ui::SetChildLabelText(panel, "ContinueButtonGroups/ContinueButtonUseCash/CashLabel",
                                Thousands(StageRewardRules::ContinuePrice(stageContinueCount)));
    match_ui::SetChildLabelText(panel, "BulletGroups/ContinueAddBulletLabel",
                                std::to_string(Common::stageContinueAddBullet));
    match_ui::SetChildLabelText(
        panel, "ContinueDescLabel",
        FormatText(StringDatabase::GetString("UI_GameContinueDesc"), {Common::stageContinueAddBullet}));
    SetChildActive(panel, "Buttons", true);
}

void InGameManager::OnStageContinueUseCash() {
    UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr) return;
    const int price = StageRewardRules::ContinuePrice(stageContinueCount);
    if (user->cash < price) {
        PopupDialogController* popup =
            PopupDialogController::Create(StringDatabase::GetString("UI_DialogTitleMessage"),
                                          StringDatabase::GetString("UI_NotEnoughCashDesc"),
                                          PopupType::MB_OKCancle, node(), "OnMoveCharge", "");
        // Without a shop to go to, the offer's OK cannot be taken; Cancel closes the box.
        if (popup != nullptr && !MatchSeams::HasChargeShop() && popup->dialogButtons)
            SetNodeButtonEnabled(popup->dialogButtons->node()->Find("ConfirmButton"), false);
        return;
    }
    PopupDialogController::Create(
        StringDatabase::GetString("UI_StageContinueUseCashTitle"),
        FormatText(StringDatabase::GetString("UI_StageContinueUseCashDesc"), {price}), PopupType::MB_OKCancle,
        node(), "StageContinueUseCashStartSave", "");
}

void InGameManager::StageContinueUseCashStartSave() {
    UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr) return;
    const int price = StageRewardRules::ContinuePrice(stageContinueCount);
    // The balance may have changed since the question was asked (the shop is one tap away).
    if (user->cash < price) {
        OnStageContinueUseCash();
        return;
    }
    user->SetUserCash(-price, "StageContinue");
    if (MatchSeams::IsSignedIn()) {
        SetLoading(true);
        MatchSeams::CloudSave(node(), "StageContinueUseCashEndSave", false);
    } else {
        ContinueStage();
    }
}

void InGameManager::StageContinueUseCashEndSave(std::string) {
    SetLoading(false);
    ContinueStage();
}

void InGameManager::OnStageContinueUseAD() {
    SetLoading(true);
    isAdContinue = true;
    if (!platform::Advertising::Get().ShowRewardAd()) {
        isAdContinue = false;
        SetLoading(false);
    }
}

void InGameManager::OnAdCancleCallback() {
    SetLoading(false);
}

engine::Routine InGameManager::ContinueAfterVideo() {
    co_await engine::WaitSeconds(0.5);
    SetLoading(false);
    ContinueStage();
}

void InGameManager::ContinueStage() {
    std::shared_ptr<const StageData> stage = Common::nowStageData;
    const Node* stageTemplate = stage ? engine::Engine::Current().resources().LoadPrefab(
                                            "Prefabs/StageLevelData/" + stage->stagePrefName)
                                      : nullptr;
    if (stageTemplate == nullptr) {
        engine::Log::Error("Not found stage level data.");
        return;
    }
    if (stageContinueCount < 2) ++stageContinueCount;
    isGamePlaying = true;
    GameManager::Instance()->showedInterstitialAdCount += 1;

    Node* fresh = engine::Engine::Current().Instantiate(*stageTemplate);
    auto* controller = fresh->GetComponent<StageControllerBase>();
    if (controller == nullptr) {
        engine::Log::Error("Stage template " + stage->stagePrefName + " has no stage controller");
        engine::Engine::Current().Destroy(fresh);
        return;
    }
    if (StageControllerBase* old = stageController.get()) {
        controller->currentScore = old->currentScore;
        controller->currentStep = old->currentStep;
        old->StopRoutine(stageControlLogicUpdate);
        engine::Engine::Current().Destroy(old->node());
    }
    bonusTargetObject.reset();
    zoomedObjects_.clear();
    stageController = controller;
    stageControlLogicUpdate = controller->StartRoutine(controller->LogicUpdate());

    isUsedContinue = true;
    controller->isTimeOut = false;
    controller->stageEndState = StageEndState::NotYet;
    controller->stageData = stage;
    if (stage->limitTime != 0) controller->remainTime = static_cast<float>(stage->limitTime);

    if (PlayerManager* player = mainPlayer.get(); player != nullptr && player->equipGunController)
        player->equipGunController->remainBulletCount = Common::stageContinueAddBullet;
    ShowRemainBullets(Common::stageContinueAddBullet);
    SetActive(stageFailResultGroup.get(), false);
    SetGameState(InGameFlowState::Wait);
    if (gameFlowState != InGameFlowState::End) SetActive(exitButton.get(), true);
}

void InGameManager::OnClickStageClearBonusCoinReward() {
    if (MatchSeams::IsNetworkReachable()) {
        PopupDialogController::Create(StringDatabase::GetString("UI_DialogTitleMessage"),
                                      FormatText(StringDatabase::GetString("UI_StageClearBonusCoinDesc"),
                                                 {Common::stageClearBonusCoinReward}),
                                      PopupType::MB_OKCancle, node(), "StartStageClearBonusCoinReward", "");
    } else {
        PopupDialogController::Create(StringDatabase::GetString("UI_DialogTitleMessage"),
                                      StringDatabase::GetString("SYSTEM_MSG_UnableConnectNetwork"),
                                      PopupType::MB_OK, node(), "", "");
    }
}

void InGameManager::StartStageClearBonusCoinReward() {
    SetLoading(true);
    isRewardAdsSuccess = false;
    SetActive(stageClearBonusCoinRewardButton.get(), false);
    if (!platform::Advertising::Get().ShowRewardAd()) SetLoading(false);
}

void InGameManager::onReward() {
    if (isAdContinue) {
        isAdContinue = false;
        StartRoutine(ContinueAfterVideo());
        return;
    }
    isRewardAdsSuccess = true;
    rewardVideoPrice -= stageClearCoin;  // the extra gold: the clear gold once more
    StartRoutine(PayOutBonusCoin());
}

void InGameManager::onRewardClosed() {
    SetLoading(false);
    if (isAdContinue) {
        isAdContinue = false;
        return;
    }
    isRewardAdsSuccess = false;
    rewardVideoPrice = 0;
}

void InGameManager::onRewardAdFailedToShow() {
    if (isAdContinue) {
        SetLoading(false);
        PopupDialogController::Create(StringDatabase::GetString("UI_VideoAdFailTitle"),
                                      StringDatabase::GetString("UI_VideoAdFailDesc"), PopupType::MB_OK,
                                      node(), "", "");
        isAdContinue = false;
        return;
    }
    isRewardAdsSuccess = false;
    rewardVideoPrice = GameDataBase::GetInstance()->rewardVideoPrice / 2;
    StartRoutine(PayOutBonusCoin());
}

engine::Routine InGameManager::PayOutBonusCoin() {
    co_await engine::WaitSeconds(0.5);
    match_ui::SetChildLabelText(stageSuccessResultGroup.get(), "PrizeLabel",
                                Thousands(stageClearCoin + rewardVideoPrice));
    if (UserInfo* user = Common::mainUserInfo.get())
        user->SetUserGold(rewardVideoPrice, "StageClearBonusCoinReward");
    if (MatchSeams::IsSignedIn()) {
        MatchSeams::CloudSave(node(), "RewardAdsEndCloudSave", false);
    } else {
        SetLoading(false);
        OpenBonusCoinDialog("");
    }
}

void InGameManager::RewardAdsEndCloudSave(std::string result) {
    SetLoading(false);
    OpenBonusCoinDialog(" \n" + result);
}

void InGameManager::OpenBonusCoinDialog(const std::string& saveText) {
    const char* title = isRewardAdsSuccess ? "UI_AdRewardSuccessTitle" : "UI_VideoAdFailTitle";
    const char* desc = isRewardAdsSuccess ? "UI_AdRewardSuccessDesc" : "UI_VideoAdFailDesc";
    const std::string text =
        FormatText(StringDatabase::GetString(desc), {Thousands(stageClearCoin + rewardVideoPrice)}) +
        saveText;
    PopupDialogController::Create(StringDatabase::GetString(title), text, PopupType::MB_OK, node(),
                                  "RewardAdsEndBGMCheck", "");
}

void InGameManager::OnNewItemOpenButton() {
    if (IsTutorialStage()) return;
    CloseEquipmentView();
    equipmentView_ =
        MatchSeams::OpenEquipmentView(uiPopupCenterPanel.get(), node(), "OnCloseNewItemOpenButton");
    if (Node* view = equipmentView_.get()) {
        view->SetLocalScale(glm::vec3(0.935f, 0.935f, 1.0f));
        equipmentViewClose_ = "OnCloseNewItemOpenButton";
    }
}

void InGameManager::OnUnLockNewItemMoveMenu() {
    OnNewItemOpenButton();
}

void InGameManager::OnCloseNewItemOpenButton() {
    equipmentView_.reset();
    if (mainPlayer) mainPlayer->ResetPlayerItem();
    ResetItemButtonsInfo();
    CheckWeaponRepairAlert();
}

void InGameManager::OnMoveCharge() {
    if (IsChargeShopOpen()) return;
    chargeShop_ = MatchSeams::OpenChargeShop(uiPopupCenterPanel.get());
    if (Node* shop = chargeShop_.get()) shop->SetLocalScale(glm::vec3(0.935f, 0.935f, 1.0f));
    if (mainPlayer) mainPlayer->isPlayerControl = false;
}

void InGameManager::OnReviewWrite() {
    MatchSeams::OpenUrl(GameDataBase::GetInstance()->marketUrl);
}

bool InGameManager::IsEquipmentViewOpen() const {
    const Node* view = equipmentView_.get();
    return view != nullptr && view->activeInHierarchy() && !view->destroying();
}

bool InGameManager::IsChargeShopOpen() const {
    const Node* shop = chargeShop_.get();
    return shop != nullptr && shop->activeInHierarchy() && !shop->destroying();
}

void InGameManager::CloseEquipmentView() {
    if (!IsEquipmentViewOpen()) {
        equipmentView_.reset();
        return;
    }
    engine::Engine::Current().Destroy(equipmentView_.get());
    equipmentView_.reset();
    // Closing it from here does what its own close button would.
    const std::string close = std::exchange(equipmentViewClose_, std::string());
    if (!close.empty()) engine::SendMessage(node(), close);
}

// ---- Exit, restart and scene changes
// -----------------------------------------------------------------------

namespace {

bool ReviewPromptShown() {
    return Prefs::GetInt(PrefsKeys::ReviewPopupShowCount, 0) > 0;
}

}  // namespace

bool InGameManager::InterstitialCountReached() const {
    return GameManager::Instance()->showedInterstitialAdCount >=
           GameDataBase::GetInstance()->interstitialAdGameCount;
}

void InGameManager::SetLoading(bool show) {
    SetActive(loadingTopPanel.get(), show);
}

void InGameManager::SilenceAudioListener() {
    if (mainPlayer && mainPlayer->audioListener) mainPlayer->audioListener->SetActive(false);
}

void InGameManager::RestoreAudioListener() {
    Node* listener = mainPlayer ? mainPlayer->audioListener.get() : nullptr;
    if (listener != nullptr && !listener->activeSelf() && Prefs::GetBoolean(PrefsKeys::SettingSFX, true))
        listener->SetActive(true);
}

void InGameManager::ShowInterstitialThen(void (InGameManager::*then)()) {
    SetLoading(true);
    SilenceAudioListener();
    engine::Ref<InGameManager> self(this);
    platform::Advertising::Get().ShowInterstitial([self, then] {
        if (InGameManager* match = self.get()) (match->*then)();
    });
}

void InGameManager::OnExitButton() {
    if (exitDialogObject || !isGamePlaying || isGoMainLobby) return;
    PopupDialogController* dialog = PopupDialogController::Create(
        StringDatabase::GetString("UI_DialogTitleExit"), StringDatabase::GetString("UI_EndGameGoToLobby"),
        PopupType::MB_OKCancle, node(), "OnExitButtonConfirm", "OnExitButtonCancel");
    exitDialogObject = dialog != nullptr ? dialog->node() : nullptr;
    // Over the equipment view the match is already held; the dialog only asks.
    if (!IsEquipmentViewOpen()) PauseForExitDialog();
}

void InGameManager::PauseForExitDialog() {
    // Cancelling gives back only what the pause took: during a flight or the hit wait there is no control.
    controlBeforeExitPause_ = mainPlayer && mainPlayer->isPlayerControl;
    if (mainPlayer) mainPlayer->isPlayerControl = false;
    engine::Time::SetTimeScale(0.0f);
    if (stageController) stageController->AllStopMoveTarget(true);
    exitPaused_ = true;
}

void InGameManager::OnExitButtonCancel() {
    if (exitPaused_) {
        exitPaused_ = false;
        if (mainPlayer) mainPlayer->isPlayerControl = controlBeforeExitPause_ && isGamePlaying;
        engine::Time::SetTimeScale(1.0f);
        if (stageController) stageController->AllStopMoveTarget(false);
    }
    exitDialogObject.reset();
}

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

void InGameManager::OnMoveLobby() {
    if (isGoMainLobby) return;  // one departure is enough
    isGoMainLobby = true;
    SetLoading(true);
    const GamePlayMode mode = Mode();
    const bool due =
        InterstitialCountReached() &&
        (ReviewPromptShown() || (Common::mainUserInfo && Common::mainUserInfo->currentStageIndex >= 5));
    const bool always = mode == GamePlayMode::Single_Mode || mode == GamePlayMode::Single_Mini ||
                        mode == GamePlayMode::OfflineBattle;
    if (always || due)
        StartRoutine(LeaveThroughInterstitial());
    else
        GoMoveLobby();
}

engine::Routine InGameManager::LeaveThroughInterstitial() {
    SilenceAudioListener();
    co_await engine::WaitSeconds(0.1);
    engine::Ref<InGameManager> self(this);
    platform::Advertising::Get().ShowInterstitial([self] {
        if (self) self->GoMoveLobby();
    });
}

void InGameManager::GoMoveLobby() {
    if (leavingForScene_) return;
    leavingForScene_ = true;
    StartRoutine(LoadLobby());
}

engine::Routine InGameManager::LoadLobby() {
    engine::AsyncOperation* load = engine::Engine::Current().LoadSceneAsync("1_Lobby");
    if (load == nullptr || load->failed()) {
        engine::Log::Error("InGameManager: the lobby scene cannot be loaded");
        leavingForScene_ = false;
        isGoMainLobby = false;
        SetLoading(false);
        co_return;
    }
    load->allowSceneActivation = false;
    while (load->progress() < 0.9f)
        co_await engine::NextFrame();
    load->allowSceneActivation = true;
}

void InGameManager::OnRestart() {
    const GamePlayMode mode = Mode();
    const bool failed = mode == GamePlayMode::Single_Stage && stageController &&
                        stageController->stageEndState == StageEndState::Fail;
    const bool reviewed = ReviewPromptShown();
    const bool throughAdvert = (failed && reviewed) || mode == GamePlayMode::Single_Mode ||
                               mode == GamePlayMode::Single_Mini || (InterstitialCountReached() && reviewed);
    if (throughAdvert)
        ShowInterstitialThen(&InGameManager::Restart);
    else
        Restart();
}

void InGameManager::Restart() {
    RestoreAudioListener();
    SetLoading(false);
    std::shared_ptr<const StageData> stage = Common::nowStageData;
    if (!stage) {
        engine::Log::Error("Not found stage level data.");
        return;
    }
    engine::Engine& engine = engine::Engine::Current();
    const std::string path = "Prefabs/StageLevelData/" + stage->stagePrefName;
    if (!beforeStagePrefName.empty() && beforeStagePrefName != stage->stagePrefName)
        engine.resources().Unload("Prefabs/StageLevelData/" + beforeStagePrefName);
    const Node* stageTemplate = engine.resources().LoadPrefab(path);
    if (stageTemplate == nullptr) {
        engine::Log::Error("Not found stage level data.");
        return;
    }
    Node* fresh = engine.Instantiate(*stageTemplate);
    auto* controller = fresh->GetComponent<StageControllerBase>();
    if (controller == nullptr) {
        engine::Log::Error("Stage template " + stage->stagePrefName + " has no stage controller");
        engine.Destroy(fresh);
        return;
    }
    if (StageControllerBase* old = stageController.get()) {
        old->StopRoutine(stageControlLogicUpdate);
        engine.Destroy(old->node());
    }
    bonusTargetObject.reset();
    zoomedObjects_.clear();
    isUsedZoomItemInTurn = false;
    stageController = controller;
    controller->isTimeOut = false;
    controller->stageEndState = StageEndState::NotYet;
    controller->stageData = stage;
    stageControlLogicUpdate = {};
    if (IsTutorialStage()) SetActive(fresh->Find("TutorialPointSphere"), false);
    for (Node* panel : {stageSuccessResultGroup.get(), stageFailResultGroup.get(), rushResultGroup.get()})
        SetActive(panel, false);
    SetActive(levelupGroup.get(), false);
    if (PlayerManager* player = mainPlayer.get()) {
        player->node()->SetRotation(glm::quat(
            glm::radians(glm::vec3(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                                   engine::Random::Range(-1.0f, 1.0f)))));
        player->ResetPlayerItem();
        player->SetWaitPosition();
    }
    SetGameState(InGameFlowState::Initilaize);
    beforeStagePrefName = stage->stagePrefName;
}

void InGameManager::OnNextStage() {
    if (InterstitialCountReached() && ReviewPromptShown())
        ShowInterstitialThen(&InGameManager::NextStage);
    else
        NextStage();
}

void InGameManager::NextStage() {
    RestoreAudioListener();
    SetLoading(false);
    std::shared_ptr<const StageData> current = Common::nowStageData;
    if (!current) return;
    const auto& stages = GameDataBase::GetInstance()->stageDatase;
    auto found = stages.find(current->index + 1);
    if (found == stages.end() || !found->second) {
        engine::Log::Warning("InGameManager: there is no stage after " + std::to_string(current->index));
        return;
    }
    std::shared_ptr<const StageData> next = found->second;
    if (next->mapSceneName != current->mapSceneName) {
        SetLoading(true);
        StartRoutine(LoadNextMap(next));
        return;
    }
    Common::nowStageData = next;
    Restart();
}

engine::Routine InGameManager::LoadNextMap(std::shared_ptr<const StageData> next) {
    if (leavingForScene_) co_return;
    engine::AsyncOperation* load = engine::Engine::Current().LoadSceneAsync(next->mapSceneName);
    if (load == nullptr || load->failed()) {
        engine::Log::Error("InGameManager: the map scene " + next->mapSceneName + " cannot be loaded");
        SetLoading(false);
        co_return;
    }
    leavingForScene_ = true;
    load->allowSceneActivation = false;
    while (load->progress() < 0.9f)
        co_await engine::NextFrame();
    Common::nowStageData = next;
    load->allowSceneActivation = true;
    SoundManager::Instance()->StopBGM();
}

void InGameManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    if (GameManager::Instance()->isPurchasing) return;
    if (!IsSingle(Mode())) return;  // the two-player modes handle a pause through their room
    OnExitButton();
    if (remainScopeTimeGameZoomUI) SetActive(remainScopeTimeGameZoomUI->node(), false);
    if (mainPlayer) mainPlayer->SetWaitPosition();
}

void InGameManager::OnApplicationFocus(bool) {
    // Only a folding screen needs a new layout on focus, and this build knows of none.
}

// ---- Per frame and per physics step
// ------------------------------------------------------------------------

void InGameManager::Update() {
    RelayScreenWhenResized();
    HandleBackKey();
    const GamePlayMode mode = Mode();
    if (!IsSingle(mode)) return;
    UpdateZoomGauge();
    UpdateStageTime();
    RelayLeftButtons();
    StageControllerBase* stage = stageController.get();
    if (stage != nullptr && stage->isCheckNoTarget && stage->stageEndState == StageEndState::NotYet &&
        BulletsLeftOf(mainPlayer.get()) > 0 && gameFlowState != InGameFlowState::End &&
        stage->CheckEndGame(false))
        SetGameState(InGameFlowState::End);
}

void InGameManager::LateUpdate() {
    // After the shooter and the state routines have had their say for this frame.
    if (IsSingle(Mode())) KeepOneTutorialHint();
}

void InGameManager::FixedUpdate() {
    if (emoticonGroups && emoticonGroups->activeSelf()) {
        emoticonTimer += engine::Time::deltaTime();
        if (emoticonTimer > static_cast<float>(emoticonWaitingTime)) {
            SetActive(emoticonGroups.get(), false);
            emoticonTimer = 0.0f;
        }
    }
}

void InGameManager::HandleBackKey() {
    if (!engine::Engine::Current().input().backKeyDown()) return;
    if ((loadingTopPanel && loadingTopPanel->activeInHierarchy()) ||
        (loadingPanel && loadingPanel->activeInHierarchy()))
        return;
    if (auto* popup = engine::Engine::Current().FindObjectOfType<PopupDialogController>()) {
        popup->AndroidBackKey();
        return;
    }
    if (IsChargeShopOpen()) {
        SoundManager::Instance()->PlaySFX("sys_back_button");
        engine::Engine::Current().Destroy(chargeShop_.get());
        chargeShop_.reset();
        if (mainPlayer && isGamePlaying) mainPlayer->isPlayerControl = true;
        return;
    }
    if (IsEquipmentViewOpen()) {
        SoundManager::Instance()->PlaySFX("sys_back_button");
        CloseEquipmentView();
        return;
    }
    if (!IsSingle(Mode()) && Mode() != GamePlayMode::OfflineBattle) return;
    if (isGoMainLobby) return;
    for (Node* panel : {stageSuccessResultGroup.get(), stageFailResultGroup.get(), rushResultGroup.get()}) {
        Node* buttons = panel != nullptr ? panel->Find("Buttons") : nullptr;
        if (buttons != nullptr && buttons->activeInHierarchy()) {
            OnExitButtonCancel();
            OnResultConfirm();
            SoundManager::Instance()->PlaySFX("sys_back_button");
            return;
        }
    }
    if (!exitDialogObject && isGamePlaying) {
        SoundManager::Instance()->PlaySFX("sys_back_button");
        OnExitButton();
    }
}

void InGameManager::KeepOneTutorialHint() {
    Node* hints[3] = {tutorial_1_EquipRifle_Desc.get(), tutorial_2_Aim_Desc.get(),
                      tutorial_3_Shot_Desc.get()};
    const PlayerManager* player = mainPlayer.get();
    // Hints belong to aiming on the tutorial stage: none during flight, after the end or on later stages.
    const bool aiming = IsTutorialStage() && isGamePlaying && player != nullptr &&
                        (gameFlowState == InGameFlowState::Start || gameFlowState == InGameFlowState::Wait);
    const bool raised = player != nullptr && (player->playerState == PlayerActionState::FireReady ||
                                              player->playerState == PlayerActionState::Zoom ||
                                              player->playerState == PlayerActionState::FireZoomReady);
    // The first hint asks to raise the rifle; the other two are about aiming and firing it.
    bool allowed[3] = {aiming && !raised, aiming && raised, aiming && raised};
    // Of two hints up at once the later step is the one that still applies.
    bool shown = false;
    for (int i = 2; i >= 0; --i) {
        Node* hint = hints[i];
        if (hint == nullptr || !hint->activeSelf()) continue;
        if (!allowed[i] || shown)
            SetActive(hint, false);
        else
            shown = true;
    }
}

void InGameManager::UpdateZoomGauge() {
    // The gauge shows the scope time wherever that time runs down.
    const bool gauged = ShootingRules::HasScopeTimeLimit();
    ui::Sprite* gauge = remainScopeTimeGameZoomUI.get();
    PlayerManager* player = mainPlayer.get();
    // The gauge and its warning frame belong to a running attempt; the end put them away.
    if (!gauged || !isGamePlaying || gauge == nullptr || player == nullptr || player->zoomTime <= 0.0f) {
        zoomGaugeBlinking_ = false;
        return;
    }
    const float fill = player->remainZoomTime / player->zoomTime;
    gauge->SetFillAmount(fill);
    Node* frame = warringAlertUI ? warringAlertUI->node() : nullptr;
    if (fill > 0.5f) {
        SetWidgetColor(gauge, kGaugeCyan);
        if (zoomGaugeBlinking_) {
            SetBlink(gauge->node(), false);
            SetBlink(frame, false);
        }
        zoomGaugeBlinking_ = false;
    } else if (!zoomGaugeBlinking_) {
        zoomGaugeBlinking_ = true;
        SetWidgetColor(gauge, kGaugeOrange);
        SetWidgetColor(warringAlertUI.get(), kGaugeOrange);
        SetBlink(gauge->node(), true);
        SetBlink(frame, true);
        SetActive(frame, true);
        if (stageController && stageController->stageEndState == StageEndState::NotYet)
            SetHeartHeatSound(true);
    } else if (fill < 0.3f) {
        SetWidgetColor(gauge, kRed);
        SetWidgetColor(warringAlertUI.get(), kRed);
    }
}

void InGameManager::UpdateStageTime() {
    StageControllerBase* stage = stageController.get();
    if (stage == nullptr) return;
    const bool undecided = stage->stageEndState == StageEndState::NotYet;
    if (ui::Label* label = remainTimeLabel.get()) {
        if (stage->remainTime < stage->waringRemainTime) {
            label->color = kRed;
            label->SetOutlineColor(glm::vec4(1.0f, 0.0f, 0.0f, 20.0f / 255.0f));
        } else {
            label->color = kWhite;
            label->SetOutlineColor(glm::vec4(0.0f, 0.0f, 0.0f, 20.0f / 255.0f));
        }
        label->SetText(FormatNumber(std::max(0.0f, stage->remainTime), "00.00"));
    }
    const StageData* data = Common::nowStageData.get();
    const bool timed = data != nullptr && data->limitTime > 0;
    if (timed && stage->remainTime < stage->waringRemainTime && stage->remainTime > 0.0f && undecided &&
        isGamePlaying)
        SetTimeTickSound(true);
    if (stage->remainTime > 0.0f || gameFlowState == InGameFlowState::End) return;
    if (undecided && stage->isTimeOut) {
        if (data == nullptr || !data->isRushMode) stage->CheckEndGame(true);
        SetGameState(InGameFlowState::End);
    }
}

void InGameManager::SetHeartHeatSound(bool on) {
    if (on) {
        if (isHeartBeatSound) return;
        isHeartBeatSound = true;
        SoundManager::Instance()->PlaySFX("ingame_heartbeat", 0.0f, true);
    } else {
        isHeartBeatSound = false;
        SoundManager::Instance()->StopSFX("ingame_heartbeat");
    }
}

void InGameManager::SetTimeTickSound(bool on) {
    if (on) {
        if (isTimeTickSound) return;
        isTimeTickSound = true;
        SoundManager::Instance()->PlaySFX("std_ingame_timecount", 0.0f, true);
    } else {
        isTimeTickSound = false;
        SoundManager::Instance()->StopSFX("std_ingame_timecount");
    }
}

// ---- Buttons and exit paths
// ----------------------------------------------------------------------------------

void InGameManager::OnShoot() {
    if (mainPlayer) mainPlayer->OnShoot();
}

void InGameManager::OnContiShoot(Node*, bool pressed) {
    if (mainPlayer) mainPlayer->isContiShoot = pressed;
}

void InGameManager::OnForceEndProcess() {
    if (stageController) stageController->CheckEndGame(true);
    SetGameState(InGameFlowState::End);
}

// ---- Shot outcome and scoring
// ---------------------------------------------------------------------------------

void InGameManager::ShowPopup(const char* path, const std::function<void(Node&)>& fill) {
    const Node* popup = engine::Engine::Current().resources().LoadPrefab(path);
    if (popup == nullptr) {
        engine::Log::Warning(std::string("Not found popup: ") + path);
        return;
    }
    Node* shown = engine::Engine::Current().Instantiate(*popup, uiPopupCenterPanel.get());
    shown->SetLocalPosition(glm::vec3(0.0f));
    shown->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (fill) fill(*shown);
}

void InGameManager::ReachedBullet(int addScore, Node* bullet, int addScoreBonus) {
    if (gameFlowState == InGameFlowState::End || gameFlowState == InGameFlowState::Network_End ||
        isRivalDisConnected)
        return;
    SetGameState(InGameFlowState::ReachedBullet);
    if (Node* previous = beforeBonusHitBulletObj.get()) {
        engine::Engine::Current().Destroy(previous);
        beforeBonusHitBulletObj.reset();
    }
    auto* flight = bullet != nullptr ? bullet->GetComponent<BulletController>() : nullptr;
    if (flight != nullptr && flight->isHitBulletHide) beforeBonusHitBulletObj = bullet;

    UserInfo* user = Common::mainUserInfo.get();
    const bool hit = addScore > 0 || addScoreBonus > 0;
    bool bonusShown = false;
    if (hit) {
        Node* hitObject = flight != nullptr ? flight->beforeHitObject.get() : nullptr;
        const std::string layer = hitObject != nullptr ? engine::Layers::LayerToName(hitObject->layer()) : "";
        if (addScoreBonus >= 1 && (layer == "BonusGold" || layer == "BonusCash")) {
            const bool gold = layer == "BonusGold";
            ShowPopup("Prefabs/UI/BonusPopup", [&](Node& popup) {
                const std::string text = "+ " + FormatNumber(addScoreBonus, "#,###");
                match_ui::SetChildLabelText(&popup, "ValueLabel", text);
                match_ui::SetChildLabelText(&popup, "ValueLabelBG", text);
                if (Node* icon = popup.Find("Icon"))
                    if (auto* sprite = icon->GetComponent<ui::Sprite>())
                        sprite->SetSpriteName(gold ? "coin" : "cash");
            });
            bonusShown = true;
            if (user != nullptr) {
                (gold ? user->gold : user->cash) += addScoreBonus;
                user->SaveData();
            }
        }
        if (addScore > 0) {
            ShowPopup("Prefabs/UI/ScorePointPopup", [&](Node& popup) {
                const std::string text = std::to_string(addScore);
                match_ui::SetChildLabelText(&popup, "ScoreLabel", text);
                match_ui::SetChildLabelText(&popup, "ScoreLabel/ScoreLabelBG", text);
                if (bonusShown) {
                    // Slides across below the bonus popup instead of its own path.
                    auto* slide = popup.GetComponent<engine::TweenPosition>();
                    if (slide == nullptr) slide = popup.AddComponent<engine::TweenPosition>();
                    slide->from = glm::vec3(1000.0f, -180.0f, 0.0f);
                    slide->to = glm::vec3(-1000.0f, -180.0f, 0.0f);
                    slide->worldSpace = false;
                    slide->PlayForward();
                    slide->ResetToBeginning();
                }
            });
        }
    } else {
        ShowPopup("Prefabs/UI/MissShotPopup", {});
        if (user != nullptr && !user->firstMissShot) {
            user->firstMissShot = true;
            user->SaveData();
        }
    }

    const bool bonusHit = addScoreBonus > 0;
    std::string voice;
    if (bonusHit)
        voice = "voice_bonus";
    else if (addScore >= 1 && addScore <= 9)
        voice = "voice_" + std::to_string(addScore);
    else if (addScore >= 10)
        voice = "voice_high_" + std::to_string(soundComboCount);
    else
        voice = "voice_missshot";
    SoundManager::Instance()->PlaySFX(voice, 0.5f);
    if (addScore == 12) {
        const Node* headShot = engine::Engine::Current().resources().LoadPrefab("Prefabs/UI/HeadShotPopup");
        if (headShot != nullptr) {
            Node* effect = engine::Engine::Current().Instantiate(*headShot, Common::AttachTargetObject.get());
            const glm::vec3 at = bullet != nullptr ? bullet->position() : glm::vec3(0.0f);
            effect->SetPosition(at + glm::vec3(0.0f, 0.15f, -0.1f));
        } else {
            engine::Log::Warning("Not found popup: Prefabs/UI/HeadShotPopup");
        }
        SoundManager::Instance()->PlaySFX("std_headshot");
    }
    if (addScore >= 10 && !bonusHit)
        soundComboCount = soundComboCount >= 4 ? 5 : soundComboCount + 1;
    else
        soundComboCount = 0;
    if (addScore >= 1) AddScore(addScore);
    if (user != nullptr && addScore >= 10 && user->firstStagePoint < 1 && !bonusHit) {
        user->firstStagePoint = addScore;
        user->SaveData();
    }
    CountCombo(addScore > 0);
    bulletController = bullet;
    if (onBulletReached) onBulletReached(addScore, addScoreBonus);
}

void InGameManager::CountCombo(bool hit) {
    // Hits within a few seconds of each other make a combo; a miss ends it.
    const double now = engine::Time::time();
    if (!hit) {
        if (comboCount_ > 0) DisComboCount();
        comboCount_ = 0;
        return;
    }
    comboCount_ = now - lastComboHitTime_ <= Common::contiComboLimitTime ? comboCount_ + 1 : 1;
    lastComboHitTime_ = now;
    if (comboCount_ >= 2)
        RefrashComboCount(comboCount_, false);
    else
        DisComboCount();
}

void InGameManager::AddScore(int addScore) {
    StageControllerBase* stage = stageController.get();
    if (stage == nullptr) return;
    const GamePlayMode mode = Mode();
    if (mode == GamePlayMode::Single_Stage) {
        stage->currentScore += addScore;
        if (stageInfoTop) stageInfoTop->AddScore(addScore);
    } else if (mode == GamePlayMode::Single_Mode || mode == GamePlayMode::Single_Mini) {
        stage->currentScore += addScore;
        if (singleModeInfoTop) singleModeInfoTop->AddScore(stage->currentScore);
    }
}

void InGameManager::RefreshBulletRemainCount() {
    Node* group = bulletRemainCountGroup.get();
    UserInfo* user = Common::mainUserInfo.get();
    if (group == nullptr || user == nullptr) return;
    const auto index = static_cast<std::size_t>(user->currentBulletIndex);
    const int count = index < user->bulletCount.size() ? user->bulletCount[index] : 0;
    const BulletData* bullet = user->GetEquipBulletDate();
    if (user->currentBulletIndex <= 0 || count <= 0 || bullet == nullptr) {
        SetActive(group, false);
        return;
    }
    SetActive(group, true);
    match_ui::SetChildLabelText(group, "BulletRemainCountLabel", FormatNumber(count, "x#"));
    if (Node* sprite = group->Find("BulletSprite"))
        if (auto* picture = sprite->GetComponent<ui::Sprite>()) picture->SetSpriteName(bullet->prefName);
    match_ui::SetChildLabelText(group, "BulletNameLabel",
                                StringDatabase::GetString("BULLET_" + std::to_string(bullet->index)));
}

void InGameManager::RefrashComboCount(int comboCount, bool) {
    Node* group = comboGroups.get();
    if (group == nullptr) return;
    SetActive(group, true);
    if (auto* label = group->GetComponentInChildren<ui::Label>(true))
        label->SetText(std::to_string(comboCount));
    match_ui::ReplayTweens(group);
}

void InGameManager::DisComboCount() {
    SetActive(comboGroups.get(), false);
}

void InGameManager::CheckWeaponRepairAlert() {
    UserInfo* user = Common::mainUserInfo.get();
    Node* alert = weaponRepairAlert.get();
    if (user == nullptr || alert == nullptr) return;
    const RifleData* rifle = user->GetEquipRifleData();
    const auto index = static_cast<std::size_t>(user->currentRiffleIndex);
    const int durability = index < user->riffleDurability.size() ? user->riffleDurability[index] : 0;
    SetActive(alert, rifle != nullptr && rifle->durability > 0 && durability <= 0);
}

void InGameManager::ShowNotice(ui::Label* label, const std::string& text) {
    if (label == nullptr) return;
    label->SetText(text);
    match_ui::ReplayTweens(label->node());
    SetActive(label->node(), true);
    StartRoutine(NoticeRoutine(label));
}

engine::Routine InGameManager::NoticeRoutine(engine::Ref<ui::Label> label) {
    co_await engine::WaitSeconds(5.0);
    if (label) SetActive(label->node(), false);
}

// ---- Wind and help items
// --------------------------------------------------------------------------------------

glm::vec2 InGameManager::CreateWindVector(float min, float max) {
    const float r1 = engine::Random::Range(0.0f, 1.0f);
    const float r2 = engine::Random::Range(0.0f, r1);
    float x = r1;
    if (engine::Random::Range(0.0f, 1.0f) > 0.5f) x = -x;
    float y = r2;
    if (engine::Random::Range(0.0f, 1.0f) > 0.5f) y = -y;
    glm::vec2 direction(x, y);
    const float length = glm::length(direction);
    direction = length < 1e-5f ? glm::vec2(0.0f) : direction / length;
    const float strength = engine::Random::Range(min, max);
    const glm::vec2 wind = direction * strength;
    engine::Log::Info("WindDirection : (" + FormatDefault(wind.x) + ", " + FormatDefault(wind.y) + ")");
    return wind;
}

float InGameManager::GetAngleFromVector(glm::vec2 v) {
    const float length = glm::length(v);
    v = length < 1e-5f ? glm::vec2(0.0f) : v / length;
    const float b = std::acos(std::clamp(v.x, -1.0f, 1.0f)) * 57.29579f;
    const float angle = v.y < 0.0f ? 360.0f - b : b;
    engine::Log::Info("Wind Angle : " + FormatDefault(angle));
    return angle;
}

void InGameManager::OnChangeWind(glm::vec3 makeWind) {
    Node* particles = FindInScene("EnvParticle");
    auto* system = particles != nullptr ? particles->GetComponent<engine::ParticleSystem>() : nullptr;
    if (windMaxValue != 0.0f) {
        SetActive(windContainer.get(), true);
        if (glm::dot(makeWind, makeWind) < 9.9999994e-11f) {
            const glm::vec2 drawn = CreateWindVector(windMinValue, windMaxValue);
            makeWind = glm::vec3(drawn, 0.0f);
        }
        windVector = makeWind;
        if (Node* container = windContainer.get()) {
            if (Node* arrow = container->Find("WindDirArrow"))
                arrow->SetLocalEulerAngles(
                    glm::vec3(0.0f, 0.0f, GetAngleFromVector(glm::vec2(windVector.x, windVector.y))));
            match_ui::SetChildLabelText(container, "WindPowerLabel",
                                        FormatNumber(glm::length(windVector), "0.#"));
            match_ui::ReplayTweens(container);
        }
        if (system != nullptr) system->velocityOverLifetime = glm::vec3(windVector.x, windVector.y, 0.0f);
    } else {
        if (system != nullptr) system->velocityOverLifetime = glm::vec3(0.0f);
        windVector = glm::vec3(0.0f);
        SetActive(windContainer.get(), false);
    }
}

void InGameManager::OnUseNoWindItem() {
    if (!isGameStart) return;
    UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr) return;
    if (user->noWindItemCount > 0) {
        match_ui::ReplayTweensInChildren(noWindItemEffect.get());
        SetActive(noWindItemEffect.get(), true);
        windVector = glm::vec3(0.0f);
        SetActive(windContainer.get(), false);
        user->noWindItemCount -= 1;
        user->SaveData();
        ResetItemButtonsInfo();
        SetNodeButtonEnabled(disableWindUseItemButton.get(), false);
        SoundManager::Instance()->PlaySFX("std_ingame_windbreak");
        return;
    }
    if (mainPlayer) mainPlayer->isPlayerControl = false;
    if (stageController) stageController->isRemainTimeStop = true;
    PopupDialogController::Create(StringDatabase::GetString("UI_WindCancelItemBuy"),
                                  StringDatabase::GetString("UI_WindCancelItemBuyDesc"),
                                  PopupType::MB_OKCancle, node(), "OnViewBuyHelpItem",
                                  "OnViewBuyHelpItemCancel");
}

Node* InGameManager::MeterSign() const {
    Node* stage = stageObject();
    if (stage == nullptr) return nullptr;
    if (Node* signs = stage->Find("MeterSign")) return signs;
    return stage->Find("MeterSign (1)");
}

void InGameManager::OnUseZoomItem() {
    if (!isGameStart) return;
    UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr) return;
    if (user->zoomItemCount <= 0) {
        if (mainPlayer) mainPlayer->isPlayerControl = false;
        if (stageController) stageController->isRemainTimeStop = true;
        PopupDialogController::Create(StringDatabase::GetString("UI_ZoomItemBuy"),
                                      StringDatabase::GetString("UI_ZoomItemBuyDesc"), PopupType::MB_OKCancle,
                                      node(), "OnViewBuyHelpItem", "OnViewBuyHelpItemCancel");
        return;
    }
    if (isUsedZoomItemInTurn) return;  // once per shot
    match_ui::ReplayTweensInChildren(zoomItemEffect.get());
    SetActive(zoomItemEffect.get(), true);
    user->zoomItemCount -= 1;
    user->SaveData();
    ResetItemButtonsInfo();
    zoomedObjects_.clear();
    auto pull = [this](Node* object) {
        glm::vec3 position = object->position();
        const float original = position.z;
        position.z = position.z / kZoomItemDivisor + kZoomItemShift;
        object->SetPosition(position);
        zoomedObjects_.push_back(ZoomedObject{object, original, object->position().z});
    };
    if (Node* signs = MeterSign()) {
        for (const auto& child : signs->children())
            if (child->name().find("End Wall") == std::string::npos) pull(child.get());
    }
    if (Node* stage = stageObject()) {
        for (const auto& child : stage->children())
            if (child->name().find("MeterSign") == std::string::npos) pull(child.get());
    }
    if (stageController) stageController->ResetTargetBoardMovePosition();
    isUsedZoomItemInTurn = true;
    SetNodeButtonEnabled(zoomUseItemButton.get(), false);
    SoundManager::Instance()->PlaySFX("std_ingame_windbreak");
}

void InGameManager::StageObjectResetPosition() {
    if (isUsedZoomItemInTurn) {
        for (const ZoomedObject& moved : zoomedObjects_) {
            Node* object = moved.node.get();
            if (object == nullptr) continue;
            glm::vec3 position = object->position();
            // Untouched since the zoom: back to exactly where it stood; moved since: undo the pull.
            position.z = position.z == moved.zoomedZ ? moved.originalZ
                                                     : (position.z - kZoomItemShift) * kZoomItemDivisor;
            object->SetPosition(position);
        }
        zoomedObjects_.clear();
        if (stageController) stageController->ResetTargetBoardMovePosition();
    }
    isUsedZoomItemInTurn = false;
    SetNodeButtonEnabled(disableWindUseItemButton.get(), true);
    SetNodeButtonEnabled(zoomUseItemButton.get(), true);
}

void InGameManager::ResetItemButtonsInfo() {
    UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr) return;
    const std::string noWind = std::to_string(user->noWindItemCount);
    const std::string zoom = std::to_string(user->zoomItemCount);
    match_ui::SetChildLabelText(disableWindUseItemButton.get(), "Value", noWind);
    match_ui::SetChildLabelText(disableWindUseItemButton.get(), "Value/BG", noWind);
    match_ui::SetChildLabelText(zoomUseItemButton.get(), "Value", zoom);
    match_ui::SetChildLabelText(zoomUseItemButton.get(), "Value/BG", zoom);
}

void InGameManager::OnViewBuyHelpItem() {
    if (IsTutorialStage()) return;
    // The equipment view sells the items; when it cannot open here the dialog just closes.
    CloseEquipmentView();
    equipmentView_ = MatchSeams::OpenEquipmentView(uiPopupCenterPanel.get(), node(), "OnCloseChangeItem",
                                                   MainMenuTab::HelpItem);
    if (Node* view = equipmentView_.get()) {
        view->SetLocalScale(glm::vec3(0.935f, 0.935f, 1.0f));
        equipmentViewClose_ = "OnCloseChangeItem";
    } else {
        OnViewBuyHelpItemCancel();
    }
}

void InGameManager::OnViewBuyHelpItemCancel() {
    if (mainPlayer && isGamePlaying) mainPlayer->isPlayerControl = true;
    if (stageController) stageController->isRemainTimeStop = false;
}

void InGameManager::OnChangeItemButton() {
    if (IsTutorialStage()) return;
    CloseEquipmentView();
    equipmentView_ = MatchSeams::OpenEquipmentView(uiPopupCenterPanel.get(), node(), "OnCloseChangeItem");
    if (Node* view = equipmentView_.get()) {
        view->SetLocalScale(glm::vec3(0.935f, 0.935f, 1.0f));
        equipmentViewClose_ = "OnCloseChangeItem";
        if (mainPlayer) mainPlayer->isPlayerControl = false;
        if (stageController) stageController->isRemainTimeStop = true;
    }
}

void InGameManager::OnCloseChangeItem() {
    equipmentView_.reset();
    if (PlayerManager* player = mainPlayer.get()) {
        player->ResetPlayerItem();
        // The end of the attempt closes the view too, and the result screen takes no shots.
        if (isGamePlaying) player->isPlayerControl = true;
    }
    if (stageController) stageController->isRemainTimeStop = false;
    ResetItemButtonsInfo();
    CheckWeaponRepairAlert();
}

void InGameManager::OnDebugButton() {
    if (Node* panel = debugButtonGroups.get()) panel->SetActive(!panel->activeSelf());
}

void InGameManager::IntializeDebugInfo() {
    UserInfo* user = Common::mainUserInfo.get();
    if (user != nullptr) {
        if (reloadSpeedValueLabel)
            reloadSpeedValueLabel->SetText(FormatNumber(user->GetAddReloadSpeed(), "0%"));
        if (bulletSpeedValueLabel)
            bulletSpeedValueLabel->SetText(FormatNumber(user->GetAddBulletSpeed(), "0%"));
        if (decWindPowerLabel) decWindPowerLabel->SetText(FormatNumber(user->GetDecreaseWindPower(), "0%"));
    }
    if (windMinValueLabel) windMinValueLabel->SetText(FormatNumber(windMinValue, "0.0"));
    if (windMaxValueLabel) windMaxValueLabel->SetText(FormatNumber(windMaxValue, "0.0"));
    if (attachWindLabel) attachWindLabel->SetText(FormatNumber(Common::windPowerAdjustValue, "0.000"));
}

void InGameManager::OnWindMin(Node* button) {
    const bool up = button != nullptr && button->name().find('+') != std::string::npos;
    windMinValue += up ? 0.1f : -0.1f;
    IntializeDebugInfo();
}

void InGameManager::OnWindMax(Node* button) {
    const bool up = button != nullptr && button->name().find('+') != std::string::npos;
    windMaxValue += up ? 0.1f : -0.1f;
    IntializeDebugInfo();
}

// ---- What the shooter, the rifle and the bullet ask
// --------------------------------------------------------

PlayerManager* InGameManager::GetMainPlayer() const {
    return mainPlayer.get();
}

Node* InGameManager::stageObject() const {
    return stageController ? stageController->node() : nullptr;
}

Node* InGameManager::GetStageObject() const {
    return stageObject();
}

void InGameManager::RelayLeftButtons() {
    // The change-weapon button opens the equipment view; a build without that view does not offer it.
    if (!MatchSeams::HasEquipmentView()) SetActive(changeWeaponButton.get(), false);
    if (leftButtonsGrid) leftButtonsGrid->Reposition();
}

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

}  // namespace rr
