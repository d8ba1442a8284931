/*
 * Drives LocalAdvertising through the Advertising interface and checks what the player sees and
 * what the game is told. The fixture installs the service, keeps a pointer to it for settings
 * outside the interface, and records the reward events in order. Tests start an advert, advance
 * simulated time past its length, and then compare nodes, callbacks and events. The translated
 * fixture adds a text source to the same setup, and it has to clear that source afterwards because
 * it is set through a free function and not on the fixture.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/services/LocalAdvertising.h"
#include "platform/services/ServiceScreen.h"
#include "support/EngineTest.h"
#include "ui/Label.h"
#include "ui/UiComponents.h"
#include "ui/UiRoot.h"
#include "ui/Widget.h"

namespace rr::test {
namespace {

using platform::Advertising;
using platform::LocalAdvertising;

class LocalAdvertisingTest : public EngineTest {
  protected:
    LocalAdvertisingTest() {
        ui::RegisterUiComponents();
        auto service = std::make_unique<LocalAdvertising>();
        // Install takes over the unique_ptr, so the raw pointer is taken before the move. It does
        // not own the service and is good only while that service stays installed.
        ads = service.get();
        Advertising::Install(std::move(service));
        // Subscribing goes through Get(), so it has to follow Install to reach this service. The
        // loop variable is captured by value, which lets each handler record its own event.
        for (auto event : {Advertising::RewardEvent::Reward, Advertising::RewardEvent::Closed,
                           Advertising::RewardEvent::FailedToShow})
            Advertising::Get().Subscribe(event, [this, event] { events.push_back(event); });
    }
    LocalAdvertising* ads = nullptr;
    std::vector<Advertising::RewardEvent> events;
};

TEST_F(LocalAdvertisingTest, InterstitialIsALabelledScreenThatCallsBackInRealTimeAfterItCloses) {
    ads->interstitialSeconds = 2.0f;
    int called = 0;
    engine.time().timeScale = 0.0f;  // a paused game does not hold the advert up
    Advertising::Get().ShowInterstitial([&] { ++called; });
    Frame();
    engine::Node* screen = engine.FindNode("AdvertisementScreen/Visual/Caption");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetComponent<ui::Label>()->GetText(), "Advertisement");
    // With a length of 2.0 s and a further 0.4 s before the callback, the call is due at about 2.4
    // s. The checks fall at about 2.1 s (picture gone, no call), 2.35 s (still no call) and 2.55 s
    // (called).
    platform.RunSeconds(2.1f);
    EXPECT_EQ(engine.FindNode("AdvertisementScreen/Visual"), nullptr);  // gone from view
    EXPECT_EQ(called, 0);                                               // the game goes on 0.4 s later
    platform.RunSeconds(0.25f);
    EXPECT_EQ(called, 0);
    platform.RunSeconds(0.2f);
    EXPECT_EQ(called, 1);
    // A further second shows that the callback runs once and is not repeated.
    platform.RunSeconds(1.0f);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(ads->isShowing());
}

TEST_F(LocalAdvertisingTest, RewardVideoOutcomesRaiseTheirOneEvent) {
    // The return value of ShowRewardAd and the event are separate answers. Unavailable returns
    // false and raises nothing, while FailToShow returns true and reports its failure later as an
    // event.
    struct Case {
        LocalAdvertising::RewardOutcome outcome;
        bool shown;
        std::vector<Advertising::RewardEvent> expected;
    };
    const Case cases[] = {
        {LocalAdvertising::RewardOutcome::WatchToEnd, true, {Advertising::RewardEvent::Reward}},
        {LocalAdvertising::RewardOutcome::CloseEarly, true, {Advertising::RewardEvent::Closed}},
        {LocalAdvertising::RewardOutcome::Unavailable, false, {}},
        {LocalAdvertising::RewardOutcome::FailToShow, true, {Advertising::RewardEvent::FailedToShow}},
    };
    for (const Case& c : cases) {
        // All cases share one fixture and one service, so the record is emptied first and each
        // advert must be over before the next case starts.
        events.clear();
        ads->nextRewardOutcome = c.outcome;
        EXPECT_EQ(Advertising::Get().ShowRewardAd(), c.shown);
        // The extra second takes the clock past the full length, so WatchToEnd has time to earn
        // its reward.
        platform.RunSeconds(ads->rewardSeconds + 1.0f);
        EXPECT_EQ(events, c.expected) << static_cast<int>(c.outcome);
        EXPECT_FALSE(ads->isShowing());
    }
}

TEST_F(LocalAdvertisingTest, SkippingTheRewardVideoClosesItWithoutReward) {
    ASSERT_TRUE(Advertising::Get().ShowRewardAd());
    EXPECT_FALSE(Advertising::Get().ShowRewardAd());  // one at a time
    platform.RunSeconds(1.0f);
    // The skip comes after 1 s of play. Comparing the whole list proves both that Closed was
    // raised once and that no Reward came with it, and that the refused second request left no
    // event behind.
    ads->SkipRewardVideo();
    platform.RunSeconds(0.2f);
    EXPECT_EQ(events, std::vector<Advertising::RewardEvent>{Advertising::RewardEvent::Closed});
}

TEST_F(LocalAdvertisingTest, BannerIsAStripThatShowsAndHides) {
    Advertising::Get().ShowBanner();
    Frame();
    EXPECT_TRUE(ads->bannerVisible());
    engine::Node* strip = engine.FindNode("AdvertisementBanner/Strip");
    ASSERT_NE(strip, nullptr);
    // On the bottom edge of a 9 : 16 screen and of a taller one alike (a taller screen's interface is
    // taller).
    for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(450, 975)}) {
        platform.SetScreenSize(screen.x, screen.y);
        Frames(2);
        const auto* root = engine.FindNode("AdvertisementBanner")->GetComponent<ui::UiRoot>();
        const engine::Rect rect = strip->GetComponent<ui::Widget>()->RootRect();
        EXPECT_NEAR(rect.y, root->ScreenRect().y, 0.5f) << screen.x << " x " << screen.y;
        EXPECT_NEAR(rect.height, 80.0f, 0.5f);
    }
    Advertising::Get().HideBanner();
    Frame();
    EXPECT_FALSE(ads->bannerVisible());
    EXPECT_EQ(engine.FindNode("AdvertisementBanner"), nullptr);
}

// The game's string table stands behind every text the adverts show; a key it lacks falls back to English.
class TranslatedAdvertisingTest : public LocalAdvertisingTest {
  protected:
    // Clears the text source so that this test's table does not carry over into later tests.
    ~TranslatedAdvertisingTest() override { platform::SetServiceTextSource({}); }
    // The table is captured by value, so the source keeps its own copy after the argument is gone.
    // Calling this again replaces the earlier source.
    void UseTable(std::map<std::string, std::string> table) {
        platform::SetServiceTextSource([table](std::string_view key) -> std::optional<std::string> {
            auto found = table.find(std::string(key));
            if (found == table.end()) return std::nullopt;
            return found->second;
        });
    }
    std::string Text(const char* path) const {
        engine::Node* node = engine.FindNode(path);
        return node != nullptr ? node->GetComponent<ui::Label>()->GetText() : std::string("<none>");
    }
};

TEST_F(TranslatedAdvertisingTest, TheBannerSpeaksTheGamesLanguageAndFollowsAChange) {
    UseTable({{"UI_Advertisement", "Werbung"}});
    Advertising::Get().ShowBanner();
    Frame();
    EXPECT_EQ(Text("AdvertisementBanner/Strip/Caption"), "Werbung");
    // The player picks another language while the banner is up; the next showing says it anew.
    UseTable({{"UI_Advertisement", "Реклама"}});
    Advertising::Get().ShowBanner();
    Frame();
    EXPECT_EQ(Text("AdvertisementBanner/Strip/Caption"), "Реклама");
    Advertising::Get().HideBanner();
    Frame();
    // With an empty table every key is missing, so the caption must fall back to English even
    // though translated captions were shown before.
    UseTable({});
    Advertising::Get().ShowBanner();
    Frame();
    EXPECT_EQ(Text("AdvertisementBanner/Strip/Caption"), "Advertisement");
}

TEST_F(TranslatedAdvertisingTest, TheFullScreenAdvertsSpeakTheGamesLanguage) {
    UseTable({{"UI_Advertisement", "広告"},
              {"UI_AdvertisementReward", "広告 - 報酬動画"},
              {"UI_AdvertisementNote", "この休憩がゲームを支えています"},
              {"UI_AdvertisementSkip", "スキップ"}});
    // The callback is empty here, and the interstitial still has to run to its end and remove its
    // screen.
    Advertising::Get().ShowInterstitial({});
    Frame();
    EXPECT_EQ(Text("AdvertisementScreen/Visual/Caption"), "広告");
    EXPECT_EQ(Text("AdvertisementScreen/Visual/Note"), "この休憩がゲームを支えています");
    // The extra 0.5 s covers the 0.4 s that pass between the picture closing and the callback. The
    // reward video uses the same screen path, so the old screen must be gone before the next
    // captions are read.
    platform.RunSeconds(ads->interstitialSeconds + 0.5f);
    ASSERT_EQ(engine.FindNode("AdvertisementScreen"), nullptr);
    ASSERT_TRUE(Advertising::Get().ShowRewardAd());
    Frame();
    EXPECT_EQ(Text("AdvertisementScreen/Visual/Caption"), "広告 - 報酬動画");
    EXPECT_EQ(Text("AdvertisementScreen/Visual/SkipButton"), "スキップ");
    platform.RunSeconds(ads->rewardSeconds + 0.5f);
}

TEST_F(LocalAdvertisingTest, UnsubscribedHandlersHearNothing) {
    int heard = 0;
    auto token = Advertising::Get().Subscribe(Advertising::RewardEvent::Reward, [&] { ++heard; });
    Advertising::Get().Unsubscribe(token);
    ASSERT_TRUE(Advertising::Get().ShowRewardAd());
    platform.RunSeconds(ads->rewardSeconds + 0.5f);
    EXPECT_EQ(heard, 0);
    // The fixture's own handler still hears the one Reward. Without this check, a video that
    // raised no event at all would also leave heard at 0.
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace
}  // namespace rr::test
