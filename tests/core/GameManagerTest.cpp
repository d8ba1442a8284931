/*
 * Tests the session object that holds the stake, prize, play mode and language of a running game.
 * The session reaches other parts of the game through replaceable callbacks in
 * GameManager::Links(), and the tests put small lambdas there to feed in a gear bonus or to count
 * calls. The fixture saves those callbacks and restores them afterwards, because they are shared
 * beyond a single test. Callbacks that matter at creation have to be set before the first call to
 * Instance().
 */
#include <gtest/gtest.h>

#include "core/Common.h"
#include "core/CoreComponents.h"
#include "core/GameManager.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "support/EngineTest.h"

namespace rr::test {

namespace {

// Puts the session links back as they were after a test replaced some of them.
class ScopedLinks {
  public:
    // Copies the whole set of callbacks, so a test may replace as many as it likes without listing
    // them for the restore.
    ScopedLinks() : saved_(GameManager::Links()) {}
    ~ScopedLinks() { GameManager::Links() = saved_; }

  private:
    GameManagerLinks saved_;
};

// The links member is built before the constructor body runs and destroyed after the destructor
// body, so the old callbacks come back whatever a test assigned. The language preference is fixed
// before a test creates the session, which keeps the outcome independent of the device language.
class GameManagerTest : public EngineTest {
  protected:
    GameManagerTest() {
        RegisterCoreComponents();
        engine.preferences().SetString("Language", "English");
    }
    // The assets directory is set through a static call and would otherwise still point at the
    // fixtures in the next test.
    ~GameManagerTest() override { engine::Paths::SetAssetsDir({}); }

    // The lambda captures by value because it is called long after this method's parameters are
    // gone.
    void EquipGear(float loseBonus, float winBonus) {
        GameManager::Links().equippedGearBonus = [=] { return GearBonus{loseBonus, winBonus}; };
    }

    ScopedLinks links;
};

}  // namespace

TEST_F(GameManagerTest, StakeAndPrizeFollowTheStakeTableAndTheGearBonus) {
    struct Case {
        int bettingNo;
        float loseBonus, winBonus;
        int stake, prize;
    } cases[] = {
        {0, 0.0f, 0.0f, 500, 1000},        {1, 0.0f, 0.0f, 5000, 9800},
        {2, 0.0f, 0.0f, 50000, 95000},     {3, 0.0f, 0.0f, 500000, 950000},
        {4, 0.0f, 0.0f, 2500000, 4750000}, {1, 0.1f, 0.0f, 4500, 9800},      // 5,000 − 500
        {1, 0.0f, 0.1f, 5000, 10800},                                        // 9,800 + 1,000
        {4, 0.1f, 0.1f, 2250000, 5250000}, {0, 0.125f, 0.0625f, 438, 1062},  // 62.5 rounds to the even 62
        {0, -0.5f, -0.5f, 500, 1000},  // a bonus below zero counts for nothing
    };
    GameManager* session = GameManager::Instance();
    for (const Case& c : cases) {
        EquipGear(c.loseBonus, c.winBonus);
        EXPECT_EQ(session->GetMultiPlayBettingPrice(c.bettingNo), c.stake) << "stake " << c.bettingNo;
        // The call both returns the stake and stores it in the session, and the two must agree.
        EXPECT_EQ(session->multiStartNeedPrice, c.stake);
        session->MultiWinPrice(c.bettingNo);
        EXPECT_EQ(session->multiWinPrice, c.prize) << "stake " << c.bettingNo << " win " << c.winBonus;
    }
}

TEST_F(GameManagerTest, NoStakeIndexClearsTheOneShotValues) {
    GameManager* session = GameManager::Instance();
    // Both values are made non-zero first, so the zeros below prove a reset and not just an
    // untouched start value.
    session->GetMultiPlayBettingPrice(2);
    session->MultiWinPrice(2);
    ASSERT_GT(session->multiStartNeedPrice, 0);
    EXPECT_EQ(session->GetMultiPlayBettingPrice(-1), 0);
    EXPECT_EQ(session->multiStartNeedPrice, 0);
    session->MultiWinPrice(-1);
    EXPECT_EQ(session->multiWinPrice, 0);
    EXPECT_EQ(session->GetMultiPlayBettingPrice(5),
              0);  // not a stake button: nothing, never out of the table
}

TEST_F(GameManagerTest, OneInstanceThatOutlivesSceneChangesAndRestarts) {
    engine::Paths::SetAssetsDir(std::filesystem::path(RR_TESTS_DIR) / "core" / "fixtures");
    int dataResets = 0;
    bool bannerHidden = false;
    GameManager::Links().initializeGameData = [&] { ++dataResets; };
    GameManager::Links().hideBannerAdvert = [&] { bannerHidden = true; };

    GameManager* session = GameManager::Instance();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->node()->name(), "GameManager");
    EXPECT_EQ(GameManager::Instance(), session);
    EXPECT_TRUE(engine.input().keepScreenAwake());
    EXPECT_EQ(session->gamePlayMode, GamePlayMode::Single_Stage);
    session->showedInterstitialAdCount = 4;
    session->gamePlayMode = GamePlayMode::Multi_2;

    // The language changes after the session was created, so the Russian value checked at the end
    // can only come from the restart refreshing the existing instance.
    engine.preferences().SetString("Language", "Russian");
    session->GameRestart();
    // The new scene is looked at only after one frame has run.
    Frame();
    EXPECT_EQ(engine.activeSceneName(), "0_Intro");
    EXPECT_NE(engine.FindNode("IntroRoot"), nullptr);
    EXPECT_EQ(dataResets, 1);
    EXPECT_TRUE(bannerHidden);
    EXPECT_EQ(GameManager::Instance(), session);
    EXPECT_EQ(session->showedInterstitialAdCount, 4);
    EXPECT_EQ(session->defalutLanguage, LanguageType::Russian);
}

TEST_F(GameManagerTest, KillProcessAsksTheEngineToQuit) {
    EXPECT_FALSE(engine.quitRequested());
    GameManager::Instance()->KillProcess();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(GameManagerTest, BillingInitialisesOnce) {
    GameManager* session = GameManager::Instance();
    EXPECT_FALSE(session->isBillingInitialize);
    session->OnBillingInitialize();
    session->OnBillingInitialize();
    EXPECT_TRUE(session->isBillingInitialize);
}

TEST_F(GameManagerTest, CreationLoadsTheCountryTable) {
    int loads = 0;
    // The callback must be in place before the first Instance() call, since creation is what
    // triggers the load; the second call returns the existing session and must not load again.
    GameManager::Links().initializeCountryCodes = [&] { return ++loads > 0; };
    GameManager::Instance();
    GameManager::Instance();
    EXPECT_EQ(loads, 1);
}

}  // namespace rr::test
