/*
 * Fits the loading screen to the display, then runs the boot's loading as a chain of routines.
 * Awake does the fitting; Start prepares preferences and texts and starts StartLoading, which
 * after a short wait calls OnAgreeGDPR. That starts two routines side by side: LoadingText
 * animates the dots while GameLoadingStart loads tables, profile and resources in a fixed order. A
 * successful load hands over to LeaveWhenNoticesRead, which calls gotoNextScene once no message
 * box is open; a failed one ends at an error popup.
 */
#include "boot/IntroLoading.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "boot/BootLinks.h"
#include "core/Common.h"
#include "core/GameManager.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "lobby/MoveOpenMenuManager.h"
#include "lobby/PopupDialogController.h"
#include "platform/services/Advertising.h"
#include "platform/services/Device.h"
#include "platform/services/LocalPurchases.h"
#include "platform/services/Purchases.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "text/LocalStringDatabase.h"
#include "ui/Anchor.h"
#include "ui/Label.h"
#include "ui/UiRoot.h"

namespace rr {

namespace {

// Taller than 16:9 at start; a resized fold phone uses a slightly looser bound.
constexpr float kStartRatio = 1.7777778f;
constexpr float kFoldRatio = 1.7888889f;

std::string LocalText(const char* key) {
    return LocalStringDatabase::GetStringOrOrgString(key);
}

// Advert reward callbacks: the game's screens subscribe their own handlers; these keep the log honest.
void RegisterAdEvents() {
    using Event = platform::Advertising::RewardEvent;
    platform::Advertising& ads = platform::Advertising::Get();
    ads.Subscribe(Event::Reward, [] { engine::Log::Info("Advert: reward earned"); });
    ads.Subscribe(Event::Closed, [] { engine::Log::Info("Advert: closed without reward"); });
    ads.Subscribe(Event::FailedToShow, [] { engine::Log::Info("Advert: failed to show"); });
    ++BootReport::Get().advertCallbackRegistrations;
}

// Only the local store takes prices from the tables; with another store the cast gives null and
// nothing happens. Packages are written after shop entries, so a package's price wins if both
// share an item id.
void SetLocalPrices(const GameDataBase& data) {
    auto* store = dynamic_cast<platform::LocalPurchases*>(&platform::Purchases::Get());
    if (store == nullptr) return;
    std::map<std::string, std::string> prices;
    for (const auto& [key, shop] : data.shopDatase)
        if (shop) prices[shop->itemId] = shop->localPrice;
    for (const auto& [key, package] : data.packageDatase)
        if (package) prices[package->itemId] = package->localPrice;
    store->SetLocalPrices(std::move(prices));
}

}  // namespace

void IntroLoading::Reflect(engine::TypeBuilder<IntroLoading>& t) {
    t.Field("initLoadingUIGroup", &IntroLoading::initLoadingUIGroup)
        .Field("loadingLabel", &IntroLoading::loadingLabel)
        .Field("versionLabel", &IntroLoading::versionLabel)
        .Field("loadingLabelDesc", &IntroLoading::loadingLabelDesc)
        .Field("camera", &IntroLoading::camera)
        .Field("guiCamera", &IntroLoading::guiCamera)
        .Field("uiRoot", &IntroLoading::uiRoot)
        .Field("topRightAnchor", &IntroLoading::topRightAnchor)
        .Field("BG", &IntroLoading::BG)
        .Field("topSelected", &IntroLoading::topSelected)
        .Field("bottomSelected", &IntroLoading::bottomSelected);
    // These handlers are reached by their string names, so renaming a method in C++ should leave
    // its string alone.
    t.Call("OnApplyPrivateTop", &IntroLoading::OnApplyPrivateTop)
        .Call("OnApplyPrivateBottom", &IntroLoading::OnApplyPrivateBottom)
        .Call("OnCheckGDPR", &IntroLoading::OnCheckGDPR)
        .Call("OnAgreeGDPR", &IntroLoading::OnAgreeGDPR)
        .Call("gotoNextScene", &IntroLoading::gotoNextScene);
}

// A notch decides first, whatever the ratio. Otherwise 1080 x 2400 gives 2.22, above the bound, so
// the width is kept and the background grows to 1.2 with no shift; 1200 x 1920 gives 1.6 and keeps
// the defaults. The width test also prevents a division by zero.
IntroLoading::Fit IntroLoading::ChooseFit(float width, float height, bool notched) {
    Fit fit;
    if (notched) {
        fit.fitWidth = true;
        fit.topRightShift = {0.0f, -100.0f};
        fit.backgroundScale = 1.2f;
    } else if (width > 0.0f && height / width > kStartRatio) {
        fit.fitWidth = true;
        fit.backgroundScale = 1.2f;
    }
    return fit;
}

// The cycle repeats every 3 units of t: 4.5 leaves a phase of 1.5 and shows two dots, 2.4 shows
// three. LoadingText adds 2 per second, so one cycle takes 1.5 seconds.
int IntroLoading::DotCount(double t) {
    const double phase = std::fmod(t, 3.0);
    if (phase <= 0.0) return 0;
    if (phase <= 1.0) return 1;
    if (phase <= 2.0) return 2;
    return 3;
}

// The anchor's offset is worked out from topRightBase_ and not from its present value, so repeated
// calls do not add up their shifts. Exactly one of fitWidth and fitHeight is on afterwards.
void IntroLoading::ApplyFit(const Fit& fit) {
    if (ui::UiRoot* root = uiRoot.get()) {
        root->fitWidth = fit.fitWidth;
        root->fitHeight = !fit.fitWidth;
    }
    if (engine::Node* bg = BG.get()) bg->SetLocalScale(glm::vec3(fit.backgroundScale));
    if (ui::Anchor* anchor = topRightAnchor.get()) {
        anchor->pixelOffset = glm::vec2(topRightBase_) + fit.topRightShift;
        anchor->Apply();
    }
}

void IntroLoading::Awake() {
    engine::Engine& engine = engine::Engine::Current();
    const float width = static_cast<float>(engine.input().screenWidth());
    const float height = static_cast<float>(engine.input().screenHeight());
    if (defaultWidth <= 0.0f) defaultWidth = width;
    if (defaultHeight <= 0.0f) defaultHeight = height;
    playMovies.clear();
    // The base offset has to be read before ApplyFit, which overwrites pixelOffset with the
    // shifted value.
    if (ui::Anchor* anchor = topRightAnchor.get()) topRightBase_ = glm::vec3(anchor->pixelOffset, 0.0f);
    ApplyFit(ChooseFit(width, height, platform::Device::Get().hasNotch()));
    if (engine::Node* group = initLoadingUIGroup.get()) group->SetActive(true);
    // The loading screen needs no more than this; it keeps the machine cool while data loads.
    engine.time().targetFrameRate = 35;
    engine.time().vSyncCount = 0;
    platform::Device& device = platform::Device::Get();
    const std::string version = "VER." + device.version() + " " + device.buildCode();
    engine::Log::Info(version);
    if (ui::Label* label = versionLabel.get()) label->SetText(version);
}

void IntroLoading::Start() {
    Prefs::Initialize();
    if (BootLinks::Get().resetLogin) BootLinks::Get().resetLogin();
    // The texts must be ready before StartLoading leads to LoadingText and SetStep, which look up
    // their keys here.
    LocalStringDatabase::Initialize(Common::GetSystemLanguage());
    if (BootLinks::Get().initializeSocial) BootLinks::Get().initializeSocial();
    // Awake empties playMovies, so with the index at 0 this test fails and the loading branch
    // runs.
    if (nowPlayMoiveIndex < static_cast<int>(playMovies.size())) {
        // Movies would play on the scene camera; this game ships none.
        if (engine::Node* cam = camera.get()) cam->SetActive(true);
        if (engine::Node* gui = guiCamera.get()) gui->SetActive(false);
        return;
    }
    if (engine::Node* cam = camera.get()) cam->SetActive(false);
    if (engine::Node* gui = guiCamera.get()) gui->SetActive(true);
    StartRoutine(StartLoading());
}

// Refits a foldable after its screen changes size. The last size seen is kept in defaultWidth and
// defaultHeight, so frames without a change return early and the fit is applied once per change.
void IntroLoading::Update() {
    if (!platform::Device::Get().isFoldable()) return;
    engine::InputState& input = engine::Engine::Current().input();
    const float width = static_cast<float>(input.screenWidth());
    const float height = static_cast<float>(input.screenHeight());
    if (defaultWidth <= 0.0f || defaultHeight <= 0.0f) return;
    if (width == defaultWidth && height == defaultHeight) return;
    defaultWidth = width;
    defaultHeight = height;
    Fit fit;
    fit.fitWidth = width > 0.0f && height / width > kFoldRatio;
    // ApplyFit always writes the scale, so the present one is passed back to keep the background
    // as Awake left it.
    fit.backgroundScale = BG ? BG->localScale().x : 1.0f;
    ApplyFit(fit);
}

// If the privacy button was pressed during the wait, the call at the end finds the loading already
// started and does nothing.
engine::Routine IntroLoading::StartLoading() {
    if (engine::Node* group = initLoadingUIGroup.get()) group->SetActive(true);
    co_await engine::WaitSeconds(2.0);
    OnAgreeGDPR();
}

void IntroLoading::OnAgreeGDPR() {
    // The privacy button and the timer both lead here; the loading runs once.
    if (loadingStarted_) return;
    loadingStarted_ = true;
    ++loadingStarts_;
    StartRoutine(LoadingText());
    StartRoutine(GameLoadingStart());
}

void IntroLoading::OnCheckGDPR() {
    OnAgreeGDPR();
}

// Has no end of its own and runs beside the loading. The base text is looked up once, so only the
// dots change from frame to frame.
engine::Routine IntroLoading::LoadingText() {
    double t = 0.0;
    const std::string base = LocalText("Intro_Loading1");
    while (true) {
        t += 2.0 * engine::Time::deltaTime();
        if (ui::Label* label = loadingLabel.get()) label->SetText(base + std::string(DotCount(t), '.'));
        co_await engine::NextFrame();
    }
}

void IntroLoading::SetStep(const char* key) {
    if (ui::Label* label = loadingLabelDesc.get()) label->SetText(LocalText(key));
}

// The order matters: the tables come first because prices and purchase grants read them, and the
// profile must exist before pending purchases are delivered.
engine::Routine IntroLoading::GameLoadingStart() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound->IsPlayBGM()) sound->PlayBGM(BGMSound::bgm_lobby);
    sound->PlaySFX("std_shotready");
    SetStep("Intro_Loading2");
    sound->Initialize();
    sound->PlayBGM(BGMSound::bgm_lobby);

    GameDataBase* data = GameDataBase::GetInstance();
    data->LoadData();
    // loadingStarted_ stays true after a failure, so neither the button nor the timer can start a
    // second load in this scene.
    if (data->stageDatase.empty() || data->levelDatase.empty() || data->shopDatase.empty()) {
        // Without the tables the lobby would open empty: say so and go no further.
        loadFailed_ = true;
        engine::Log::Error("IntroLoading: the game data could not be loaded; the boot stops here");
        PopupDialogController::Create(LocalText("Intro_DataLoadFailTitle"),
                                      LocalText("Intro_DataLoadFailDesc"), PopupType::MB_OK,
                                      GameManager::Instance()->node(), "KillProcess", "");
        co_return;
    }
    SetLocalPrices(*data);
    SetStep("Intro_Loading3");

    // A restart comes through here again in the same process; subscribing a second time would log
    // each advert event twice.
    if (isFirst) RegisterAdEvents();

    SetStep("Intro_Loading5");
    // Also on a restart: a cloud load has just written the profile it brought into the store.
    Common::mainUserInfo = std::make_shared<UserInfo>();
    // Loaded before DeliverPending so that grants add to the saved balances. Without a profile the
    // purchase listener would answer NotReady and the receipts would go on waiting.
    Common::mainUserInfo->LoadData();
    // Purchases paid before the profile existed are granted now.
    platform::Purchases::Get().DeliverPending();
    SetStep("Intro_Loading4");

    MoveOpenMenuManager::Instance()->Initialize();
    if (BootLinks::Get().initializeCloudStorage) BootLinks::Get().initializeCloudStorage();

    // No co_await separates the steps above, so Intro_Loading4 is the text left on screen during
    // this wait. With the two seconds in StartLoading, the intro takes at least about five seconds
    // when only the timer starts it.
    co_await engine::WaitSeconds(3.0);

    SetStep("Intro_Loading6");
    SetStep("Intro_Loading7");
    Common::ResourceLoad("Prefabs/BulletHole/default_bullethole");
    Common::ResourceLoad("Prefabs/Effect/BulletHit_Brick");
    SetStep("Intro_Loading8");

    sound->PreloadSFX("voice_missshot");
    // Both loops include their upper bound: voice_1 to voice_9 here, then voice_high_0 to
    // voice_high_5, which start at 0.
    for (int i = 1; i <= 9; ++i)
        sound->PreloadSFX("voice_" + std::to_string(i));
    for (int i = 0; i <= 5; ++i)
        sound->PreloadSFX("voice_high_" + std::to_string(i));
    sound->PreloadSFX("voice_headshot");
    sound->PreloadSFX("voice_man_breath");
    sound->PreloadSFX("std_target_default");
    Common::ResourceLoad("Prefabs/Effect/ReadyEffect");

    if (BootLinks::Get().resetRival) BootLinks::Get().resetRival();

    // Cleared only after a complete load. A failed load returns before RegisterAdEvents, so
    // leaving the flag true there cannot cause double subscriptions.
    isFirst = false;
    ++BootReport::Get().introRuns;
    StartRoutine(LeaveWhenNoticesRead());
}

engine::Routine IntroLoading::LeaveWhenNoticesRead() {
    // A message box about the saved data (kept copies, failed saves) is read here before the lobby.
    co_await engine::NextFrame();
    // Looks for any dialog of this type, so one opened while another is being read also holds the
    // scene back. With none open the wait ends at once.
    co_await engine::WaitUntil(
        [] { return engine::Engine::Current().FindObjectOfType<PopupDialogController>() == nullptr; });
    gotoNextScene();
}

// moreGamesPageDue is asked only when a page can also be opened. The closing callback captures
// nothing of this scene, and both paths end in the lobby.
void IntroLoading::gotoNextScene() {
    BootLinks& links = BootLinks::Get();
    if (links.moreGamesPageDue && links.openMoreGames && links.moreGamesPageDue()) {
        links.openMoreGames([] { engine::Engine::Current().LoadScene("1_Lobby"); });
        return;
    }
    engine::Engine::Current().LoadScene("1_Lobby");
}

// The preference is written when the second of the two marks goes on; switching a mark off writes
// nothing.
void IntroLoading::OnApplyPrivateTop() {
    isTopEnable = !isTopEnable;
    if (engine::Node* mark = topSelected.get()) mark->SetActive(isTopEnable);
    if (isTopEnable && isBottomEnable) Prefs::SetBoolean(PrefsKeys::ApplyPrivate, true);
}

// Tests both flags just as the top handler does, so the order in which the marks are set makes no
// difference.
void IntroLoading::OnApplyPrivateBottom() {
    isBottomEnable = !isBottomEnable;
    if (engine::Node* mark = bottomSelected.get()) mark->SetActive(isBottomEnable);
    if (isTopEnable && isBottomEnable) Prefs::SetBoolean(PrefsKeys::ApplyPrivate, true);
}

}  // namespace rr
