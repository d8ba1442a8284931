/*
 * Drives the lobby's duel tab from choosing a stake to the moment a match is set up, and checks
 * the refusals, the waiting room, the rival and the shared game state. DuelTab opens the tab
 * through the lobby's own button and reads labels by node path; tests then set the player's level
 * and gold and start a stake. With no rival in the room, the search ends with a computer opponent
 * once its waiting time has run out. OnlineDuelTab adds a second room end on a loopback hub, so a
 * test can join, send packets and leave as the rival while both sides advance together in Step.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/BattleInfo.h"
#include "core/GameManager.h"
#include "core/MultiAIManager.h"
#include "data/GameDataBase.h"
#include "lobby/ChargeShopContainer.h"
#include "lobby/LobbyFixture.h"
#include "lobby/LobbyMultiViewContainer.h"
#include "lobby/PopupDialogController.h"
#include "lobby/QuickMatch.h"
#include "net/MatchPackets.h"
#include "platform/services/LoopbackRoom.h"
#include "ui/Label.h"

namespace rr::test {
namespace {

using Refusal = LobbyMultiViewContainer::StakeRefusal;

// The nodes are looked up by their paths in the lobby scene, so a renamed or moved node breaks
// these tests.
class DuelTab : public LobbyScene {
  protected:
    // Goes through the lobby's Multi button, so the tab is set up as it is for a player. Returns
    // null when the lobby did not open, which callers must check before using the tab.
    LobbyMultiViewContainer* OpenTab() {
        MainLobbyController* lobby = OpenLobby();
        if (lobby == nullptr) return nullptr;
        lobby->SelectedMainLobbyButton(Find("UI Root/BottomAnchor/Multi"));
        Frame();
        return lobby->multiViewContainer.get();
    }
    std::string Text(const std::string& path) const {
        engine::Node* node = Find(path);
        auto* label = node != nullptr ? node->GetComponent<ui::Label>() : nullptr;
        return label != nullptr ? label->text : std::string("<none>");
    }
    // Used both as the node to look for and as the prefix of the labels inside the room.
    static constexpr const char* kRoom = "UI Root/Center/MultiView/WaitRoom";
};

// Each row sits at or next to a limit, so a comparison that is off by one fails.
TEST_F(DuelTab, StakesAreRefusedBelowTheirLevelPastTheirWealthCapOrShortOfTheEntry) {
    struct Case {
        const char* name;
        int stake;
        int level;
        int gold;
        Refusal refusal;
        bool popup;
    };
    // The wealth cap counts as reached at the exact amount: with 30,000 gold the lowest stake is
    // refused, with 29,999 it is open. The level limit works the other way round: the stated level
    // is enough, so level 3 passes for stake 0 and level 2 does not. A level refusal opens no
    // popup, while the other two refusals do.
    const Case cases[] = {
        {"the lowest stake below its level", 0, 2, 5000, Refusal::Level, false},
        {"the lowest stake at 30,000 gold", 0, 3, 30000, Refusal::Wealth, true},
        {"the lowest stake just under its cap", 0, 3, 29999, Refusal::None, false},
        {"the second stake at 300,000 gold", 1, 10, 300000, Refusal::Wealth, true},
        {"the second stake below its level", 1, 9, 20000, Refusal::Level, false},
        {"a high stake has no cap", 2, 20, 10000000, Refusal::None, false},
        {"the fifth stake shares the third one's level", 4, 19, 10000000, Refusal::Level, false},
        {"short of the entry", 2, 20, 10, Refusal::Price, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyMultiViewContainer* tab = OpenTab();
        ASSERT_NE(tab, nullptr);
        // Set after the tab has opened, so the refusal must come from the values at the moment of
        // the tap.
        Common::mainUserInfo->level = c.level;
        Common::mainUserInfo->gold = c.gold;
        // Popups of earlier rows may still be open, so the test looks for growth and not for a
        // fixed count.
        const int popups = OpenPopups();
        // The stake's node is named after its index, and the tap hands over that node, not a
        // number.
        tab->OnStartMultiPlay(Find("UI Root/Center/MultiView/" + std::to_string(c.stake)));
        EXPECT_EQ(tab->lastRefusal(), c.refusal);
        EXPECT_EQ(OpenPopups() > popups, c.popup);
        EXPECT_EQ(Shown(kRoom), c.refusal == Refusal::None);
        // The message has to name the cap of the stake that was tapped, so the two capped stakes
        // expect different amounts.
        if (c.refusal == Refusal::Wealth) {
            const std::string cap = c.stake == 0 ? "30,000" : "300,000";
            EXPECT_NE(LastPopup()->contextLabel->text.find(cap), std::string::npos)
                << LastPopup()->contextLabel->text;
        }
        // An accepted stake leaves a search running, which has to end before the next row opens
        // the tab again.
        if (c.refusal == Refusal::None) tab->OnLeaveRoom();
        EXPECT_EQ(Common::mainUserInfo->gold, c.gold) << "nothing is taken in the lobby";
    }
}

TEST_F(DuelTab, ShortOfTheEntryAsksAndLeadsToTheGoldShopOrCancelsQuietly) {
    // Both answers start from a freshly opened lobby, so the shop opened by the first run does not
    // decide the second.
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        MainLobbyController* lobby = OpenLobby();
        ASSERT_NE(lobby, nullptr);
        lobby->SelectedMainLobbyButton(Find("UI Root/BottomAnchor/Multi"));
        Frame();
        LobbyMultiViewContainer* tab = lobby->multiViewContainer.get();
        ASSERT_NE(tab, nullptr);
        Common::mainUserInfo->level = 20;
        Common::mainUserInfo->gold = 10;
        // Level 20 is enough for this stake, so the 10 gold are the one reason left for a refusal.
        ASSERT_EQ(tab->StartStake(2), Refusal::Price);
        PopupDialogController* question = LastPopup();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->popupType, PopupType::MB_OKCancle);
        // The popup stores its action as a name; this is the call that leads to the shop when the
        // player confirms.
        EXPECT_EQ(question->confirmEventFuncName, "OnChargeButton");
        if (confirm)
            question->OnConfirm();
        else
            question->OnCancel();
        Frame();
        ChargeShopContainer* shop = lobby->chargeShopContainer.get();
        ASSERT_NE(shop, nullptr);
        // The shop object exists after either answer; just its open state differs.
        EXPECT_EQ(shop->IsOpen(), confirm);
        if (confirm) {
            EXPECT_EQ(shop->chargeType, ShopData::ChargeType::_Gold);
        }
        EXPECT_FALSE(Shown(kRoom));
        EXPECT_EQ(Common::mainUserInfo->gold, 10);
    }
}

TEST_F(DuelTab, AStakeAboveThePlayersLevelShowsItsLevelLabel) {
    // Set before the tab opens, so that the labels are filled for this level. Level 5 lies between
    // the limit of stake 0 (3) and that of stake 1 (10), so one label is hidden and the other
    // shown.
    Common::mainUserInfo->level = 5;
    ASSERT_NE(OpenTab(), nullptr);
    EXPECT_FALSE(Shown("UI Root/Center/MultiView/0/LimitedLabel"));
    EXPECT_TRUE(Shown("UI Root/Center/MultiView/1/LimitedLabel"));
    EXPECT_EQ(Text("UI Root/Center/MultiView/1/LimitedLabel"), "LV.10");
    // Stake 4 has the same level limit as stake 2.
    EXPECT_EQ(Text("UI Root/Center/MultiView/4/LimitedLabel"), "LV.20");
    EXPECT_EQ(Text("UI Root/Center/MultiView/2/OverseasGroup/EntryFeeLabel"), "50,000");
}

// Word order differs between the languages: the number leads in English and Russian and comes last
// in Korean. Whole texts are compared for that reason, not just the percentage.
TEST_F(DuelTab, EachStakesFeeReadsAsAShareOfThePrizeInThePlayersLanguage) {
    struct Case {
        LanguageType language;
        const char* stake0;
        const char* stake2;
    };
    for (const Case& c : {Case{LanguageType::English, "0% OF PRIZE", "5% OF PRIZE"},
                          Case{LanguageType::Russian, "0% ОТ ПРИЗА", "5% ОТ ПРИЗА"},
                          Case{LanguageType::Korean, "상금의 0%", "상금의 5%"}}) {
        // The order matters: the language is chosen first, LoadData then reads the texts for it,
        // and the tab fills its labels from them when it opens.
        GameManager::Instance()->defalutLanguage = c.language;
        GameDataBase::GetInstance()->LoadData();
        ASSERT_NE(OpenTab(), nullptr);
        EXPECT_EQ(Text("UI Root/Center/MultiView/0/OverseasGroup/RentalFeeLabel"), c.stake0);
        EXPECT_EQ(Text("UI Root/Center/MultiView/2/OverseasGroup/RentalFeeLabel"), c.stake2);
    }
    // GameManager is a shared instance, so the language of the last row is taken back.
    GameManager::Instance()->defalutLanguage = LanguageType::English;
}

// Follows one search from the tap to the computer's arrival, with checks before and after the
// waiting time runs out.
TEST_F(DuelTab, NobodyFoundInTimeBringsTheComputerWhichIsSaidToBeTheComputer) {
    LobbyMultiViewContainer* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    Common::mainUserInfo->level = 3;
    Common::mainUserInfo->gold = 800;
    // Two seconds are 120 frames. The first check comes after 60 frames and the second after 135,
    // so they lie clearly on either side of the limit.
    MultiAIManager::Instance()->multiAIWaitingTime = 2;
    ASSERT_EQ(tab->StartStake(0), Refusal::None);
    // Leaving is offered while the search runs and withdrawn once a rival is there, as the check
    // further down shows.
    EXPECT_TRUE(tab->LeaveRoomShown());
    Frames(60);
    EXPECT_FALSE(MultiAIManager::Instance()->isMultiAIStart) << "still searching after one second";
    Frames(75);
    ASSERT_TRUE(MultiAIManager::Instance()->isMultiAIStart);
    const BattleInfo& battle = *BattleInfo::Instance();
    EXPECT_TRUE(battle.isFirstPlayer);
    EXPECT_TRUE(battle.isMyTurn);
    EXPECT_FALSE(battle.rivalPlayerID.empty());
    // The suffix belongs to the label alone; rivalPlayerID holds the plain name.
    EXPECT_EQ(Text(std::string(kRoom) + "/Player2_NameLabel"), battle.rivalPlayerID + " (computer)");
    EXPECT_FALSE(tab->LeaveRoomShown());
    EXPECT_FALSE(Shown(std::string(kRoom) + "/Player2_WaitObjects"));
    // The prize label runs up to its amount over time, so the final figure is read after more than
    // a second.
    Frames(70);
    EXPECT_EQ(Text(std::string(kRoom) + "/PrizeLabel"), "1,000") << "the prize has counted up";
    EXPECT_EQ(GameManager::Instance()->gamePlayMode, GamePlayMode::Multi_1);
    // Accepting the stake stores the entry to be taken; the player's gold is not touched at this
    // point.
    EXPECT_GT(GameManager::Instance()->multiStartNeedPrice, 0) << "the match takes the entry when it starts";
}

// One language and the rival's name as it must appear in it.
struct RivalNameCase {
    LanguageType language;
    const char* name;  // the text of "UI_AIPlayerName_7" in that language
};

// Joins the lobby fixture with a test parameter, so the test below runs once for each language
// listed after it.
class ComputerRivalName : public DuelTab, public ::testing::WithParamInterface<RivalNameCase> {};

// The rival's name is a string key: each language shows it in its own script, never the key itself.
TEST_P(ComputerRivalName, IsShownInThePlayersLanguage) {
    const RivalNameCase c = GetParam();
    GameManager::Instance()->defalutLanguage = c.language;
    // The texts must be reloaded after the change of language and before the search resolves the
    // name.
    GameDataBase::GetInstance()->LoadData();
    LobbyMultiViewContainer* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    Common::mainUserInfo->level = 3;
    Common::mainUserInfo->gold = 800;
    MultiAIManager* ai = MultiAIManager::Instance();
    ai->multiAIWaitingTime = 1;
    // With a single entry in the list, whichever way the rival is picked gives the same name.
    ai->aiPlayerNames = {"UI_AIPlayerName_7"};
    ASSERT_EQ(tab->StartStake(0), Refusal::None);
    // 1.5 s, enough for the waiting time of one second to pass.
    Frames(90);
    ASSERT_TRUE(ai->isMultiAIStart);
    EXPECT_EQ(BattleInfo::Instance()->rivalPlayerID, c.name);
    const std::string label = Text(std::string(kRoom) + "/Player2_NameLabel");
    // rfind with position 0 tests for a prefix. The label may go on after the name with the note
    // about the computer, so comparing the whole text would fail.
    EXPECT_EQ(label.rfind(c.name, 0), 0u) << label;
    EXPECT_EQ(label.find("UI_"), std::string::npos) << label;
    GameManager::Instance()->defalutLanguage = LanguageType::English;
}

// English and German share a spelling; the other rows use four different scripts, so a name left
// in English would be caught there.
INSTANTIATE_TEST_SUITE_P(Languages, ComputerRivalName,
                         ::testing::Values(RivalNameCase{LanguageType::English, "Emma"},
                                           RivalNameCase{LanguageType::German, "Emma"},
                                           RivalNameCase{LanguageType::Russian, "Эмма"},
                                           RivalNameCase{LanguageType::Japanese, "エマ"},
                                           RivalNameCase{LanguageType::Chinese_Traditional, "艾瑪"},
                                           RivalNameCase{LanguageType::Hindi, "एम्मा"}));

// The counterpart to the keyed names: a text that matches no key must come through unchanged, not
// empty.
TEST_F(DuelTab, ARivalNameThatIsNoKeyShowsAsItStands) {
    LobbyMultiViewContainer* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    Common::mainUserInfo->level = 3;
    Common::mainUserInfo->gold = 800;
    MultiAIManager* ai = MultiAIManager::Instance();
    ai->multiAIWaitingTime = 1;
    ai->aiPlayerNames = {"Marlowe"};
    ASSERT_EQ(tab->StartStake(0), Refusal::None);
    Frames(90);
    ASSERT_TRUE(ai->isMultiAIStart);
    EXPECT_EQ(BattleInfo::Instance()->rivalPlayerID, "Marlowe");
}

TEST_F(DuelTab, LeavingTheWaitingRoomStopsTheSearchAndClearsTheStake) {
    LobbyMultiViewContainer* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    Common::mainUserInfo->level = 3;
    Common::mainUserInfo->gold = 800;
    MultiAIManager::Instance()->multiAIWaitingTime = 1;
    ASSERT_EQ(tab->StartStake(0), Refusal::None);
    // Left before a single frame has run, so the computer's waiting time has not started to count.
    tab->OnLeaveRoom();
    // Twice the waiting time, so a search still running would have brought the computer by now.
    Frames(120);
    EXPECT_FALSE(Shown(kRoom));
    EXPECT_FALSE(MultiAIManager::Instance()->isMultiAIStart) << "no computer after the player left";
    // Size is the value the mode goes back to when no match is chosen.
    EXPECT_EQ(GameManager::Instance()->gamePlayMode, GamePlayMode::Size);
    EXPECT_EQ(GameManager::Instance()->multiStartNeedPrice, 0);
}

TEST_F(DuelTab, TheOfflineBattleSharesTheProfileAndPlaysForNothing) {
    LobbyMultiViewContainer* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    // Amounts as an earlier stake might leave them. Without them the zeros below would prove
    // nothing.
    GameManager::Instance()->multiWinPrice = 900;
    GameManager::Instance()->multiStartNeedPrice = 400;
    tab->OnOfflineBattle();
    EXPECT_EQ(GameManager::Instance()->gamePlayMode, GamePlayMode::OfflineBattle);
    EXPECT_EQ(GameManager::Instance()->multiWinPrice, 0);
    EXPECT_EQ(GameManager::Instance()->multiStartNeedPrice, 0);
    // Compares the pointers: both players use one profile object, so a change made through either
    // is seen by both.
    EXPECT_EQ(Common::rivalUserInfo, Common::mainUserInfo);
    const BattleInfo& battle = *BattleInfo::Instance();
    EXPECT_EQ(battle.playerID, "PLAYER1");
    EXPECT_EQ(battle.rivalPlayerID, "PLAYER2");
    EXPECT_TRUE(battle.isFirstPlayer);
}

// The duel tab on a loopback room, with a rival's bare room end that the test speaks for.
class OnlineDuelTab : public DuelTab {
  protected:
    // The lobby's room service has to be installed before a test opens the tab. It shares the hub
    // with the rival's end, which is how the two find each other. The members it uses are already
    // built, since the constructor body runs after them.
    OnlineDuelTab() {
        platform::RoomService::Install(std::make_unique<platform::LoopbackRoomService>(hub, "me"));
        platform::RoomEvents events;
        // Keeps each packet the rival receives, in order of arrival; data that cannot be read as a
        // packet is dropped.
        events.onMessage = [this](const std::string&, std::string_view data) {
            if (auto packet = net::ReadPacket(data)) heard.push_back(*packet);
        };
        rival.SetEvents(events);
    }
    // Gives the rival's end a turn after each lobby frame. Online tests use this in place of
    // Frames, because otherwise the rival's events would not be serviced.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            rival.Service();
        }
    }
    // Finds the first packet of the given type, or null when none has come. The pointer leads into
    // the heard vector and can dangle once another packet is stored, so read it before the next
    // Step.
    template <typename T>
    const T* Heard() const {
        for (const auto& packet : heard)
            if (const T* found = std::get_if<T>(&packet)) return found;
        return nullptr;
    }

    // Must stay above the rival, which is built from it: members are initialised in the order of
    // their declaration.
    std::shared_ptr<platform::LoopbackRoomHub> hub = std::make_shared<platform::LoopbackRoomHub>();
    platform::LoopbackRoomService rival{hub, "rival"};
    std::vector<net::Packet> heard;
};

// Walks through the whole exchange: match, start number, equipment, and then the loading of the
// map.
TEST_F(OnlineDuelTab, APersonFoundIsShownAndTheMapLoadsAfterTheStartExchange) {
    LobbyMultiViewContainer* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    Common::mainUserInfo->level = 3;
    Common::mainUserInfo->gold = 800;
    // A value to recognise when the rival receives the player's equipment below.
    Common::mainUserInfo->currentBulletIndex = 1;
    ASSERT_EQ(tab->StartStake(0), Refusal::None);
    // The rival joins after the player has begun to search, so the player is the first in the
    // room.
    rival.CreateQuickMatch(103, {"", "Rival", "US"});
    Step(3);
    EXPECT_TRUE(tab->isMatched);
    EXPECT_EQ(Text(std::string(kRoom) + "/Player2_NameLabel"), "Rival")
        << "a person is not called the computer";
    EXPECT_FALSE(tab->LeaveRoomShown());
    EXPECT_FALSE(MultiAIManager::Instance()->isMultiAIStart);
    EXPECT_TRUE(BattleInfo::Instance()->isFirstPlayer) << "the server let the first to wait start";

    // The start number goes out a second after the room opened; the player info answers the rival's.
    Step(30);
    // 33 frames after the rival joined, a little over half a second, so the number is not due yet.
    EXPECT_EQ(Heard<net::FirstStartCheck_Packet>(), nullptr);
    // Brings the total to 73 frames, past the one second.
    Step(40);
    ASSERT_NE(Heard<net::FirstStartCheck_Packet>(), nullptr);
    // Sent by hand, since the rival here is a bare room end that answers nothing by itself.
    rival.SendMessageToAll(net::WritePacket(net::FirstStartCheck_Packet{5, "US", std::nullopt}));
    Step(3);
    const auto* mine = Heard<net::Packet_PlayerInfo>();
    // The player's equipment is sent as the answer to the rival's start number.
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->bulletIndex, 1);
    EXPECT_TRUE(BattleInfo::Instance()->isFirstPlayer) << "the start numbers do not overrule the server";
    // Rifle and bullet differ (2 and 3), so swapping the two fields would show in the checks
    // below.
    rival.SendMessageToAll(net::WritePacket(net::Packet_PlayerInfo{2, 3, 1}));
    Step(3);
    ASSERT_NE(Common::rivalUserInfo, nullptr);
    EXPECT_EQ(Common::rivalUserInfo->currentRiffleIndex, 2);
    EXPECT_EQ(Common::rivalUserInfo->currentBulletIndex, 3);
    EXPECT_EQ(Common::rivalUserInfo->countryCode, "US");
    // The exchange is complete when both sides have sent a start number and their equipment.
    EXPECT_EQ(tab->quickMatch()->phase(), QuickMatch::Phase::Ready);
    Step(200);
    ASSERT_NE(Common::nowStageData, nullptr) << "the map of the stake is loading";
    EXPECT_EQ(Common::nowStageData->stagePrefName, "Stage_Multi_1");
    EXPECT_FALSE(MultiAIManager::Instance()->isMultiAIStart);
}

// Covers the race at the end of the wait, where a rival and the computer could both claim the
// match.
TEST_F(OnlineDuelTab, AGivenUpSearchPlaysTheComputerOnlyWhenTheServerSaysNobodyCameFirst) {
    struct Case {
        const char* name;
        bool rivalArrivesAsTheWaitRunsOut;
    };
    for (const Case c : {Case{"nobody came", false}, Case{"a rival came in the last frame", true}}) {
        SCOPED_TRACE(c.name);
        LobbyMultiViewContainer* tab = OpenTab();
        ASSERT_NE(tab, nullptr);
        Common::mainUserInfo->level = 3;
        Common::mainUserInfo->gold = 800;
        MultiAIManager::Instance()->multiAIWaitingTime = 1;
        ASSERT_EQ(tab->StartStake(0), Refusal::None);
        // Up to the frame in which the computer's wait runs out.
        for (int i = 0; i < 120 && tab->WaitingAITimer + 1.0f / 60.0f <= 1.0f; ++i)
            Step(1);
        // The loop has stopped where one more frame of 1/60 s would take WaitingAITimer past one
        // second. A rival joining now meets a search that is just about to be given up.
        if (c.rivalArrivesAsTheWaitRunsOut) rival.CreateQuickMatch(103, {"", "Rival", "US"});
        Step(120);
        // Exactly one of the two becomes the opponent: the person if one joined in time, otherwise
        // the computer.
        EXPECT_EQ(MultiAIManager::Instance()->isMultiAIStart, !c.rivalArrivesAsTheWaitRunsOut);
        const std::string name = Text(std::string(kRoom) + "/Player2_NameLabel");
        if (c.rivalArrivesAsTheWaitRunsOut) {
            EXPECT_EQ(name, "Rival");
            EXPECT_TRUE(BattleInfo::Instance()->isConnected);
        } else {
            EXPECT_NE(name.find("(computer)"), std::string::npos) << name;
        }
        // Both ends leave, and a few steps let the hub pass that on, so the next row starts with
        // an empty room.
        tab->OnLeaveRoom();
        rival.LeaveRoom();
        Step(3);
    }
}

// A matched rival who goes silent must not hold the player in the waiting room. The two rows stop
// the exchange at different points and expect the same way out.
TEST_F(OnlineDuelTab, APersonWhoNeverFinishesTheStartExchangeIsLeftAfterSixteenSeconds) {
    struct Case {
        const char* name;
        bool
            rivalSendsStartNumber;  // the exchange stops after the rival's start number, before its equipment
    };
    for (const Case c :
         {Case{"the rival says nothing", false}, Case{"the rival never sends its equipment", true}}) {
        SCOPED_TRACE(c.name);
        LobbyMultiViewContainer* tab = OpenTab();
        ASSERT_NE(tab, nullptr);
        Common::mainUserInfo->level = 3;
        Common::mainUserInfo->gold = 800;
        ASSERT_EQ(tab->StartStake(0), Refusal::None);
        rival.CreateQuickMatch(103, {"", "Rival", "US"});
        Step(3);
        ASSERT_TRUE(tab->isMatched);
        if (c.rivalSendsStartNumber) {
            rival.SendMessageToAll(net::WritePacket(net::FirstStartCheck_Packet{5, "US", std::nullopt}));
            Step(3);
        }
        MainLobbyController* lobby = engine.FindObjectOfType<MainLobbyController>();
        ASSERT_NE(lobby, nullptr);
        // Puts the loading panel up, so that the check after the time limit has something to see
        // removed.
        lobby->ShowLoading();
        // Fifteen seconds after the match the player still waits for the rival.
        Step(15 * 60 - 6);
        // At most 900 frames have passed since the match, below the 960 of the sixteen seconds.
        EXPECT_TRUE(Shown(kRoom));
        EXPECT_TRUE(tab->isMatched);
        EXPECT_EQ(GameManager::Instance()->gamePlayMode, GamePlayMode::Multi_1);
        // Past sixteen the room is left and the lobby is the player's again.
        Step(2 * 60);
        // 120 frames more make at least 1,017, past the limit in both rows.
        EXPECT_FALSE(Shown(kRoom));
        EXPECT_FALSE(tab->isMatched);
        // Back at zero, so time from this match does not count against the next one.
        EXPECT_EQ(tab->multiInGameEnterWaitTimer, 0.0f);
        EXPECT_EQ(tab->quickMatch()->phase(), QuickMatch::Phase::Idle);
        EXPECT_EQ(GameManager::Instance()->gamePlayMode, GamePlayMode::Size);
        EXPECT_FALSE(lobby->loadingTopPanel->activeInHierarchy())
            << "the loading panel does not hold the lobby";
        EXPECT_EQ(Common::nowStageData, nullptr) << "no map was loaded";
        EXPECT_EQ(Common::mainUserInfo->gold, 800) << "nothing was taken";
        rival.LeaveRoom();
        Step(3);
    }
}

// Guards the border between the two timers: the limit for a silent person must not run against the
// computer.
TEST_F(OnlineDuelTab, TheComputerRivalIsNotCutOffByTheLimitForAPerson) {
    LobbyMultiViewContainer* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    Common::mainUserInfo->level = 3;
    Common::mainUserInfo->gold = 800;
    MultiAIManager::Instance()->multiAIWaitingTime = 1;
    ASSERT_EQ(tab->StartStake(0), Refusal::None);
    // The computer arrives after about 60 frames, which leaves some 30 in which a timer started by
    // mistake would have risen above zero.
    Step(90);
    ASSERT_TRUE(MultiAIManager::Instance()->isMultiAIStart);
    EXPECT_EQ(tab->multiInGameEnterWaitTimer, 0.0f);
}

TEST_F(OnlineDuelTab, ARivalLeavingBeforeTheMapEndsTheSearchWithAMessage) {
    LobbyMultiViewContainer* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    Common::mainUserInfo->level = 3;
    Common::mainUserInfo->gold = 800;
    ASSERT_EQ(tab->StartStake(0), Refusal::None);
    rival.CreateQuickMatch(103, {"", "Rival", "US"});
    Step(3);
    ASSERT_TRUE(tab->isMatched);
    // Counted after the match, so the growth below comes from the rival's leaving.
    const int popups = OpenPopups();
    // Three steps after the match, before the start numbers are exchanged and long before a map
    // loads.
    rival.LeaveRoom();
    Step(3);
    EXPECT_GT(OpenPopups(), popups);
    EXPECT_FALSE(Shown(kRoom));
    EXPECT_EQ(GameManager::Instance()->gamePlayMode, GamePlayMode::Size);
    EXPECT_EQ(Common::mainUserInfo->gold, 800) << "nothing was taken";
}

}  // namespace
}  // namespace rr::test
