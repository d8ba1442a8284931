#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace rr::platform {

// What the game asks of advertising: a banner strip, an interstitial that calls back when it is over, and a
// reward video with three outcome events (reward earned and video closed; closed without reward; failed to
// show). The game keeps to these calls; the service behind them decides what the player sees.
class Advertising {
  public:
    using Handler = std::function<void()>;
    enum class RewardEvent { Reward, Closed, FailedToShow };

    virtual ~Advertising() = default;

    // The current engine's service (a local one unless the platform installed another).
    static Advertising& Get();
    static void Install(std::unique_ptr<Advertising> service);

    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool bannerVisible() const = 0;
    // Shows an interstitial; the callback runs 0.4 s of real time after it closes.
    virtual void ShowInterstitial(std::function<void()> callback) = 0;
    // Starts a reward video; false when none can be shown (no event follows then).
    virtual bool ShowRewardAd() = 0;
    virtual bool isShowing() const = 0;

    // Subscriptions to the reward-video events; Unsubscribe with the token returned.
    std::uint64_t Subscribe(RewardEvent event, Handler handler);
    void Unsubscribe(std::uint64_t token);
    int subscriberCount(RewardEvent event) const;

  protected:
    void Raise(RewardEvent event);

  private:
    struct Subscription {
        RewardEvent event;
        Handler handler;
    };
    std::map<std::uint64_t, Subscription> subscriptions_;
    std::uint64_t nextToken_ = 1;
};

}  // namespace rr::platform
