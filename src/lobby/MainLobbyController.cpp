/*
 * Runs the lobby: switches its tabs, shows the player's level and currencies, pays for reward
 * videos and loads the map of a chosen match. Awake prepares data, profile and panels; Start then
 * picks the opening tab and subscribes to the advert events, after which named calls and the
 * update methods drive everything. Apart from PlayStageDirectly, every match start ends in
 * ChangeScene, where changingScene_ admits one change at a time. The play mode, the chosen race
 * and the next tab request are kept in GameManager, Common and MoveOpenMenuManager, so they pass
 * between scenes.
 */
#include "lobby/MainLobbyController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "audio/SoundManager.h"
#include "core/Common.h"
#include "core/EnumNames.h"
#include "core/Format.h"
#include "core/GameManager.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "lobby/ChargeShopContainer.h"
#include "lobby/DuelSetUp.h"
#include "lobby/EquipmentViewContainer.h"
#include "lobby/LoadingTopPanel.h"
#include "lobby/LobbyMultiViewContainer.h"
#include "lobby/LobbySeams.h"
#include "lobby/LobbyStageViewContainer.h"
#include "lobby/LobbyTimeRaceViewContainer.h"
#include "lobby/LobbyUi.h"
#include "lobby/MoveOpenMenuManager.h"
#include "lobby/PackageShopContainer.h"
#include "lobby/PopupDialogController.h"
#include "lobby/PromotionPopup.h"
#include "lobby/SettingContainer.h"
#include "lobby/UiInputLock.h"
#include "platform/services/Advertising.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "text/StringDatabase.h"
#include "ui/Anchor.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/TextureWidget.h"
#include "ui/UiRoot.h"

namespace rr {

using lobby_ui::SetActive;

namespace {

// Height divided by width; a screen must be strictly above this to count as tall. 1080 by 1920
// gives 1.778 and does not, while 1080 by 2400 gives 2.222 and does.
constexpr float kTallScreenRatio = 1.7888889f;

std::string Str(std::string_view key) {
    return StringDatabase::GetString(key);
}

// An information box: OK only, no callback.
void ShowNotice(const std::string& titleKey, const std::string& textKey) {
    PopupDialogController::Create(Str(titleKey), Str(textKey), PopupType::MB_OK, nullptr, "", "");
}

void ShowNoNetwork() {
    ShowNotice("UI_DialogTitleMessage", "SYSTEM_MSG_UnableConnectNetwork");
}

// The open popups, oldest first.
std::vector<PopupDialogController*> OpenPopups() {
    // A popup whose node is already being destroyed is left out, so the back key is not spent on a
    // box that is on its way out.
    std::vector<PopupDialogController*> found;
    for (const auto& root : engine::Engine::Current().roots())
        for (PopupDialogController* popup : root->GetComponentsInChildren<PopupDialogController>())
            if (!popup->node()->destroying()) found.push_back(popup);
    return found;
}

}  // namespace

void MainLobbyController::Reflect(engine::TypeBuilder<MainLobbyController>& t) {
    t.Field("loadingTopPanel", &MainLobbyController::loadingTopPanel)
        .Field("mainLobbyButtons", &MainLobbyController::mainLobbyButtons)
        .Field("currentViewTab", &MainLobbyController::currentViewTab)
        .Field("miniGameButton", &MainLobbyController::miniGameButton)
        .Field("lobbyViewContainer", &MainLobbyController::lobbyViewContainer)
        .Field("timeRaceViewContainer", &MainLobbyController::timeRaceViewContainer)
        .Field("multiViewContainer", &MainLobbyController::multiViewContainer)
        .Field("equipmentViewContainer", &MainLobbyController::equipmentViewContainer)
        .Field("settingContainer", &MainLobbyController::settingContainer)
        .Field("chargeShopContainer", &MainLobbyController::chargeShopContainer)
        .Field("packageShopContainer", &MainLobbyController::packageShopContainer)
        .Field("selectedLobbyType", &MainLobbyController::selectedLobbyType)
        .Field("crossPromotionBannerPanel", &MainLobbyController::crossPromotionBannerPanel)
        .Field("crossPromotionBannerTexture", &MainLobbyController::crossPromotionBannerTexture)
        .Field("stageListReset", &MainLobbyController::stageListReset)
        .Field("userLevelLabel", &MainLobbyController::userLevelLabel)
        .Field("userExpLabel", &MainLobbyController::userExpLabel)
        .Field("goldLabel", &MainLobbyController::goldLabel)
        .Field("cashLabel", &MainLobbyController::cashLabel)
        .Field("rewardVideoRemainTimeLabel", &MainLobbyController::rewardVideoRemainTimeLabel)
        .Field("userExpProgressLabel", &MainLobbyController::userExpProgressLabel)
        .Field("freeCoinButton", &MainLobbyController::freeCoinButton)
        .Field("uiRoot", &MainLobbyController::uiRoot)
        .Field("topAnchor", &MainLobbyController::topAnchor)
        .Field("topLeftAnchor", &MainLobbyController::topLeftAnchor)
        .Field("topRightAnchor", &MainLobbyController::topRightAnchor)
        .Field("bottomAnchor", &MainLobbyController::bottomAnchor)
        .Field("crossBannertopRightAnchor", &MainLobbyController::crossBannertopRightAnchor)
        .Field("iPhoneXPanel", &MainLobbyController::iPhoneXPanel)
        .Field("crossMainBanner", &MainLobbyController::crossMainBanner)
        .Field("defaultWidth", &MainLobbyController::defaultWidth)
        .Field("defaultHeight", &MainLobbyController::defaultHeight)
        .Field("socialButtons", &MainLobbyController::socialButtons);
    // These strings are also the callback names passed to popups, cloud saves and the charge shop,
    // and the values kept in moveSocialMenu. Renaming one here means changing each place that
    // passes it. OnChargeButton and the others are looked up by name, so a mismatch is not caught
    // when compiling.
    t.Call("SelectedMainLobbyButton", &MainLobbyController::SelectedMainLobbyButton)
        .Call("OnClickSetting", &MainLobbyController::OnClickSetting)
        .Call<MainLobbyController, engine::Node*>("OnChargeButton", &MainLobbyController::OnChargeButton)
        .Call("ShowRewardedVideoAd", &MainLobbyController::ShowRewardedVideoAd)
        .Call("OnStartMiniGame", &MainLobbyController::OnStartMiniGame)
        .Call("OnShowLeaderboard", &MainLobbyController::OnShowLeaderboard)
        .Call("OnShowAchievement", &MainLobbyController::OnShowAchievement)
        .Call("OnGameCloudSave", &MainLobbyController::OnGameCloudSave)
        .Call("OnClickMoreGame", &MainLobbyController::OnClickMoreGame)
        .Call("OnCloseMoreGame", &MainLobbyController::OnCloseMoreGame)
        .Call("CheckFirstShowMoreGame", &MainLobbyController::CheckFirstShowMoreGame)
        .Call("OnClickCrossPromotionBanner", &MainLobbyController::OnClickCrossPromotionBanner)
        .Call("OnClickCrossPromotionBannerClose", &MainLobbyController::OnClickCrossPromotionBannerClose)
        .Call("CrossPromotionBanner", &MainLobbyController::CrossPromotionBanner)
        .Call("UpdateUserInfo", &MainLobbyController::UpdateUserInfo)
        .Call("OnStartSingleMode", &MainLobbyController::OnStartSingleMode)
        .Call("SetLoading", &MainLobbyController::SetLoading)
        .Call("CloseInterstitial", &MainLobbyController::CloseInterstitial)
        .Call("OnConfirmApplicationQuit", &MainLobbyController::OnConfirmApplicationQuit)
        .Call("RewardAdsEndCloudSave", &MainLobbyController::RewardAdsEndCloudSave)
        .Call("RewardAdsEndBGMCheck", &MainLobbyController::RewardAdsEndBGMCheck)
        .Call("EndSocialCloudSave", &MainLobbyController::EndSocialCloudSave)
        .Call("StartSocialCloudSave", &MainLobbyController::StartSocialCloudSave)
        .Call("StartShowLeaderboard", &MainLobbyController::StartShowLeaderboard)
        .Call("StartShowAchievement", &MainLobbyController::StartShowAchievement)
        .Call("StartGameCloudSave", &MainLobbyController::StartGameCloudSave);
}

// ----------------------------------------------------------------------------------------- creation, start

void MainLobbyController::Awake() {
    engine::Engine& engine = engine::Engine::Current();
    // A design size left at zero in the scene is replaced by the current screen size.
    if (defaultWidth == 0.0f || defaultHeight == 0.0f) {
        defaultWidth = static_cast<float>(engine.input().screenWidth());
        defaultHeight = static_cast<float>(engine.input().screenHeight());
    }
    GameDataBase* data = GameDataBase::GetInstance();
    // An empty stage table is taken as the sign that no game data has been loaded yet.
    if (data->stageDatase.empty()) {
        // Opened without the intro (a plain launch, a test).
        Prefs::Initialize();
        data->LoadData();
    }
    if (!Common::mainUserInfo) {
        // The saved profile, never a fresh one over it: LoadData starts a new one only when none is stored.
        Common::mainUserInfo = std::make_shared<UserInfo>();
        Common::mainUserInfo->LoadData();
    }

    // Size stands for no tab at all. With it, the first selection in Start is neither taken for a
    // repeated touch nor made to reset the look of an earlier tab.
    selectedLobbyType = SelectedLobbyType::Size;
    // Choosing a tab later hides only currentViewTab, so the views have to begin in a known state:
    // the stage map on and the other views, settings and shops off.
    if (lobbyViewContainer) SetActive(lobbyViewContainer->node(), true);
    if (timeRaceViewContainer) SetActive(timeRaceViewContainer->node(), false);
    if (multiViewContainer) SetActive(multiViewContainer->node(), false);
    SetActive(equipmentViewContainer.get(), false);
    if (settingContainer) SetActive(settingContainer->node(), false);
    if (chargeShopContainer) SetActive(chargeShopContainer->node(), false);
    if (packageShopContainer) SetActive(packageShopContainer->node(), false);
    // Gives the other lobby screens their way to this object; OnDestroy takes it back.
    _instance = engine::Ref<MainLobbyController>(this);
    isRewardAdsSuccess = false;
    rewardVideoPrice = 0;

    // The price is grouped before it goes into the text, so 1500 is shown as 1,500.
    if (engine::Node* coin = freeCoinButton.get())
        lobby_ui::SetChildLabelText(
            coin, "FreeCoinDescLabel",
            FormatText(Str("UI_FreeCoinDesc"), {FormatInteger(data->rewardVideoPrice, "#,##0")}));
    ApplyScreenFit();

    SetActive(iPhoneXPanel.get(), false);
    const engine::Rect safe = engine.input().safeArea();
    // A safe area that starts above 0 or is shorter than the screen means part of the display is
    // covered. On a screen 2436 high with a safe area from 102 and 2202 high, both tests hold and
    // the layout below moves inwards.
    if (safe.y > 0.0f || safe.height < static_cast<float>(engine.input().screenHeight())) {
        SetActive(iPhoneXPanel.get(), true);
        // The anchor is switched off and on after its offset changes, so that it is enabled afresh
        // with the new value. A missing anchor is skipped.
        auto offset = [](const engine::Ref<ui::Anchor>& anchor, glm::vec2 pixels) {
            if (ui::Anchor* a = anchor.get()) {
                a->pixelOffset = pixels;
                a->SetEnabled(false);
                a->SetEnabled(true);
            }
        };
        offset(topAnchor, {0.0f, -110.0f});
        offset(topLeftAnchor, {0.0f, -110.0f});
        offset(topRightAnchor, {0.0f, -110.0f});
        offset(bottomAnchor, {0.0f, 100.0f});
        offset(crossBannertopRightAnchor, {0.0f, -220.0f});
        // These views move relative to where the scene placed them, from y 0 to y -10 for
        // instance, so running this twice on the same object would shift them twice.
        for (engine::Node* view :
             {timeRaceViewContainer ? timeRaceViewContainer->node() : nullptr, equipmentViewContainer.get()})
            if (view != nullptr) view->SetLocalPosition(view->localPosition() - glm::vec3(0.0f, 10.0f, 0.0f));
    }
    GameManager* session = GameManager::Instance();
    if (!session->isBillingInitialize) session->isBillingInitialize = true;
}

// Sets exactly one of the two fit flags: width on tall screens, height on all others. A missing
// root or a width of zero or less returns before the division.
void MainLobbyController::ApplyScreenFit() {
    ui::UiRoot* root = uiRoot.get();
    const engine::InputState& input = engine::Engine::Current().input();
    if (root == nullptr || input.screenWidth() <= 0) return;
    const bool tall =
        static_cast<float>(input.screenHeight()) / static_cast<float>(input.screenWidth()) > kTallScreenRatio;
    root->fitWidth = tall;
    root->fitHeight = !tall;
}

// Maps the mode just played, and after it the tab request, to the tab to open. The battle test is
// a range over enum values, so it relies on every battle mode being declared from Multi_1 to
// OfflineBattle. When neither decides, as with Size for both, the stage tab opens.
SelectedLobbyType MainLobbyController::ChooseOpeningTab(GamePlayMode mode, MainLobbyMenu request) {
    // The mode just played decides first, so a battle always returns to the duel tab whatever was requested.
    if (mode == GamePlayMode::Single_Mode) return SelectedLobbyType::TimeRace;
    const int m = static_cast<int>(mode);
    if (m >= static_cast<int>(GamePlayMode::Multi_1) && m <= static_cast<int>(GamePlayMode::OfflineBattle))
        return SelectedLobbyType::Multi;
    if (request == MainLobbyMenu::TimeRace) return SelectedLobbyType::TimeRace;
    if (request == MainLobbyMenu::Multi) return SelectedLobbyType::Multi;
    if (request == MainLobbyMenu::ItemShop) return SelectedLobbyType::Equipment;
    return SelectedLobbyType::Stage;
}

// Replaces a missing request with a random menu. The probabilities work as running limits: the
// first one that is at least r wins, so they must ascend. With limits of 40, 70 and 100, for
// example, a roll of 55 passes the first and takes the second menu. A roll above every limit keeps
// the request.
MainLobbyMenu MainLobbyController::RandomOpeningMenu(int currentStageIndex, bool alreadyShown,
                                                     MainLobbyMenu request, int r) {
    // A real request is never overridden, and stage index 14 is still too early; the random choice
    // begins at 15.
    if (request != MainLobbyMenu::Size || currentStageIndex <= 14 || alreadyShown) return request;
    for (std::size_t i = 0; i < Common::randomShowMainMenuProbability.size(); ++i)
        if (Common::randomShowMainMenuProbability[i] >= r) return Common::randomShowMainMenu[i];
    return request;
}

// The way back from a tab to a request that ChooseOpeningTab understands: Equipment becomes
// ItemShop, which opens Equipment again. Size and Stage both give Stage.
MainLobbyMenu MainLobbyController::MenuFor(SelectedLobbyType open) {
    switch (open) {
        case SelectedLobbyType::TimeRace:
            return MainLobbyMenu::TimeRace;
        case SelectedLobbyType::Multi:
            return MainLobbyMenu::Multi;
        case SelectedLobbyType::Equipment:
            return MainLobbyMenu::ItemShop;
        default:
            return MainLobbyMenu::Stage;
    }
}

// Settles what this visit opens with. The mode and the tab request left by the last scene are read
// first and cleared afterwards, so the order of the steps below matters.
void MainLobbyController::Start() {
    engine::Engine& engine = engine::Engine::Current();
    UserInfo* user = Common::mainUserInfo.get();
    if (user != nullptr) user->countryCode = Common::userCountryCode;

    SoundManager* sound = SoundManager::Instance();
    // Music that is already playing is left alone instead of being started again from its
    // beginning.
    if (!sound->IsPlayBGM()) sound->PlayBGM(BGMSound::bgm_lobby);

    // Clears the chosen look of every tab button; SelectedMainLobbyButton then turns on the group
    // of the one that opens.
    for (const auto& button : mainLobbyButtons)
        lobby_ui::SetChildActive(button.get(), "ICONGroup", false);

    MoveOpenMenuManager* menus = MoveOpenMenuManager::Instance();
    // The conditions are tested here as well as in RandomOpeningMenu, so a random number is drawn
    // only when it can matter. That is also why false can be passed for the flag.
    if (menus->moveMainLobbyMenu == MainLobbyMenu::Size && user != nullptr && user->currentStageIndex > 14 &&
        !Common::isRandomShowedMainMenu)
        menus->moveMainLobbyMenu = RandomOpeningMenu(user->currentStageIndex, false, menus->moveMainLobbyMenu,
                                                     engine.random().Range(1, 100));
    // Set even when no roll took place, so the first lobby visit uses up the chance and later
    // visits open without a random menu.
    Common::isRandomShowedMainMenu = true;

    GameManager* session = GameManager::Instance();
    const SelectedLobbyType opening = ChooseOpeningTab(session->gamePlayMode, menus->moveMainLobbyMenu);
    // The enum value is the index into mainLobbyButtons, so the buttons must be listed in enum
    // order. A list that is too short opens no tab instead of reading past its end.
    if (engine::Node* button =
            opening != SelectedLobbyType::Size && static_cast<std::size_t>(opening) < mainLobbyButtons.size()
                ? mainLobbyButtons[static_cast<std::size_t>(opening)].get()
                : nullptr)
        SelectedMainLobbyButton(button);

    // The request has been used; left in place, it would steer the next visit too.
    menus->moveMainLobbyMenu = MainLobbyMenu::Size;
    UpdateUserInfo();
    SetActive(crossPromotionBannerPanel.get(), false);
    OnClickCrossPromotionBannerClose();

    // Begins in the waiting look, with the mini game button in place of the free gold button.
    // Because isPossibleShowRewardVideo is false, FixedUpdate goes on to ask UpdateRewardAdsTime
    // for the true state.
    SetActive(rewardVideoRemainTimeLabel ? rewardVideoRemainTimeLabel->node() : nullptr, false);
    SetActive(freeCoinButton.get(), false);
    SetActive(miniGameButton.get(), true);
    isPossibleShowRewardVideo = false;

    // Cleared only now, since ChooseOpeningTab needed the mode of the last match.
    session->gamePlayMode = GamePlayMode::Size;
    // Drawn before the first visit is marked over, so a new install never meets the package shop at once.
    if (PackageShopContainer* packages = packageShopContainer.get())
        packages->PackageShopInitialize(engine.random().Range(1, 100));
    // Has to run before the first-play mark is cleared on the next line: it reads that mark to
    // keep the promotion away from a new player.
    OpenPromotionPopup();
    if (Prefs::GetBoolean(PrefsKeys::isFirstPlay, true)) Prefs::SetBoolean(PrefsKeys::isFirstPlay, false);

    // Game-services buttons only where a sign-in exists to serve them.
    const bool services = static_cast<bool>(LobbySeams::Get().signIn);
    for (const auto& button : socialButtons)
        SetActive(button.get(), services);

    SubscribeAdverts();
    // Until this is set, OnEnable does not subscribe and leaves the first subscription to Start.
    started_ = true;
}

void MainLobbyController::OnEnable() {
    // Subscriptions dropped while disabled come back with the lobby.
    if (started_) SubscribeAdverts();
}

void MainLobbyController::OnDisable() {
    UnsubscribeAdverts();
}

void MainLobbyController::OnDestroy() {
    UnsubscribeAdverts();
    // Cleared only if it still points here, because a newer lobby may have registered itself in
    // Awake before this one is destroyed.
    if (_instance.get() == this) _instance = {};
}

void MainLobbyController::SubscribeAdverts() {
    // Held tokens mean the subscription stands, so calls from both Start and OnEnable cannot
    // register the handlers twice.
    if (!advertTokens_.empty()) return;
    platform::Advertising& ads = platform::Advertising::Get();
    // Each handler captures a reference it can test, so an event that arrives after the lobby is
    // gone does nothing.
    engine::Ref<MainLobbyController> self(this);
    using Event = platform::Advertising::RewardEvent;
    advertTokens_.push_back(ads.Subscribe(Event::Reward, [self] {
        if (self) self->onReward();
    }));
    advertTokens_.push_back(ads.Subscribe(Event::Closed, [self] {
        if (self) self->onRewardClosed();
    }));
    advertTokens_.push_back(ads.Subscribe(Event::FailedToShow, [self] {
        if (self) self->onRewardAdFailedToShow();
    }));
}

void MainLobbyController::UnsubscribeAdverts() {
    // OnDisable and OnDestroy both come here, and the emptied token list turns the second call
    // into a no-op. With no current engine the advertising service is not touched.
    if (advertTokens_.empty() || !engine::Engine::HasCurrent()) return;
    platform::Advertising& ads = platform::Advertising::Get();
    for (std::uint64_t token : advertTokens_)
        ads.Unsubscribe(token);
    advertTokens_.clear();
}

// ------------------------------------------------------------------------------------------------- tabs

void MainLobbyController::SetTabLook(SelectedLobbyType type, bool selected) {
    // The enum value doubles as the button's index; Size and an index beyond the list are ignored.
    const auto index = static_cast<std::size_t>(type);
    if (type == SelectedLobbyType::Size || index >= mainLobbyButtons.size()) return;
    engine::Node* button = mainLobbyButtons[index].get();
    if (button == nullptr) return;
    for (engine::Tweener* tween : button->GetComponentsInChildren<engine::Tweener>(true)) {
        if (selected) {
            // Played back from its end: the tab rises into its chosen look.
            tween->SetTweenFactor(1.0f);
            tween->PlayReverse();
        } else {
            // The mirror of the chosen case: the tween runs from its start, the chosen look, to
            // its end, the resting look.
            tween->PlayForward();
            tween->ResetToBeginning();
        }
    }
    lobby_ui::SetChildActive(button, "ICONGroup", selected);
}

// Opens the tab whose enum name equals the button's node name, so a node named Multi opens the
// duel tab. Renaming a tab button in the scene therefore breaks its tab, with only a warning in
// the log.
void MainLobbyController::SelectedMainLobbyButton(engine::Node* button) {
    if (button == nullptr) return;
    auto parsed = TryParseEnum<SelectedLobbyType>(button->name());
    if (!parsed || *parsed == SelectedLobbyType::Size) {
        engine::Log::Warning("MainLobbyController: no tab is named " + button->name());
        return;
    }
    // A touch on the open tab does nothing unless stageListReset asks for a full reselection. That
    // flag is cleared at the end, so it forces one pass only.
    if (!stageListReset && *parsed == selectedLobbyType) return;
    if (selectedLobbyType != SelectedLobbyType::Size) SetTabLook(selectedLobbyType, false);
    selectedLobbyType = *parsed;
    SetTabLook(selectedLobbyType, true);
    // The old view goes off before the new one comes on. When the same tab is selected again, this
    // makes its view go through disabling and enabling.
    SetActive(currentViewTab.get(), false);

    engine::Node* view = nullptr;
    switch (selectedLobbyType) {
        case SelectedLobbyType::Stage:
            if (LobbyStageViewContainer* stages = lobbyViewContainer.get()) {
                view = stages->node();
                // The map is active before it is reset and scrolled; the common SetActive after
                // the switch then finds nothing left to change.
                SetActive(view, true);
                stages->ResetViewContainer();
            }
            break;
        case SelectedLobbyType::TimeRace:
            if (timeRaceViewContainer) view = timeRaceViewContainer->node();
            break;
        case SelectedLobbyType::Multi:
            if (multiViewContainer) view = multiViewContainer->node();
            break;
        case SelectedLobbyType::Equipment:
            view = equipmentViewContainer.get();
            break;
        case SelectedLobbyType::Size:
            break;
    }
    SetActive(view, true);
    // Becomes empty when the tab's container is missing. The button still changes its look then,
    // and the next selection has no view to hide.
    currentViewTab = engine::Ref<engine::Node>(view);
    // Tweens are replayed only for a view that can be seen; with an inactive parent they would be
    // started for nothing.
    if (view != nullptr && view->activeInHierarchy()) lobby_ui::ReplayTweens(view, true);
    stageListReset = false;
    // Refreshes the free gold controls at once with the tab change.
    UpdateRewardAdsTime();
}

// -------------------------------------------------------------------------------------------- the panel

void MainLobbyController::UpdateUserInfo() {
    // Copies the profile into the top panel. Nothing here follows the profile by itself, so code
    // that changes gold, cash or level has to call this, as AddRewardAds does; the charge shop
    // gets its name as a callback.
    const UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr) return;
    const GameDataBase* data = GameDataBase::GetInstance();
    if (userLevelLabel) userLevelLabel->SetText(std::to_string(user->level));
    if (goldLabel) goldLabel->SetText(FormatInteger(user->gold, "#,##0"));
    if (cashLabel) cashLabel->SetText(FormatInteger(user->cash, "#,##0"));
    // The highest level has no next span to measure against, so the label reads MAX, the bar is
    // full and the division below is not reached.
    if (data->IsMaxLevel(user->level)) {
        if (userExpLabel) userExpLabel->SetText("MAX");
        if (userExpProgressLabel) userExpProgressLabel->SetValue(1.0f);
        return;
    }
    // Both values are those within the current level: 50 of 200 fills a quarter of the bar. The
    // clamp below keeps the bar between empty and full even if the stored experience lies outside
    // the level's span.
    const float cur = data->DisplayExp(user->level, user->expValue);
    const float next = data->DisplayNextExp(user->level);
    if (userExpLabel) userExpLabel->SetText(FormatText("{0}/{1}", {cur, next}));
    // A level table without a span for this level shows an empty bar rather than dividing by zero.
    const float fraction = next > 0.0f ? std::clamp(cur / next, 0.0f, 1.0f) : 0.0f;
    if (userExpProgressLabel) userExpProgressLabel->SetValue(fraction);
}

// ---------------------------------------------------------------------------------------- loading panel

LoadingTopPanel* MainLobbyController::LoadingPanel() const {
    // Null when the panel is missing or carries no LoadingTopPanel. In the second case SetLoading
    // and ShowLoading switch the node itself.
    engine::Node* panel = loadingTopPanel.get();
    return panel != nullptr ? panel->GetComponent<LoadingTopPanel>() : nullptr;
}

// While this is true the back key is ignored and no further reward video can be requested.
bool MainLobbyController::LoadingShown() const {
    engine::Node* panel = loadingTopPanel.get();
    return panel != nullptr && panel->activeInHierarchy();
}

// Takes the loading panel away. It is also passed by name as the end callback of
// StartGameCloudSave, so it must work without an argument.
void MainLobbyController::SetLoading() {
    if (LoadingTopPanel* panel = LoadingPanel())
        panel->Hide();
    else
        SetActive(loadingTopPanel.get(), false);
}

void MainLobbyController::ShowLoading() {
    if (LoadingTopPanel* panel = LoadingPanel())
        panel->Show();
    else
        SetActive(loadingTopPanel.get(), true);
}

void MainLobbyController::CloseInterstitial() {
    SetLoading();
}

void MainLobbyController::OnConfirmApplicationQuit() {
    GameManager::Instance()->KillProcess();
}

// ------------------------------------------------------------------------------------------- free gold

bool MainLobbyController::RewardVideoReady(DateTime lastGrant, int minutes, DateTime now,
                                           std::string* remaining) {
    // A grant time in the future counts as now, which gives one full wait at the longest.
    if (lastGrant > now) lastGrant = now;
    // Negative minutes count as zero, which makes the video ready at once. With 10 minutes and a
    // grant 3:25 ago, 600 - 205 = 395 seconds are left, shown as 06:35. Fractions of a second are
    // cut off, so less than one second left already counts as ready.
    const auto end = lastGrant + std::chrono::minutes(std::max(0, minutes));
    const long long left = std::chrono::duration_cast<std::chrono::seconds>(end - now).count();
    if (left <= 0) return true;
    if (remaining != nullptr) *remaining = FormatText("{0:D2}:{1:D2}", {left / 60, left % 60});
    return false;
}

// Decides between the countdown and the free gold button from the stored grant time. The mini game
// button and the free gold button take turns: one is hidden whenever the other is shown.
void MainLobbyController::UpdateRewardAdsTime() {
    UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr) return;
    const DateTime now = LobbySeams::UtcNow();
    if (user->GetShowRewardVideoTime() > now) {
        // A clock set back: the cool-down runs from now, not from a time that has not come.
        user->SetShowRewardVideoTime(now);
        // Saved at once, so the corrected time is also the one found after a restart.
        user->SaveData();
    }
    std::string remaining;
    ui::Label* countdown = rewardVideoRemainTimeLabel.get();
    if (!RewardVideoReady(user->GetShowRewardVideoTime(), GameDataBase::GetInstance()->timePerRewardVideo,
                          now, &remaining)) {
        if (countdown != nullptr) countdown->SetText(remaining);
        SetActive(countdown != nullptr ? countdown->node() : nullptr, true);
        SetActive(miniGameButton.get(), true);
        SetActive(freeCoinButton.get(), false);
        return;
    }
    // Ends the polling in FixedUpdate; AddRewardAds sets it back to false to start the next wait.
    isPossibleShowRewardVideo = true;
    SetActive(countdown != nullptr ? countdown->node() : nullptr, false);
    SetActive(miniGameButton.get(), false);
    SetActive(freeCoinButton.get(), true);
}

void MainLobbyController::FixedUpdate() {
    // Keeps the countdown running while waiting. Once the video is available there is nothing to
    // recompute, so the check stops.
    if (!isPossibleShowRewardVideo) UpdateRewardAdsTime();
}

// Asks for a reward video. The loading panel covers the lobby from here on and is taken away by
// the advert events or by the end of AddRewardAds.
void MainLobbyController::ShowRewardedVideoAd() {
    if (!LobbySeams::IsNetworkReachable()) {
        ShowNoNetwork();
        return;
    }
    // The loading panel doubles as the busy mark, so a second touch during a request has no
    // effect.
    if (!isPossibleShowRewardVideo || LoadingShown()) return;
    ShowLoading();
    isRewardAdsSuccess = false;
    rewardVideoPrice = 0;
    // When the request is refused, no advert event is waited for, so the panel is taken away here.
    if (!platform::Advertising::Get().ShowRewardAd()) SetLoading();
}

void MainLobbyController::onReward() {
    engine::Log::Info("onReward");
    isRewardAdsSuccess = true;
    rewardVideoPrice = GameDataBase::GetInstance()->rewardVideoPrice;
    StartRoutine(AddRewardAds());
}

// A video that cannot be shown still pays, at half the price: 500 becomes 250. The success mark
// stays false, so ShowRewardResult uses the failure texts with that amount.
void MainLobbyController::onRewardAdFailedToShow() {
    engine::Log::Info("onRewardAdFailedToShow");
    isRewardAdsSuccess = false;
    rewardVideoPrice = GameDataBase::GetInstance()->rewardVideoPrice / 2;
    StartRoutine(AddRewardAds());
}

void MainLobbyController::onRewardClosed() {
    engine::Log::Info("onRewardClosed");
    isRewardAdsSuccess = false;
    rewardVideoPrice = 0;
    SetLoading();
}

engine::Routine MainLobbyController::AddRewardAds() {
    co_await engine::WaitSeconds(0.5);
    // Lets FixedUpdate work again, so the free gold button gives way to the countdown. The wait is
    // counted from this moment, not from the touch on the button.
    isPossibleShowRewardVideo = false;
    UserInfo* user = Common::mainUserInfo.get();
    if (user != nullptr) {
        user->SetShowRewardVideoTime(LobbySeams::UtcNow());
        user->SetUserGold(rewardVideoPrice, "ShowGoldRewardVideo");
    }
    UpdateUserInfo();
    // A signed-in player's profile goes to the cloud first. The loading panel stays up and the
    // result waits for RewardAdsEndCloudSave; without a sign-in both are settled right below.
    if (LobbySeams::IsSignedIn()) {
        LobbySeams::CloudSave(node(), "RewardAdsEndCloudSave", true);
        co_return;
    }
    SetLoading();
    ShowRewardResult("");
}

void MainLobbyController::RewardAdsEndCloudSave(std::string endCloudSaveResultDesc) {
    SetLoading();
    ShowRewardResult(endCloudSaveResultDesc);
}

// Builds the result box from the two fields the advert handlers set. The cloud text goes on a line
// of its own and is empty when no cloud save took place.
void MainLobbyController::ShowRewardResult(const std::string& cloudText) {
    const char* title = isRewardAdsSuccess ? "UI_AdRewardSuccessTitle" : "UI_VideoAdFailTitle";
    const char* text = isRewardAdsSuccess ? "UI_AdRewardSuccessDesc" : "UI_VideoAdFailDesc";
    std::string body = FormatText(Str(text), {FormatInteger(rewardVideoPrice, "#,##0")});
    if (!cloudText.empty()) body += " \n" + cloudText;
    PopupDialogController::Create(Str(title), body, PopupType::MB_OK, node(), "RewardAdsEndBGMCheck", "");
}

// ------------------------------------------------------------------------------------- entering a match

void MainLobbyController::OnEnterStage(const std::shared_ptr<const StageData>& stageData) {
    // The guard comes before the mode is written, so a second touch cannot change the mode of a
    // match that is already loading.
    if (!stageData || changingScene_) return;
    GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Stage;
    ChangeScene(stageData);
}

void MainLobbyController::OnStartSingleMode() {
    if (changingScene_) return;
    // A copy of the shared pointer, so the race stays alive here even if Common is given another
    // one.
    const std::shared_ptr<const SingleModeData> race = Common::singleModeData;
    if (!race) {
        engine::Log::Warning("MainLobbyController: no time race was chosen");
        return;
    }
    GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Mode;
    // LoadMap works from a StageData, so the race is copied into a new one. Fields not listed here
    // keep their defaults, and a new race setting reaches the match only if it is added to this
    // list.
    auto stage = std::make_shared<StageData>();
    stage->mapSceneName = race->mapSceneName;
    stage->windMin = race->windMin;
    stage->windMax = race->windMax;
    stage->limitTime = race->limitTime;
    stage->limitBullet = race->limitBullet;
    stage->distStart = race->distStart;
    stage->distEnd = race->distEnd;
    // A random number picks one variant of the layout: a base name of Race could become Race_1.
    // The variants have to exist under such names.
    stage->stagePrefName =
        race->stagePrefName + "_" + std::to_string(engine::Engine::Current().random().Range(0, 2));
    stage->isRushMode = true;
    ChangeScene(stage);
}

void MainLobbyController::OnStartMultiGame(GamePlayMode playMode) {
    if (changingScene_) return;
    ChangeScene(DuelSetUp::MultiStageData(playMode));
}

void MainLobbyController::StartOfflineBattle() {
    // Tested before DuelSetUp is asked, so a touch during a load does not prepare a second duel.
    if (changingScene_) return;
    ChangeScene(DuelSetUp::OfflineBattleStageData());
}

void MainLobbyController::OnStartMiniGame() {
    if (changingScene_) return;
    const std::shared_ptr<const SingleModeData> mini = GameDataBase::GetInstance()->singleMiniDatase;
    if (!mini) {
        engine::Log::Warning("MainLobbyController: the data has no mini game");
        return;
    }
    // The mini game uses the same slot as the time races, so whatever race was chosen earlier is
    // replaced.
    Common::singleModeData = mini;
    GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Mini;
    auto stage = std::make_shared<StageData>();
    stage->mapSceneName = mini->mapSceneName;
    stage->windMin = mini->windMin;
    stage->windMax = mini->windMax;
    stage->limitTime = mini->limitTime;
    stage->limitBullet = mini->limitBullet;
    stage->distStart = mini->distStart;
    stage->distEnd = mini->distEnd;
    // Taken as it is, without the random suffix a time race gets.
    stage->stagePrefName = mini->stagePrefName;
    stage->isRushMode = true;
    // The mini game runs to its last bullet: a gold mark of 0 would end it at the first shot.
    stage->score0 = 0;
    // The largest int puts these two marks out of reach of any score.
    stage->score1 = std::numeric_limits<int>::max();
    stage->score2 = std::numeric_limits<int>::max();
    // Remembers the tab the player leaves, so that the next lobby can reopen it through
    // ChooseOpeningTab.
    MoveOpenMenuManager::Instance()->moveMainLobbyMenu = MenuFor(selectedLobbyType);
    ChangeScene(stage);
}

// The single gate to LoadMap. The flag is set before the load starts and only FailSceneChange
// clears it; after a successful load the lobby is replaced along with its flag.
void MainLobbyController::ChangeScene(std::shared_ptr<const StageData> stageData) {
    if (changingScene_) return;
    changingScene_ = true;
    ShowLoading();
    // A map that cannot be loaded leaves the session as the lobby keeps it: no mode, no tab request.
    StartRoutine(LoadMap(std::move(stageData), GamePlayMode::Size, MainLobbyMenu::Size));
}

// Loads the map in the background and lets it take over once the stage data is in place. The stage
// data is taken by value, so the routine keeps it alive across its waits. The last two arguments
// are what FailSceneChange writes back into the session.
engine::Routine MainLobbyController::LoadMap(std::shared_ptr<const StageData> stageData,
                                             GamePlayMode previousMode, MainLobbyMenu previousMenu) {
    engine::AsyncOperation* load = engine::Engine::Current().LoadSceneAsync(stageData->mapSceneName);
    if (load == nullptr || load->failed()) {
        FailSceneChange(previousMode, previousMenu);
        co_return;
    }
    // Holds the loaded map back; otherwise it could replace the lobby before Common::nowStageData
    // is set.
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        if (load->failed()) break;
        // With activation held back, 0.9 counts as loaded. The stage data is stored before
        // activation is allowed, and the second half of the test makes this block run once.
        if (load->progress() >= 0.9f && !load->allowSceneActivation) {
            Common::nowStageData = stageData;
            load->allowSceneActivation = true;
            SoundManager::Instance()->StopBGM();
        }
        co_await engine::NextFrame();
    }
    // Still here: the map never replaced the lobby.
    if (load->failed()) FailSceneChange(previousMode, previousMenu);
}

// Undoes what the start of a match changed: the busy flag, the loading panel, the play mode and
// the tab request. Without clearing the flag, every later start would be refused.
void MainLobbyController::FailSceneChange(GamePlayMode previousMode, MainLobbyMenu previousMenu) {
    engine::Log::Error("MainLobbyController: the map scene cannot be loaded");
    changingScene_ = false;
    SetLoading();
    GameManager::Instance()->gamePlayMode = previousMode;
    MoveOpenMenuManager::Instance()->moveMainLobbyMenu = previousMenu;
    SoundManager* sound = SoundManager::Instance();
    // LoadMap may have stopped the music before the load failed; if it had not come that far, the
    // tune simply plays on.
    if (!sound->IsPlayBGM()) sound->PlayBGM(BGMSound::bgm_lobby);
    ShowNotice("UI_DialogTitleMessage", "UI_Lobby_SceneLoadFailed");
}

// Enters a stage without a lobby object, so there is no loading panel, no background load and no
// busy flag. The result is false for a null stage and for a map that cannot be loaded.
bool MainLobbyController::PlayStageDirectly(engine::Engine& engine,
                                            const std::shared_ptr<const StageData>& stage) {
    if (!stage) return false;
    // The stage and the mode are set before the load, so they are in place when the new scene
    // starts.
    Common::nowStageData = stage;
    GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Stage;
    if (engine.LoadScene(stage->mapSceneName)) return true;
    engine::Log::Error("MainLobbyController: the map scene " + stage->mapSceneName + " cannot be loaded");
    return false;
}

// --------------------------------------------------------------------------- settings and game services

void MainLobbyController::OnClickSetting() {
    if (SettingContainer* settings = settingContainer.get()) settings->Initialize(loadingTopPanel.get());
}

void MainLobbyController::OnChargeButton(engine::Node* button) {
    if (button == nullptr) return;
    // The node's name has to be the name of a charge type; any other name is ignored without a
    // message.
    if (auto type = TryParseEnum<ShopData::ChargeType>(button->name())) OpenChargeShop(*type);
}

// Shows the promotion, or returns null if it has already been shown, if this is the first play, or
// if the prefab or the UI root is missing.
PromotionPopup* MainLobbyController::OpenPromotionPopup() {
    if (PromotionPopup::_isPopupShowed) return nullptr;
    if (Prefs::GetBoolean(PrefsKeys::isFirstPlay, true)) {
        // The first play counts as shown. Start clears the first-play mark right afterwards, so
        // without this the promotion would greet the new player on the next return to the lobby.
        PromotionPopup::_isPopupShowed = true;
        return nullptr;
    }
    engine::Engine& engine = engine::Engine::Current();
    const engine::Node* prefab = engine.resources().LoadPrefab("Prefabs/UI/PromotionPopup");
    // The lobby's own root: the scene it replaced may still be on its way out.
    ui::UiRoot* root = uiRoot.get();
    if (prefab == nullptr || root == nullptr) {
        engine::Log::Error("MainLobbyController: Prefabs/UI/PromotionPopup cannot be shown");
        return nullptr;
    }
    engine::Node* popup = engine.Instantiate(*prefab, root->node());
    popup->SetLocalScale(glm::vec3(1.0f));
    // Kept so that the back key can find the popup through ShownPromotion.
    promotion_ = engine::Ref<PromotionPopup>(popup->GetComponent<PromotionPopup>());
    return promotion_.get();
}

// The reference alone is not enough: a popup that exists but is hidden must not take the back key.
PromotionPopup* MainLobbyController::ShownPromotion() const {
    PromotionPopup* popup = promotion_.get();
    return popup != nullptr && popup->node()->activeInHierarchy() ? popup : nullptr;
}

bool MainLobbyController::OpenChargeShop(ShopData::ChargeType type) {
    ChargeShopContainer* shop = chargeShopContainer.get();
    if (shop == nullptr) return false;
    // The shop is given this node and the name UpdateUserInfo, so the top panel can be refreshed
    // from there.
    shop->SetShopData(type, node(), "UpdateUserInfo", false);
    return true;
}

// Offline gives a notice, a signed-in player goes straight to the leaderboard, and anyone else is
// sent to the sign-in with the wish noted in moveSocialMenu.
void MainLobbyController::OnShowLeaderboard() {
    if (!LobbySeams::IsNetworkReachable()) {
        ShowNoNetwork();
        return;
    }
    if (LobbySeams::IsSignedIn()) {
        LobbySeams::ShowLeaderboards();
        if (settingContainer) settingContainer->GoogleLoginButtonUpdate();
        return;
    }
    // Noted before the sign-in starts. EndSocialCloudSave later passes this name to its popup,
    // which leads the player on to the page first asked for.
    moveSocialMenu = "StartShowLeaderboard";
    LobbySeams::SignIn();
}

void MainLobbyController::OnShowAchievement() {
    if (!LobbySeams::IsNetworkReachable()) {
        ShowNoNetwork();
        return;
    }
    if (LobbySeams::IsSignedIn()) {
        LobbySeams::ShowAchievements();
        if (settingContainer) settingContainer->GoogleLoginButtonUpdate();
        return;
    }
    // The same slot as for the leaderboard, so if both are touched the later wish is the one
    // carried on.
    moveSocialMenu = "StartShowAchievement";
    LobbySeams::SignIn();
}

// The first step after a sign-in: the save runs under the loading panel and reports to
// EndSocialCloudSave. Without a sign-in nothing is shown.
void MainLobbyController::StartSocialCloudSave() {
    if (!LobbySeams::IsSignedIn()) return;
    ShowLoading();
    LobbySeams::CloudSave(node(), "EndSocialCloudSave", true);
}

void MainLobbyController::EndSocialCloudSave(std::string endCloudSaveResultDesc) {
    SetLoading();
    // The box shows the result of the save, and its callback is whichever page was noted in
    // moveSocialMenu.
    PopupDialogController::Create(Str("UI_DialogTitleMessage"), endCloudSaveResultDesc, PopupType::MB_OK,
                                  node(), moveSocialMenu, "OnCancel");
}

void MainLobbyController::StartShowLeaderboard() {
    LobbySeams::ShowLeaderboards();
}

void MainLobbyController::StartShowAchievement() {
    LobbySeams::ShowAchievements();
}

// Only asks; the save itself starts in StartGameCloudSave when the player confirms.
void MainLobbyController::OnGameCloudSave() {
    if (!LobbySeams::IsNetworkReachable()) {
        ShowNoNetwork();
        return;
    }
    PopupDialogController::Create(Str("UI_CloudGameSaveTitle"), Str("UI_CloudGameSaveDesc"),
                                  PopupType::MB_OKCancle, node(), "StartGameCloudSave", "");
}

void MainLobbyController::StartGameCloudSave() {
    ShowLoading();
    LobbySeams::CloudSave(node(), "SetLoading", false);
}

// ------------------------------------------------------------------------------------ publisher's pages

void MainLobbyController::OnClickMoreGame() {
    engine::Log::Info("Open More Game Scene");
    if (!LobbySeams::Get().openMoreGames) {
        engine::Log::Info("MainLobbyController: the more-games page is not available in this build");
        return;
    }
    platform::Advertising::Get().HideBanner();
    // Locks the lobby's input while the page is open. The closing callback holds the matching Pop,
    // and the return above comes before the Push, so the two stay in balance.
    UiInputLock::Push();
    // The callback captures nothing from this object, so it does not depend on the lobby still
    // being there. It loads the lobby scene anew.
    LobbySeams::OpenMoreGames([] {
        UiInputLock::Pop();
        engine::Engine::Current().LoadScene("1_Lobby");
    });
}

void MainLobbyController::OnCloseMoreGame() {
    GameManager::Instance()->isFirstShowMoreGame = true;
    platform::Advertising::Get().ShowBanner();
}

void MainLobbyController::CheckFirstShowMoreGame() {
    OnClickCrossPromotionBannerClose();
}

void MainLobbyController::CrossPromotionBanner() {
    GameManager* session = GameManager::Instance();
    // The panel needs a loaded image, an image address and a session that has not shown it yet. In
    // every other case the panel is hidden and the advert banner is requested instead.
    if (session->crossPromotionBannerImage && !session->crossPromotionBannerShowed &&
        !session->crossPromotionBannerImage_url.empty()) {
        if (crossPromotionBannerTexture)
            crossPromotionBannerTexture->SetTexture(session->crossPromotionBannerImage.get());
        SetActive(crossPromotionBannerPanel.get(), true);
        return;
    }
    SetActive(crossPromotionBannerPanel.get(), false);
    platform::Advertising::Get().ShowBanner();
}

void MainLobbyController::OnClickCrossPromotionBanner() {
    // The link must be opened first, because closing the panel clears it.
    LobbySeams::OpenUrl(GameManager::Instance()->crossPromotionBannerLink_url);
    OnClickCrossPromotionBannerClose();
}

// Ends the cross promotion for the session: the shown mark keeps CrossPromotionBanner from opening
// the panel again, and the image and both addresses are dropped. Start calls this too, so it must
// work when no banner was ever loaded.
void MainLobbyController::OnClickCrossPromotionBannerClose() {
    SetActive(crossPromotionBannerPanel.get(), false);
    GameManager* session = GameManager::Instance();
    session->crossPromotionBannerShowed = true;
    session->crossPromotionBannerImage_url.clear();
    session->crossPromotionBannerImage.reset();
    session->crossPromotionBannerLink_url.clear();
    platform::Advertising::Get().ShowBanner();
}

// ---------------------------------------------------------------------------------------------- back key

void MainLobbyController::Update() {
    if (engine::Engine::Current().input().backKeyDown()) OnBackKey();
}

// Closes one thing per press. The checks run from what takes precedence to what lies beneath, and
// each returns once it has acted, so a new popup or panel has to be placed here according to what
// it covers.
void MainLobbyController::OnBackKey() {
    // Nothing may be closed or quit while a save, a video request or a scene change holds the
    // loading panel.
    if (LoadingShown()) return;
    SoundManager* sound = SoundManager::Instance();
    std::vector<PopupDialogController*> popups = OpenPopups();
    if (!popups.empty()) {
        // The list is oldest first, so its last entry is the newest box; older ones wait for
        // further presses.
        popups.back()->AndroidBackKey();
        return;
    }
    auto back = [sound] { sound->PlaySFX("sys_back_button"); };
    // The promotion holds every touch but its own: the back key closes it too.
    if (PromotionPopup* promotion = ShownPromotion()) {
        back();
        promotion->OnClose();
        return;
    }
    engine::Node* banner = crossPromotionBannerPanel.get();
    if (banner != nullptr && banner->activeInHierarchy()) {
        back();
        OnClickCrossPromotionBannerClose();
        return;
    }
    SettingContainer* settings = settingContainer.get();
    // The consent popup uses up the key press and stays open, so the player has to answer it.
    if (settings != nullptr && settings->ConsentPopupShown()) {
        engine::Log::Info("GDPR BACK");
        return;
    }
    // Tested before the settings themselves: with the list open over them, one press closes the
    // list and the next one the settings.
    if (settings != nullptr && settings->LanguageListShown()) {
        back();
        settings->OnCloseLanguageTypeSelect();
        return;
    }
    if (settings != nullptr && settings->IsShown()) {
        back();
        settings->OnClickCloseSetting();
        return;
    }
    // A visible equipment tab takes the key only for its ability popup. Without that popup the
    // checks below go on, down to the question about quitting.
    if (engine::Node* view = equipmentViewContainer.get(); view != nullptr && view->activeInHierarchy()) {
        if (auto* equipment = view->GetComponent<EquipmentViewContainer>();
            equipment && equipment->AbilityInfoShown()) {
            back();
            equipment->OnCloseAbilityInfoPopup();
            return;
        }
    }
    if (ChargeShopContainer* shop = chargeShopContainer.get(); shop != nullptr && shop->IsOpen()) {
        back();
        shop->OnClose();
        return;
    }
    if (PackageShopContainer* packages = packageShopContainer.get();
        packages != nullptr && packages->IsOpen()) {
        back();
        packages->OnClose();
        return;
    }
    LobbyStageViewContainer* stages = lobbyViewContainer.get();
    if (stages != nullptr && stages->StagePopupShown()) {
        back();
        stages->OnCloseStagePopup();
        return;
    }
    // An open leave-room state sends the key to OnLeaveRoom, so the player is not asked to quit
    // the game from there.
    LobbyMultiViewContainer* multi = multiViewContainer.get();
    if (multi != nullptr && multi->LeaveRoomShown()) {
        back();
        multi->OnLeaveRoom();
        return;
    }
    // Nothing was left to close, so the player is asked whether to quit; confirming calls
    // OnConfirmApplicationQuit by name.
    back();
    PopupDialogController::Create(Str("UI_ApplicationQuitTitle"), Str("UI_ApplicationQuitMsg"),
                                  PopupType::MB_OKCancle, node(), "OnConfirmApplicationQuit", "", "", true);
}

}  // namespace rr
