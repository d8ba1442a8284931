#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"
#include "shooting/MatchHooks.h"

namespace rr::ui {
class Anchor;
class Button;
class Grid;
class Label;
class Sprite;
class UiRoot;
}  // namespace rr::ui

namespace rr {

class MatchDisplay;
class MatchExits;
class MatchModeRules;
class MultiResultController;
class MultiTurnBaseTopInfoContaier;
class TurnBasedRules;
class ShotOutcome;
class StageResults;
class WindAndItems;
struct StageData;
class PlayerManager;
class SingleModeTopInfoContainer;
class StageControllerBase;
class StageInfoTopInfoContainer;

// The controller of a map scene: builds the stage from the session and the profile and runs the match state
// machine. It is the contract with the scene's buttons and dialogs; the work lives in its parts: the rules of
// the mode, the shot outcome, wind and help items, stage results, exits and the display.
class InGameManager : public engine::Component, public MatchHooks {
  public:
    InGameManager();
    ~InGameManager() override;

    static void Reflect(engine::TypeBuilder<InGameManager>& t);

    // Scene references (wired in the map scene).
    engine::Ref<ui::UiRoot> uiRoot;
    engine::Ref<engine::Node> magzineInfoUI;
    engine::Ref<ui::Button> contButton;
    engine::Ref<ui::Button> zoomButton;
    engine::Ref<ui::Button> fireButton;
    engine::Ref<engine::Node> inGameTimmerObject;
    engine::Ref<ui::Label> remainTimeLabel;
    engine::Ref<engine::Node> startGroup;
    engine::Ref<engine::Node> stageSuccessResultGroup;
    engine::Ref<engine::Node> stageFailResultGroup;
    engine::Ref<engine::Node> rushResultGroup;
    engine::Ref<engine::Node> levelupGroup;
    engine::Ref<engine::Node> exitButton;
    engine::Ref<engine::Node> loadingTopPanel;
    engine::Ref<ui::Sprite> remainScopeTimeGameZoomUI;
    engine::Ref<ui::Sprite> warringAlertUI;
    engine::Ref<engine::Node> windContainer;
    engine::RoutineHandle stageControlLogicUpdate;
    engine::Ref<engine::Node> comboGroups;
    engine::Ref<engine::Node> loadingPanel;
    engine::Ref<engine::Node> playerTurnGroup;
    bool isRivalDisConnected = false;
    engine::Ref<engine::Node> setWinnerGroup;
    std::vector<engine::Ref<engine::Node>> player_WinEffectObject;
    engine::Ref<engine::Node> confettiEffect;
    engine::Ref<engine::Node> multiTurnTimeOut;
    engine::Ref<engine::Node> multiResultContainer;
    bool isUsedContinue = false;
    engine::Ref<engine::Node> readyLabel;
    engine::Ref<engine::Node> goLabel;
    std::string beforeStagePrefName;
    engine::Ref<StageInfoTopInfoContainer> stageInfoTop;
    engine::Ref<SingleModeTopInfoContainer> singleModeInfoTop;
    engine::Ref<MultiTurnBaseTopInfoContaier> multiTunbaseInfoTop;
    engine::Ref<StageControllerBase> stageController;
    engine::Ref<engine::Node> uiPopupCenterPanel;
    engine::Ref<ui::Grid> leftButtonsGrid;
    engine::Ref<engine::Node> changeWeaponButton;
    engine::Ref<engine::Node> disableWindUseItemButton;
    engine::Ref<engine::Node> zoomUseItemButton;
    engine::Ref<engine::Node> noWindItemEffect;
    engine::Ref<engine::Node> zoomItemEffect;
    engine::Ref<engine::Node> bulletController;
    engine::Ref<ui::Label> reloadSpeedValueLabel;
    engine::Ref<ui::Label> bulletSpeedValueLabel;
    engine::Ref<ui::Label> windMinValueLabel;
    engine::Ref<ui::Label> windMaxValueLabel;
    engine::Ref<ui::Label> decWindPowerLabel;
    engine::Ref<ui::Label> attachWindLabel;
    engine::Ref<engine::Node> debugButtonGroups;
    engine::Ref<engine::Node> tutorial_1_EquipRifle_Desc;
    engine::Ref<engine::Node> tutorial_2_Aim_Desc;
    engine::Ref<engine::Node> tutorial_3_Shot_Desc;
    InGameFlowState gameFlowState = InGameFlowState::Initilaize;
    bool isInitialize = false;
    bool isUsedZoomItemInTurn = false;
    engine::Ref<PlayerManager> mainPlayer;
    engine::Ref<PlayerManager> rivalPlayer;
    engine::Ref<PlayerManager> offlineBattlePlayer2;
    glm::vec3 windVector{0.0f};
    float windMaxValue = 0.0f;
    float windMinValue = 0.0f;
    engine::Ref<engine::Node> emoticonButton;
    engine::Ref<engine::Node> emoticonGroups;
    int apearBonusCount = 0;
    engine::Ref<engine::Node> bonusTargetObject;
    engine::Ref<ui::Label> rifleRepairNoticeLabel;
    engine::Ref<ui::Label> rifleRepairCompleteNoticeLabel;
    engine::Ref<ui::Label> changeDefaltBulletNoticeLabel;
    engine::Ref<engine::Node> bulletRemainCountGroup;
    engine::Ref<engine::Node> rivalTurnAlertUI;
    engine::Ref<engine::Node> UnlockNewItem;
    engine::Ref<engine::Node> weaponRepairAlert;
    engine::Ref<ui::Anchor> topAnchor;
    engine::Ref<ui::Anchor> topLeftAnchor;
    engine::Ref<ui::Anchor> topRightAnchor;
    bool isMultiPauseLeaveRoom = false;
    bool isGamePlaying = false;
    int rifleRepairDiaPrice = 0;
    int rifleRepairGoldPrice = 0;
    float emoticonTimer = 0.0f;
    int emoticonWaitingTime = 5;
    int soundComboCount = 0;
    int stageContinueCount = 0;
    bool isChangeDefaltBullet = false;
    bool isGameStart = false;
    engine::Ref<engine::Node> beforeBonusHitBulletObj;
    engine::Ref<engine::Node> stageClearBonusCoinRewardButton;
    engine::Ref<ui::Label> stageClearBonusCoinReward;
    bool isRewardAdsSuccess = false;
    int rewardVideoPrice = 0;
    int stageClearCoin = 0;
    bool isGoMainLobby = false;
    float defaultWidth = 0.0f;
    float defaultHeight = 0.0f;
    bool isAdContinue = false;
    engine::Ref<engine::Node> exitDialogObject;
    bool isHeartBeatSound = false;
    bool isTimeTickSound = false;
    glm::vec3 netRivalWind{0.0f};
    float lasSendMoveAimTime = 0.0f;

    // Told of every arrival that was scored (points, bonus), after the match has taken it: the autoplay
    // report and tests listen here.
    std::function<void(int addScore, int addScoreBonus)> onBulletReached;

    // Life cycle.
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    // The match state machine: each call starts one independent run of the state's routine.
    void SetGameState(InGameFlowState state) override;

    // Buttons.
    void OnShoot();
    void OnContiShoot(engine::Node* sender, bool pressed);
    void OnZoomScope() {}
    void OnForceEndProcess();
    // The exit dialog and its pause; leaving for the lobby; restarting; the next stage.
    void OnExitButton();
    void OnExitButtonConfirm();
    void OnExitButtonCancel();
    void OnResultConfirm();
    void OnResultConfirmSingleMode();
    void OnRestart();
    void Restart();
    void OnNextStage();
    void NextStage();
    void OnMoveLobby();
    // Starts loading the lobby; the map scene stays until the lobby is ready to replace it.
    void GoMoveLobby();
    void SetLoading(bool show);

    // Shot outcome and scoring.
    void ReachedBullet(int addScore, engine::Node* bullet, int addScoreBonus) override;
    void AddScore(int addScore);
    void RefreshBulletRemainCount() override;
    void RefrashComboCount(int comboCount, bool isReset);
    void DisComboCount();

    // The result of a finished single-mode attempt: the panel for the mode and the outcome. Rewards, medals
    // and the continue offer are settled here.
    void ShowStageResult();
    int GetRewardGold(MedalType beforeMedal, MedalType nowMedal) const;

    // Continue a failed attempt for dia or for a reward video.
    void OnStageContinueUseCash();
    void StageContinueUseCashStartSave();
    void StageContinueUseCashEndSave(std::string result);
    void OnStageContinueUseAD();
    void OnAdCancleCallback();
    void ContinueStage();

    // The double-gold video of the clear panel and the three reward-video events.
    void OnClickStageClearBonusCoinReward();
    void StartStageClearBonusCoinReward();
    void onReward();
    void onRewardClosed();
    void onRewardAdFailedToShow();
    void RewardAdsEndCloudSave(std::string result);
    void RewardAdsEndBGMCheck() {}

    // The equipment view and the dia shop opened from the result panels; the store page of the review prompt.
    void OnNewItemOpenButton();
    void OnUnLockNewItemMoveMenu();
    void OnCloseNewItemOpenButton();
    void OnMoveCharge();
    void OnReviewWrite();
    bool IsEquipmentViewOpen() const;
    bool IsChargeShopOpen() const;

    // The clear result is still counting up or waiting (its buttons are not shown yet).
    bool isResultRunning() const;

    // Wind and help items.
    void OnChangeWind(glm::vec3 makeWind);
    static glm::vec2 CreateWindVector(float min, float max);
    static float GetAngleFromVector(glm::vec2 v);
    void OnUseNoWindItem();
    void OnUseZoomItem();
    void StageObjectResetPosition();
    void ResetItemButtonsInfo();
    void OnViewBuyHelpItem();
    void OnViewBuyHelpItemCancel();
    void OnChangeItemButton();
    void OnCloseChangeItem();
    void OnDebugButton();
    void IntializeDebugInfo();
    void OnWindMin(engine::Node* button);
    void OnWindMax(engine::Node* button);

    // The duel: the turn clock, emoticons, the computer's reactions, the offline target guard, the result.
    void OnMultiTurnTimeOut();
    void OnEmoticonOpen();
    void OnSelectedEmoticon(engine::Node* button);
    engine::Routine SetAIEmotion(int point);
    void OfflineBattleStopMoveTarget();
    void StartMultiResultCloudSave(bool isResult);
    void EndMultiResultCloudSave(std::string result);
    // The result panel of a duel, made on first use inside multiResultContainer.
    MultiResultController* OpenMultiResult();
    // The duel's rules, or null in the single modes.
    TurnBasedRules* turnRules() const;
    // The shooter whose turn it is in a duel; the main player otherwise.
    PlayerManager* ShooterOfTurn() const;
    // The duel's result has been shown and its close button is up.
    bool multiResultShown() const { return multiResultShown_; }

    // Looping cues.
    void SetHeartHeatSound(bool on);
    void SetTimeTickSound(bool on);

    void CheckWeaponRepairAlert() override;

    // What the shooter, the rifle and the bullet ask of the match.
    glm::vec3 GetWindVector() const override { return windVector; }
    PlayerManager* GetMainPlayer() const override;
    engine::Node* GetSceneObject(SceneObject which) const override;
    engine::Node* GetStageObject() const override;
    void RelayLeftButtons() override;
    void SetChangeDefaltBullet(bool changed) override { isChangeDefaltBullet = changed; }
    bool IsRoomConnected() const override;
    bool IsMyTurn() const override;
    bool IsMultiAIStart() const override;
    // This device's shooter, told to the rival of a room match (nothing is sent in any other match).
    void SendEquipWeapon() override;
    void SendEquipWeaponCancel() override;
    void SendMoveAim(const glm::vec3& euler) override;
    void SendChangeWeapon() override;
    void MultiAIUpdate(PlayerManager& player) override;

    // The stage object of the attempt (the instantiated template), or null.
    engine::Node* stageObject() const;
    // A hit within this many seconds of the previous one continues the combo.
    int comboCount() const;

  private:
    friend class MatchDisplay;
    friend class MatchExits;
    friend class ShotOutcome;
    friend class SingleModeRules;
    friend class StageResults;
    friend class TurnBasedRules;
    friend class WindAndItems;

    engine::Routine RunState(InGameFlowState state);
    void InitilaizeSetUp();
    void InitilaizeState();
    engine::Routine StartState();
    void WaitState();
    void FlyBulletState();
    engine::Routine ReachedBulletState();
    void EndState();
    void CloseEquipmentView();
    void StandAloneStart();
    engine::Node* MeterSign() const;

    std::unique_ptr<MatchModeRules> rules_;
    std::unique_ptr<MatchDisplay> display_;
    std::unique_ptr<ShotOutcome> shot_;
    std::unique_ptr<WindAndItems> items_;
    std::unique_ptr<StageResults> results_;
    std::unique_ptr<MatchExits> exits_;
    engine::Ref<engine::Node> equipmentView_;
    std::string equipmentViewClose_;
    engine::Ref<engine::Node> chargeShop_;
    engine::Ref<MultiResultController> multiResult_;
    bool multiResultShown_ = false;
    bool setUpFailed_ = false;
};

}  // namespace rr
