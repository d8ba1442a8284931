#include <gtest/gtest.h>

#include <string>

#include "core/BattleInfo.h"
#include "core/GameManager.h"
#include "core/MultiAIManager.h"
#include "data/GameDataBase.h"
#include "lobby/LobbyFixture.h"
#include "lobby/LobbyMultiViewContainer.h"
#include "ui/Label.h"

namespace rr::test {
namespace {

using Refusal = LobbyMultiViewContainer::StakeRefusal;

class DuelTab : public LobbyScene {
  protected:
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
    static constexpr const char* kRoom = "UI Root/Center/MultiView/WaitRoom";
};

TEST_F(DuelTab, StakesAreRefusedBelowTheirLevelPastTheirWealthCapOrShortOfTheEntry) {
    struct Case {
        const char* name;
        int stake;
        int level;
        int gold;
        Refusal refusal;
        bool popup;
    };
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
        Common::mainUserInfo->level = c.level;
        Common::mainUserInfo->gold = c.gold;
        const int popups = OpenPopups();
        tab->OnStartMultiPlay(Find("UI Root/Center/MultiView/" + std::to_string(c.stake)));
        EXPECT_EQ(tab->lastRefusal(), c.refusal);
        EXPECT_EQ(OpenPopups() > popups, c.popup);
        EXPECT_EQ(Shown(kRoom), c.refusal == Refusal::None);
        if (c.refusal == Refusal::Wealth) {
            const std::string cap = c.stake == 0 ? "30,000" : "300,000";
            EXPECT_NE(LastPopup()->contextLabel->text.find(cap), std::string::npos)
                << LastPopup()->contextLabel->text;
        }
        if (c.refusal == Refusal::None) tab->OnLeaveRoom();
        EXPECT_EQ(Common::mainUserInfo->gold, c.gold) << "nothing is taken in the lobby";
    }
}

TEST_F(DuelTab, AStakeAboveThePlayersLevelShowsItsLevelLabel) {
    Common::mainUserInfo->level = 5;
    ASSERT_NE(OpenTab(), nullptr);
    EXPECT_FALSE(Shown("UI Root/Center/MultiView/0/LimitedLabel"));
    EXPECT_TRUE(Shown("UI Root/Center/MultiView/1/LimitedLabel"));
    EXPECT_EQ(Text("UI Root/Center/MultiView/1/LimitedLabel"), "LV.10");
    EXPECT_EQ(Text("UI Root/Center/MultiView/4/LimitedLabel"), "LV.20");
    EXPECT_EQ(Text("UI Root/Center/MultiView/2/OverseasGroup/EntryFeeLabel"), "50,000");
}

TEST_F(DuelTab, EachStakesFeeReadsAsAShareOfThePrizeInThePlayersLanguage) {
    struct Case {
        LanguageType language;
        const char* stake0;
        const char* stake2;
    };
    for (const Case& c : {Case{LanguageType::English, "0% OF PRIZE", "5% OF PRIZE"},
                          Case{LanguageType::Russian, "0% ОТ ПРИЗА", "5% ОТ ПРИЗА"},
                          Case{LanguageType::Korean, "상금의 0%", "상금의 5%"}}) {
        GameManager::Instance()->defalutLanguage = c.language;
        GameDataBase::GetInstance()->LoadData();
        ASSERT_NE(OpenTab(), nullptr);
        EXPECT_EQ(Text("UI Root/Center/MultiView/0/OverseasGroup/RentalFeeLabel"), c.stake0);
        EXPECT_EQ(Text("UI Root/Center/MultiView/2/OverseasGroup/RentalFeeLabel"), c.stake2);
    }
    GameManager::Instance()->defalutLanguage = LanguageType::English;
}

TEST_F(DuelTab, NobodyFoundInTimeBringsTheComputerWhichIsSaidToBeTheComputer) {
    LobbyMultiViewContainer* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    Common::mainUserInfo->level = 3;
    Common::mainUserInfo->gold = 800;
    MultiAIManager::Instance()->multiAIWaitingTime = 2;
    ASSERT_EQ(tab->StartStake(0), Refusal::None);
    EXPECT_TRUE(tab->LeaveRoomShown());
    Frames(60);
    EXPECT_FALSE(MultiAIManager::Instance()->isMultiAIStart) << "still searching after one second";
    Frames(75);
    ASSERT_TRUE(MultiAIManager::Instance()->isMultiAIStart);
    const BattleInfo& battle = *BattleInfo::Instance();
    EXPECT_TRUE(battle.isFirstPlayer);
    EXPECT_TRUE(battle.isMyTurn);
    EXPECT_FALSE(battle.rivalPlayerID.empty());
    EXPECT_EQ(Text(std::string(kRoom) + "/Player2_NameLabel"), battle.rivalPlayerID + " (computer)");
    EXPECT_FALSE(tab->LeaveRoomShown());
    EXPECT_FALSE(Shown(std::string(kRoom) + "/Player2_WaitObjects"));
    Frames(70);
    EXPECT_EQ(Text(std::string(kRoom) + "/PrizeLabel"), "1,000") << "the prize has counted up";
    EXPECT_EQ(GameManager::Instance()->gamePlayMode, GamePlayMode::Multi_1);
    EXPECT_GT(GameManager::Instance()->multiStartNeedPrice, 0) << "the match takes the entry when it starts";
}

struct RivalNameCase {
    LanguageType language;
    const char* name;  // the text of "UI_AIPlayerName_7" in that language
};

class ComputerRivalName : public DuelTab, public ::testing::WithParamInterface<RivalNameCase> {};

// The rival's name is a string key: each language shows it in its own script, never the key itself.
TEST_P(ComputerRivalName, IsShownInThePlayersLanguage) {
    const RivalNameCase c = GetParam();
    GameManager::Instance()->defalutLanguage = c.language;
    GameDataBase::GetInstance()->LoadData();
    LobbyMultiViewContainer* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    Common::mainUserInfo->level = 3;
    Common::mainUserInfo->gold = 800;
    MultiAIManager* ai = MultiAIManager::Instance();
    ai->multiAIWaitingTime = 1;
    ai->aiPlayerNames = {"UI_AIPlayerName_7"};
    ASSERT_EQ(tab->StartStake(0), Refusal::None);
    Frames(90);
    ASSERT_TRUE(ai->isMultiAIStart);
    EXPECT_EQ(BattleInfo::Instance()->rivalPlayerID, c.name);
    const std::string label = Text(std::string(kRoom) + "/Player2_NameLabel");
    EXPECT_EQ(label.rfind(c.name, 0), 0u) << label;
    EXPECT_EQ(label.find("UI_"), std::string::npos) << label;
    GameManager::Instance()->defalutLanguage = LanguageType::English;
}

INSTANTIATE_TEST_SUITE_P(Languages, ComputerRivalName,
                         ::testing::Values(RivalNameCase{LanguageType::English, "Emma"},
                                           RivalNameCase{LanguageType::German, "Emma"},
                                           RivalNameCase{LanguageType::Russian, "Эмма"},
                                           RivalNameCase{LanguageType::Japanese, "エマ"},
                                           RivalNameCase{LanguageType::Chinese_Traditional, "艾瑪"},
                                           RivalNameCase{LanguageType::Hindi, "एम्मा"}));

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
    tab->OnLeaveRoom();
    Frames(120);
    EXPECT_FALSE(Shown(kRoom));
    EXPECT_FALSE(MultiAIManager::Instance()->isMultiAIStart) << "no computer after the player left";
    EXPECT_EQ(GameManager::Instance()->gamePlayMode, GamePlayMode::Size);
    EXPECT_EQ(GameManager::Instance()->multiStartNeedPrice, 0);
}

TEST_F(DuelTab, TheOfflineBattleSharesTheProfileAndPlaysForNothing) {
    LobbyMultiViewContainer* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    GameManager::Instance()->multiWinPrice = 900;
    GameManager::Instance()->multiStartNeedPrice = 400;
    tab->OnOfflineBattle();
    EXPECT_EQ(GameManager::Instance()->gamePlayMode, GamePlayMode::OfflineBattle);
    EXPECT_EQ(GameManager::Instance()->multiWinPrice, 0);
    EXPECT_EQ(GameManager::Instance()->multiStartNeedPrice, 0);
    EXPECT_EQ(Common::rivalUserInfo, Common::mainUserInfo);
    const BattleInfo& battle = *BattleInfo::Instance();
    EXPECT_EQ(battle.playerID, "PLAYER1");
    EXPECT_EQ(battle.rivalPlayerID, "PLAYER2");
    EXPECT_TRUE(battle.isFirstPlayer);
}

}  // namespace
}  // namespace rr::test
