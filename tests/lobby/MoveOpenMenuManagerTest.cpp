/*
 * Checks when a player's level opens a menu or shop announcement and where accepting it leads. The
 * fixture fills the shared game database and user record, then lets the manager initialize from
 * them; each test sets a level and asks the manager to check it. MainLobbyMenu::Size serves
 * throughout as "no menu". The results are read from the manager's public fields and from the
 * popup found in the engine.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PopupFixture.h"
#include "core/Common.h"
#include "data/GameDataBase.h"
#include "lobby/MoveOpenMenuManager.h"
#include "profile/UserInfo.h"

namespace rr::test {

namespace {
// Stands in for the match controller: the announcement leaves the match through its "OnResultConfirm".
class MatchStandIn : public engine::Component {
  public:
    // Publishes the method under a string name, so the announcement can reach it without knowing
    // this type.
    static void Reflect(engine::TypeBuilder<MatchStandIn>& t) {
        t.Call("OnResultConfirm", &MatchStandIn::OnResultConfirm);
    }
    void OnResultConfirm() { ++confirms; }
    int confirms = 0;
};

// The records differ only in mode and level. The {0} stays in the message until the announcement
// is built: levels 3, 6 and 9 are expected to show 1,000, 10,000 and 100,000, amounts the record
// does not hold.
std::shared_ptr<const MenuLimitedData> Limit(GamePlayMode mode, int level) {
    auto record = std::make_shared<MenuLimitedData>();
    record->type = mode;
    record->level = level;
    record->title = "New stake";
    record->message = "Win up to {0} gold!";
    return record;
}

class MenuTest : public PopupTest {
  protected:
    // The records must be in place before Initialize, which picks them up. Writing all three for
    // every test also restores them after a test that empties the table.
    MenuTest() {
        GameDataBase* data = GameDataBase::GetInstance();
        data->menuLimitedDatase[GamePlayMode::Multi_1] = Limit(GamePlayMode::Multi_1, 3);
        data->menuLimitedDatase[GamePlayMode::Multi_2] = Limit(GamePlayMode::Multi_2, 6);
        data->menuLimitedDatase[GamePlayMode::Multi_3] = Limit(GamePlayMode::Multi_3, 9);
        Common::mainUserInfo = std::make_shared<UserInfo>();
        manager = MoveOpenMenuManager::Instance();
        manager->Initialize();
    }
    // The user record is a static shared by all tests, so it is dropped here to keep one test's
    // level out of the next.
    ~MenuTest() override { Common::mainUserInfo.reset(); }

    // Gives null when no box is open, which the tests use to prove that nothing was announced.
    PopupDialogController* OpenPopup() const { return engine.FindObjectOfType<PopupDialogController>(); }

    MoveOpenMenuManager* manager = nullptr;
};
}  // namespace

TEST_F(MenuTest, ReachingTheMulti2LevelAnnouncesTheTenThousandStake) {
    Common::mainUserInfo->level = 6;
    // Leaves an old request behind, so that the Size expected below shows that the check clears
    // it.
    manager->moveMainLobbyMenu = MainLobbyMenu::Stage;
    EXPECT_TRUE(manager->CheckOpenMenu());
    EXPECT_EQ(manager->mainLobbyMenu, MainLobbyMenu::Multi);
    EXPECT_EQ(manager->moveMainLobbyMenu, MainLobbyMenu::Size);
    PopupDialogController* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->titleLabel->GetText(), "New stake");
    EXPECT_EQ(popup->contextLabel->GetText(), "Win up to 10,000 gold!");
    EXPECT_EQ(popup->popupType, PopupType::MB_OKCancle);
    // The box reports back to the manager's own node, by method name.
    EXPECT_EQ(popup->eventListnerObject.get(), manager->node());
    EXPECT_EQ(popup->confirmEventFuncName, "OnMoveMenu");
}

TEST_F(MenuTest, ConfirmingTheAnnouncementLeavesForTheMultiplayerTab) {
    if (engine::TypeRegistry::Get().Find("InGameManager") != nullptr)
        GTEST_SKIP() << "the real match controller is registered in this program";
    engine::RegisterComponent<MatchStandIn>("InGameManager");
    auto* match = engine.CreateNode("InGameManager")->AddComponent<MatchStandIn>();
    Common::mainUserInfo->level = 6;
    ASSERT_TRUE(manager->CheckOpenMenu());
    TapButton(OpenPopup(), "ConfirmButton");
    EXPECT_EQ(manager->moveMainLobbyMenu, MainLobbyMenu::Multi);
    EXPECT_EQ(match->confirms, 1);
}

TEST_F(MenuTest, EachStakeLevelShowsItsPrizeAndOtherLevelsNothing) {
    struct Case {
        int level;
        bool opens;
        const char* text;
    };
    // Levels must match exactly: 4 is past the level 3 record but opens nothing, and 1 lies below
    // them all.
    const Case cases[] = {{3, true, "Win up to 1,000 gold!"},
                          {9, true, "Win up to 100,000 gold!"},
                          {4, false, ""},
                          {1, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Common::mainUserInfo->level = c.level;
        EXPECT_EQ(manager->CheckOpenMenu(), c.opens);
        // After the level 9 case the field holds Multi, so the level 4 case also proves that a
        // check without a match resets it.
        EXPECT_EQ(manager->mainLobbyMenu, c.opens ? MainLobbyMenu::Multi : MainLobbyMenu::Size);
        PopupDialogController* popup = OpenPopup();
        if (c.opens) {
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->contextLabel->GetText(), c.text);
            // Close the box and let a frame pass, or the next case could find this one instead of
            // its own.
            popup->OnCancel();
            Frame();
        } else {
            EXPECT_EQ(popup, nullptr);
        }
    }
}

TEST_F(MenuTest, InitializeClearsRequestsAndMissingRecordsOpenNothing) {
    manager->moveMainLobbyMenu = MainLobbyMenu::TimeRace;
    // The manager still holds the records from the fixture's Initialize; only the second call
    // makes it notice that they are gone.
    GameDataBase::GetInstance()->menuLimitedDatase.clear();
    engine::LogCapture log;
    manager->Initialize();
    EXPECT_EQ(manager->moveMainLobbyMenu, MainLobbyMenu::Size);
    EXPECT_EQ(manager->multi_2_LimitedData, nullptr);
    EXPECT_TRUE(log.Contains("Multi_2"));
    Common::mainUserInfo->level = 6;
    EXPECT_FALSE(manager->CheckOpenMenu());
}

TEST_F(MenuTest, ItemAnnouncementLooksThroughEveryShopTable) {
    GameDataBase* data = GameDataBase::GetInstance();
    auto rifle = std::make_shared<RifleData>();
    // The rifle's level 1 does not match 7, so the check has to go on to the help items to find
    // its match.
    rifle->limitLevel = 1;
    data->rifleDatase[0] = rifle;
    auto help = std::make_shared<HelpItemData>();
    help->index = 0;
    help->limitLevel = 7;
    data->helpItemDatase[0] = help;

    Common::mainUserInfo->level = 7;
    EXPECT_TRUE(manager->CheckOpenItem());
    EXPECT_EQ(manager->itemOpenMainLobbyMenu, MainLobbyMenu::ItemShop);
    manager->OnMoveItemOpenMenu();
    EXPECT_EQ(manager->moveMainLobbyMenu, MainLobbyMenu::ItemShop);

    Common::mainUserInfo->level = 8;
    // No item has level 8. The check is expected to clear both its own result and the ItemShop
    // request left by the move above.
    EXPECT_FALSE(manager->CheckOpenItem());
    EXPECT_EQ(manager->itemOpenMainLobbyMenu, MainLobbyMenu::Size);
    EXPECT_EQ(manager->moveMainLobbyMenu, MainLobbyMenu::Size);
}

TEST_F(MenuTest, ManagerIsOnePersistentObject) {
    EXPECT_EQ(MoveOpenMenuManager::Instance(), manager);
    EXPECT_EQ(manager->node()->name(), "MoveOpenMenuManager");
    // Loading an empty scene would remove an ordinary node; the same pointer afterwards shows that
    // the manager outlives the change.
    engine.LoadSceneFromJson(engine::Json::parse(R"({"nodes": []})"), "Empty");
    EXPECT_EQ(MoveOpenMenuManager::Instance(), manager);
}

}  // namespace rr::test
