#pragma once
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "platform/services/Advertising.h"

namespace rr::platform {

// Advertising that stays on this machine and says what it is: an interstitial or a reward video is a short
// full-screen pause labelled "Advertisement" with a countdown; a reward video can be watched to the end
// (reward earned), skipped (closed without reward) or be unavailable; the banner is a labelled strip.
// Headless, tests choose each outcome and step the clock.
class LocalAdvertising : public Advertising {
  public:
    enum class RewardOutcome { WatchToEnd, CloseEarly, Unavailable, FailToShow };

    // Seconds of real time an advert stays up.
    float interstitialSeconds = 3.0f;
    float rewardSeconds = 5.0f;
    // What the next reward video does (a player's skip button also closes it early).
    RewardOutcome nextRewardOutcome = RewardOutcome::WatchToEnd;

    void ShowBanner() override;
    void HideBanner() override;
    bool bannerVisible() const override { return bannerVisible_; }
    void ShowInterstitial(std::function<void()> callback) override;
    bool ShowRewardAd() override;
    bool isShowing() const override;

    // The player's skip button on a reward video.
    void SkipRewardVideo();
    int interstitialsShown() const { return interstitialsShown_; }
    int rewardVideosShown() const { return rewardVideosShown_; }

  private:
    friend class AdvertScreen;
    void Finish(bool rewarded);
    engine::Node* OpenScreen(const std::string& caption, float seconds, bool skippable);

    bool bannerVisible_ = false;
    engine::Ref<engine::Node> banner_;
    engine::Ref<engine::Node> screen_;
    std::function<void()> interstitialCallback_;
    bool showingReward_ = false;
    int interstitialsShown_ = 0;
    int rewardVideosShown_ = 0;
};

}  // namespace rr::platform
