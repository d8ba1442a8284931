#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "data/ShopData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"
#include "profile/BinaryDate.h"

namespace rr::ui {
class Anchor;
class Label;
class ProgressBar;
class TextureWidget;
class UiRoot;
}  // namespace rr::ui

namespace rr {

struct StageData;
class LobbyStageViewContainer;
class LobbyTimeRaceViewContainer;
class LobbyMultiViewContainer;
class SettingContainer;
class LoadingTopPanel;
class ChargeShopContainer;
class PromotionPopup;
class PackageShopContainer;

// The controller of the lobby scene "1_Lobby": switches the tab views, keeps the player panel current,
// grants the free-gold video, builds the stage for the chosen mode and loads its map, and routes the back
// key. Its rules are the session's and the profile's; it owns none of its own.
class MainLobbyController : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<MainLobbyController>& t);

    // The lobby of the loaded scene (null outside the lobby).
    static inline engine::Ref<MainLobbyController> _instance;

    engine::Ref<engine::Node> loadingTopPanel;
    std::vector<engine::Ref<engine::Node>> mainLobbyButtons;  // by SelectedLobbyType
    engine::Ref<engine::Node> currentViewTab;
    engine::Ref<engine::Node> miniGameButton;
    engine::Ref<LobbyStageViewContainer> lobbyViewContainer;
    engine::Ref<LobbyTimeRaceViewContainer> timeRaceViewContainer;
    engine::Ref<LobbyMultiViewContainer> multiViewContainer;
    engine::Ref<engine::Node> equipmentViewContainer;
    engine::Ref<ChargeShopContainer> chargeShopContainer;
    engine::Ref<PackageShopContainer> packageShopContainer;
    engine::Ref<SettingContainer> settingContainer;
    SelectedLobbyType selectedLobbyType = SelectedLobbyType::Size;
    engine::Ref<engine::Node> crossPromotionBannerPanel;
    engine::Ref<ui::TextureWidget> crossPromotionBannerTexture;
    bool stageListReset = false;
    engine::Ref<ui::Label> userLevelLabel;
    engine::Ref<ui::Label> userExpLabel;
    engine::Ref<ui::Label> goldLabel;
    engine::Ref<ui::Label> cashLabel;
    engine::Ref<ui::Label> rewardVideoRemainTimeLabel;
    engine::Ref<ui::ProgressBar> userExpProgressLabel;
    engine::Ref<engine::Node> freeCoinButton;
    bool isPossibleShowRewardVideo = false;
    bool isRewardAdsSuccess = false;
    int rewardVideoPrice = 0;
    engine::Ref<ui::UiRoot> uiRoot;
    engine::Ref<ui::Anchor> topAnchor;
    engine::Ref<ui::Anchor> topLeftAnchor;
    engine::Ref<ui::Anchor> topRightAnchor;
    engine::Ref<ui::Anchor> bottomAnchor;
    engine::Ref<ui::Anchor> crossBannertopRightAnchor;
    engine::Ref<engine::Node> iPhoneXPanel;
    engine::Ref<engine::Node> crossMainBanner;
    float defaultWidth = 0.0f;
    float defaultHeight = 0.0f;
    std::string moveSocialMenu;
    // Buttons of game services (leaderboards, achievements, cloud save): shown only when a sign-in exists.
    std::vector<engine::Ref<engine::Node>> socialButtons;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    // Buttons.
    void SelectedMainLobbyButton(engine::Node* button);
    void OnClickSetting();
    // The currency buttons of the player panel: the button's name is the page ("_Dia", "_Gold").
    void OnChargeButton(engine::Node* button);
    // Opens the lobby's currency shop on a page; false when this lobby has none.
    bool OpenChargeShop(ShopData::ChargeType type);
    // The publisher's promotion, once per process, when the lobby starts; a new install's first visit
    // shows the game instead (and the run counts as shown). Returns the popup, or null when none opened.
    PromotionPopup* OpenPromotionPopup();
    // The promotion on screen now, or null.
    PromotionPopup* ShownPromotion() const;
    void ShowRewardedVideoAd();
    void OnStartMiniGame();
    void OnShowLeaderboard();
    void OnShowAchievement();
    void OnGameCloudSave();
    void OnClickMoreGame();
    void OnCloseMoreGame();
    void CheckFirstShowMoreGame();
    void OnClickCrossPromotionBanner();
    void OnClickCrossPromotionBannerClose();
    void CrossPromotionBanner();

    // Called by the views, the settings and the popups.
    void UpdateUserInfo();
    void OnEnterStage(const std::shared_ptr<const StageData>& stageData);
    void OnStartSingleMode();
    // The map of a duel prepared by the duel tab: a stake against the computer, or two players on one device.
    void OnStartMultiGame(GamePlayMode playMode);
    void StartOfflineBattle();
    // A completion callback: takes the loading panel down (completions never put it up).
    void SetLoading();
    // Puts the loading panel up: only an explicit call shows it.
    void ShowLoading();
    void CloseInterstitial();
    void OnConfirmApplicationQuit();

    // Named callbacks.
    void RewardAdsEndCloudSave(std::string endCloudSaveResultDesc);
    void RewardAdsEndBGMCheck() {}
    void EndSocialCloudSave(std::string endCloudSaveResultDesc);
    void StartSocialCloudSave();
    void StartShowLeaderboard();
    void StartShowAchievement();
    void StartGameCloudSave();

    // Reward-video outcomes (the advertising events).
    void onReward();
    void onRewardClosed();
    void onRewardAdFailedToShow();

    // Free-gold cool-down: whether the video may be offered at `now`, and the "mm:ss" left otherwise.
    // The span is in total seconds, so a cool-down of an hour or more still counts; a last grant in the
    // future (a clock set back) counts as now.
    static bool RewardVideoReady(DateTime lastGrant, int minutes, DateTime now, std::string* remaining);
    void UpdateRewardAdsTime();

    // The tab the lobby opens with (creation and start steps 4 and 5), without the draw's side effects.
    static SelectedLobbyType ChooseOpeningTab(GamePlayMode mode, MainLobbyMenu request);
    // The first-visit draw: with r from 1 to 99, the tab a player past stage 15 may be sent to on the first
    // lobby visit of a process; the request as it was otherwise.
    static MainLobbyMenu RandomOpeningMenu(int currentStageIndex, bool alreadyShown, MainLobbyMenu request,
                                           int r);
    // Where the player goes back to after a match started from `open`.
    static MainLobbyMenu MenuFor(SelectedLobbyType open);

    // Sets the session up for a numbered stage and loads its map at once (autoplay and tools, no lobby).
    // The profile's frontier is left as it is: replaying an old stage never closes the later ones.
    static bool PlayStageDirectly(engine::Engine& engine, const std::shared_ptr<const StageData>& stage);

    // The back key, as the frame sees it.
    void OnBackKey();
    bool isChangingScene() const { return changingScene_; }

  private:
    void ChangeScene(std::shared_ptr<const StageData> stageData);
    engine::Routine LoadMap(std::shared_ptr<const StageData> stageData, GamePlayMode previousMode,
                            MainLobbyMenu previousMenu);
    void FailSceneChange(GamePlayMode previousMode, MainLobbyMenu previousMenu);
    void SubscribeAdverts();
    void UnsubscribeAdverts();
    engine::Routine AddRewardAds();
    void ShowRewardResult(const std::string& cloudText);
    void ApplyScreenFit();
    LoadingTopPanel* LoadingPanel() const;
    bool LoadingShown() const;
    void SetTabLook(SelectedLobbyType type, bool selected);

    std::vector<std::uint64_t> advertTokens_;
    bool changingScene_ = false;
    bool started_ = false;
    engine::Ref<PromotionPopup> promotion_;
};

}  // namespace rr
