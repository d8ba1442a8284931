/*
 * Puts up full-screen adverts and a bottom banner as nodes marked to survive scene loads.
 * OpenScreen builds the advert and attaches an AdvertScreen, whose routine counts down and then
 * calls Finish, which clears screen_ and reports back. showingReward_ decides whether that report
 * is a reward event or the stored interstitial callback. screen_ also serves as the busy mark that
 * keeps a second advert from opening over the first.
 */
#include "platform/services/LocalAdvertising.h"

#include <cmath>
#include <cstdio>

#include "platform/services/ServiceScreen.h"
#include "ui/Anchor.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Sprite.h"
#include "ui/UiRoot.h"

namespace rr::platform {

// Runs one advert on screen: a countdown in real time, then closes and reports.
class AdvertScreen : public engine::Component {
  public:
    // Not owned; the routine calls through it when the advert ends, so the service must outlive
    // its screen.
    LocalAdvertising* owner = nullptr;
    float seconds = 3.0f;
    bool isReward = false;
    engine::Ref<ui::Label> countdown;
    engine::Ref<engine::Node> visual;
    // Only polled by Run, so setting it closes nothing at once; the countdown ends at its next
    // check.
    bool skipped = false;

    // OpenScreen fills in the fields after adding the component, so the routine must not begin any
    // earlier than this.
    void Start() override { StartRoutine(Run()); }

    engine::Routine Run() {
        // The end is fixed once in unscaled time, so a paused or slowed game does not hold the
        // advert up.
        double end = engine::Time::unscaledTime() + seconds;
        while (engine::Time::unscaledTime() < end && !skipped) {
            if (ui::Label* label = countdown.get()) {
                char text[16];
                // Rounded up, so 2.1 seconds left reads 3 and 0.2 reads 1.
                std::snprintf(text, sizeof text, "%d",
                              static_cast<int>(std::ceil(end - engine::Time::unscaledTime())));
                label->SetText(text);
            }
            co_await engine::NextFrame();
        }
        // Only the visual child is hidden. The root carries this component and has to stay until
        // the routine is through its wait and its report.
        if (engine::Node* v = visual.get()) v->SetActive(false);
        if (isReward) {
            // The reward is earned only when the countdown ran out without a skip.
            owner->Finish(!skipped);
        } else {
            // The game goes on a moment after the advert has gone.
            co_await engine::WaitRealSeconds(0.4);
            owner->Finish(false);
        }
        // Comes after Finish, which has already let go of screen_. If the report opened another
        // advert, that one has its own root and is not touched here.
        engine::Destroy(node());
    }
};

namespace {

// The label's box is 700 wide and twice the font size high, so size 48 gets a height of 96.
engine::Node* AddLabel(engine::Node* parent, const char* name, const std::string& text, glm::vec3 position,
                       int size) {
    engine::Node* node = engine::CreateNode(name, parent);
    node->SetLocalPosition(position);
    auto* label = node->AddComponent<ui::Label>();
    label->SetText(text);
    label->fontSize = size;
    label->SetSize(700, static_cast<float>(size) * 2);
    label->depth = 2;
    return node;
}

// Says what the strip or the pause is, in the player's language.
std::string BannerCaption() {
    return ServiceText("UI_Advertisement", "Advertisement");
}

}  // namespace

// The skippable flag does double duty: it adds the skip button and also makes AdvertScreen report
// as a reward video, without the closing delay.
engine::Node* LocalAdvertising::OpenScreen(const std::string& caption, float seconds, bool skippable) {
    engine::Engine& engine = engine::Engine::Current();
    engine::Node* root = engine.CreateNode("AdvertisementScreen");
    engine.DontDestroyOnLoad(root);
    auto* uiRoot = root->AddComponent<ui::UiRoot>();
    uiRoot->fitWidth = true;
    uiRoot->fitHeight = false;
    engine::Node* visual = engine::CreateNode("Visual", root);
    auto* panel = visual->AddComponent<ui::Panel>();
    // Greater than the banner's 90000, to rank a full-screen advert above a strip that is still
    // up.
    panel->depth = 100000;
    engine::Node* shade = engine::CreateNode("Shade", visual);
    auto* sprite = shade->AddComponent<ui::Sprite>();
    sprite->spriteName = "white";
    sprite->SetSize(4000, 4000);
    sprite->color = glm::vec4(0.08f, 0.09f, 0.12f, 0.96f);
    shade->AddComponent<ui::Button>();  // catches every touch below it
    AddLabel(visual, "Caption", caption, {0, 120, 0}, 48);
    AddLabel(visual, "Note", ServiceText("UI_AdvertisementNote", "This break pays for the game"), {0, 40, 0},
             26);
    engine::Node* count = AddLabel(visual, "Countdown", "", {0, -80, 0}, 64);
    auto* screen = root->AddComponent<AdvertScreen>();
    screen->owner = this;
    screen->seconds = seconds;
    screen->isReward = skippable;
    screen->countdown = count->GetComponent<ui::Label>();
    screen->visual = visual;
    if (skippable) {
        engine::Node* skip =
            AddLabel(visual, "SkipButton", ServiceText("UI_AdvertisementSkip", "Skip"), {0, -360, 0}, 36);
        auto* button = skip->AddComponent<ui::Button>();
        button->hitSize = {260, 90};
        button->onClick = [this](ui::Button&) { SkipRewardVideo(); };
    }
    // From here on isShowing() is true and SkipRewardVideo can find the screen.
    screen_ = root;
    return root;
}

// Calling this again while the strip exists only refreshes its caption; no second strip is built.
void LocalAdvertising::ShowBanner() {
    bannerVisible_ = true;
    if (engine::Node* shown = banner_.get()) {
        // The player may have changed the language since the banner went up.
        if (engine::Node* caption = shown->Find("Strip/Caption"))
            if (auto* label = caption->GetComponent<ui::Label>()) label->SetText(BannerCaption());
        return;
    }
    engine::Engine& engine = engine::Engine::Current();
    engine::Node* root = engine.CreateNode("AdvertisementBanner");
    engine.DontDestroyOnLoad(root);
    auto* uiRoot = root->AddComponent<ui::UiRoot>();
    uiRoot->fitWidth = true;
    uiRoot->fitHeight = false;
    auto* panel = root->AddComponent<ui::Panel>();
    panel->depth = 90000;
    // Held to the screen's bottom edge, so on a taller screen it does not float over the game's tab bar.
    engine::Node* strip = engine::CreateNode("Strip", root);
    strip->AddComponent<ui::Anchor>()->side = ui::AnchorSide::Bottom;
    auto* sprite = strip->AddComponent<ui::Sprite>();
    sprite->spriteName = "white";
    sprite->SetSize(720, 80);
    // With the pivot at the bottom centre the strip reaches from 0 to 80 above the edge, which
    // puts the caption's 40 at mid-height.
    sprite->pivot = {0.5f, 0.0f};
    sprite->color = glm::vec4(0.1f, 0.1f, 0.14f, 0.9f);
    AddLabel(strip, "Caption", BannerCaption(), {0, 40, 0}, 24);
    banner_ = root;
}

void LocalAdvertising::HideBanner() {
    bannerVisible_ = false;
    if (engine::Node* node = banner_.get()) engine::Destroy(node);
    // Cleared at once, so a ShowBanner straight after this builds a new strip instead of
    // relabelling the destroyed one.
    banner_.reset();
}

void LocalAdvertising::ShowInterstitial(std::function<void()> callback) {
    if (isShowing()) {
        // One advert at a time; the caller still goes on.
        if (callback) callback();
        return;
    }
    ++interstitialsShown_;
    interstitialCallback_ = std::move(callback);
    showingReward_ = false;
    OpenScreen(BannerCaption(), interstitialSeconds, false);
}

// False means no reward event will come from this call. In the FailToShow case the event is raised
// before the return, so a listener has to be in place beforehand; that case is not counted as
// shown.
bool LocalAdvertising::ShowRewardAd() {
    if (isShowing() || nextRewardOutcome == RewardOutcome::Unavailable) return false;
    if (nextRewardOutcome == RewardOutcome::FailToShow) {
        Raise(RewardEvent::FailedToShow);
        return true;
    }
    ++rewardVideosShown_;
    showingReward_ = true;
    OpenScreen(ServiceText("UI_AdvertisementReward", "Advertisement - reward video"), rewardSeconds, true);
    // Has to follow OpenScreen, since the skip is a mark on the open screen. The routine then
    // leaves its countdown and Finish raises Closed.
    if (nextRewardOutcome == RewardOutcome::CloseEarly) SkipRewardVideo();
    return true;
}

// Stays true for the 0.4 seconds after an interstitial has vanished, until Finish runs.
bool LocalAdvertising::isShowing() const {
    return static_cast<bool>(screen_);
}

void LocalAdvertising::SkipRewardVideo() {
    if (engine::Node* node = screen_.get())
        if (auto* screen = node->GetComponent<AdvertScreen>()) screen->skipped = true;
}

void LocalAdvertising::Finish(bool rewarded) {
    // Cleared before anything is reported, so a listener or callback may start the next advert
    // from inside its own call.
    screen_.reset();
    if (showingReward_) {
        showingReward_ = false;
        Raise(rewarded ? RewardEvent::Reward : RewardEvent::Closed);
        return;
    }
    // Taken out of the member before it runs: a callback that shows another interstitial stores a
    // new one there, which must not be wiped afterwards.
    auto callback = std::move(interstitialCallback_);
    interstitialCallback_ = nullptr;
    if (callback) callback();
}

}  // namespace rr::platform
