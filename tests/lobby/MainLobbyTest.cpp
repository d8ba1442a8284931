#include <gtest/gtest.h>

#include <limits>

#include "core/EnumNames.h"
#include "core/Format.h"
#include "lobby/LoadingTopPanel.h"
#include "lobby/LobbyFixture.h"
#include "lobby/LobbyStageViewContainer.h"
#include "lobby/LobbyTimeRaceViewContainer.h"
#include "lobby/SettingContainer.h"
#include "lobby/SingleModeButtonController.h"
#include "lobby/StagePointContainer.h"
#include "platform/services/LocalAdvertising.h"
#include "text/StringDatabase.h"
#include "ui/Button.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"

namespace rr::test {
namespace {

using Menu = MainLobbyMenu;
using Tab = SelectedLobbyType;

int StageCount() {
    return static_cast<int>(GameDataBase::GetInstance()->stageDatase.size());
}

std::string LabelOf(engine::Node* node) {
    auto* label = node != nullptr ? node->GetComponent<ui::Label>() : nullptr;
    return label != nullptr ? label->GetText() : "<none>";
}

// ------------------------------------------------------------------------------------------- map layout

struct PointCase {
    int i;
    glm::vec2 at;
};

TEST(StageMapLayout, PointsRunInASerpentineAndEveryPageStartsRightwards) {
    const PointCase cases[] = {
        {0, {-225, 300}},   {3, {225, 300}},   {4, {225, 150}},   {7, {-225, 150}}, {19, {225, -300}},
        {20, {-225, -300}}, {23, {225, -300}}, {24, {225, -150}}, {39, {225, 300}}, {40, {-225, 300}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.i);
        EXPECT_EQ(LobbyStageViewContainer::PointPosition(c.i), c.at);
    }
}

struct LineCase {
    int i;
    glm::vec2 offset;
    float rotation;
    float width;
};

TEST(StageMapLayout, ConnectorsFollowTheRowTurnAtItsEndAndCrossToTheNextPage) {
    const LineCase cases[] = {
        {0, {75, 0}, 0, 150},    {3, {0, -75}, 90, 150}, {5, {-75, 0}, 0, 150},
        {19, {150, 75}, 0, 250}, {23, {0, 75}, 90, 150}, {39, {150, -75}, 0, 250},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.i);
        const auto line = LobbyStageViewContainer::ConnectorAfter(c.i);
        EXPECT_EQ(line.offset, c.offset);
        EXPECT_EQ(line.rotation, c.rotation);
        EXPECT_EQ(line.width, c.width);
    }
}

TEST(StageMapLayout, OpeningPageAndScrollAmountIncludingASinglePage) {
    EXPECT_EQ(LobbyStageViewContainer::PageFor(0, 300, 15), 0);
    EXPECT_EQ(LobbyStageViewContainer::PageFor(19, 300, 15), 0);
    EXPECT_EQ(LobbyStageViewContainer::PageFor(20, 300, 15), 1);
    EXPECT_EQ(LobbyStageViewContainer::PageFor(300, 300, 15), 14) << "all cleared: the last page";
    EXPECT_EQ(LobbyStageViewContainer::PageFor(20, 20, 1), 0);
    EXPECT_FLOAT_EQ(LobbyStageViewContainer::ScrollAmountFor(7, 15), 0.5f);
    EXPECT_FLOAT_EQ(LobbyStageViewContainer::ScrollAmountFor(0, 1), 0.0f) << "one page divides by nothing";
    EXPECT_FLOAT_EQ(LobbyStageViewContainer::ScrollAmountFor(0, 0), 0.0f);
}

// ------------------------------------------------------------------------------------------ the stage map

TEST_F(LobbyScene, NewProfileShowsOnlyStageOneOpenWithTheMarkerAndEveryConnectorBlack) {
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    auto* map = lobby->lobbyViewContainer.get();
    ASSERT_EQ(static_cast<int>(map->stagePoints.size()), StageCount());
    EXPECT_EQ(static_cast<int>(map->backgrounds.size()), StageCount() / 20);
    int open = 0, markers = 0;
    for (const auto& ref : map->stagePoints) {
        StagePointContainer* point = ref.get();
        ASSERT_NE(point, nullptr);
        open += point->button->IsEnabled() ? 1 : 0;
        markers += point->nowStageRay ? 1 : 0;
        EXPECT_FALSE(point->clearMedalSprite->node()->activeSelf());
    }
    EXPECT_EQ(open, 1);
    EXPECT_EQ(markers, 1);
    EXPECT_TRUE(map->stagePoints[0]->button->IsEnabled());
    EXPECT_TRUE(map->stagePoints[0]->nowStageRay);
    EXPECT_EQ(LabelOf(map->stagePoints[0]->stageIndex->node()), "1");
    EXPECT_TRUE(map->stagePoints[1]->lockSprite->node()->activeSelf());
    int lines = 0;
    for (const auto& page : map->backgrounds)
        for (const auto& child : page->children())
            if (child->name().rfind("Line_", 0) == 0) {
                ++lines;
                EXPECT_EQ(child->GetComponent<ui::Widget>()->color, glm::vec4(0, 0, 0, 1)) << child->name();
            }
    EXPECT_EQ(lines, StageCount() - 1);
    EXPECT_FLOAT_EQ(map->stageScrollView->DragAmount().x, 0.0f);
    EXPECT_TRUE(map->backgrounds[0]->activeSelf());
    EXPECT_FALSE(map->backgrounds[5]->activeSelf()) << "far pages are switched off";
}

TEST_F(LobbyScene, AllStagesClearedOpensOnTheLastPageWithMedalsAndNoMarker) {
    UserInfo& user = *Common::mainUserInfo;
    user.currentStageIndex = StageCount();
    user.currentMedalTypes.assign(static_cast<std::size_t>(StageCount()), MedalType::SilverMedal);
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    auto* map = lobby->lobbyViewContainer.get();
    for (const auto& ref : map->stagePoints) {
        EXPECT_FALSE(ref->nowStageRay) << ref->node()->name();
        EXPECT_TRUE(ref->button->IsEnabled());
    }
    EXPECT_EQ(map->stagePoints[299]->clearMedalSprite->spriteName, "SilverMedal");
    EXPECT_FLOAT_EQ(map->stageScrollView->DragAmount().x, 1.0f);
    EXPECT_TRUE(map->backgrounds.back()->activeSelf());
    EXPECT_FALSE(map->backgrounds.front()->activeSelf());
}

TEST_F(LobbyScene, MedalsPastAShortStoredListReadAsNone) {
    UserInfo& user = *Common::mainUserInfo;
    user.currentStageIndex = 40;
    user.currentMedalTypes.assign(3, MedalType::GoldMedal);  // an old profile with fewer stages
    user.singleModeBestScore.clear();
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    auto* map = lobby->lobbyViewContainer.get();
    EXPECT_TRUE(map->stagePoints[2]->clearMedalSprite->node()->activeSelf());
    EXPECT_FALSE(map->stagePoints[3]->clearMedalSprite->node()->activeSelf());
    EXPECT_FLOAT_EQ(map->stageScrollView->DragAmount().x, 2.0f / 14.0f);
    map->OnSelectedStage(map->stagePoints[10]->node());
    EXPECT_FALSE(Shown("UI Root/Center/StageView/StageInfoPopup/LastMedalSprite"));
    lobby->SelectedMainLobbyButton(Find("UI Root/BottomAnchor/TimeRace"));
    EXPECT_EQ(LabelOf(Find("UI Root/Center/TimeRaceView/TotalBestScoreLabel")), "0");
}

TEST_F(LobbyScene, StagePopupShowsThresholdsPrizesAndFirstClearExperience) {
    UserInfo& user = *Common::mainUserInfo;
    user.currentStageIndex = 5;
    user.currentMedalTypes.assign(static_cast<std::size_t>(StageCount()), MedalType::Size);
    user.currentMedalTypes[2] = MedalType::GoldMedal;
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    auto* map = lobby->lobbyViewContainer.get();
    const std::string popup = "UI Root/Center/StageView/StageInfoPopup";

    map->stagePoints[2]->button->NotifyClick();
    const StageData& cleared = *GameDataBase::GetInstance()->stageDatase.at(2);
    EXPECT_TRUE(Shown(popup));
    EXPECT_EQ(LabelOf(Find(popup + "/StageTitle")), "STAGE 3");
    EXPECT_EQ(LabelOf(Find(popup + "/GoldScoreLabel")), FormatInteger(cleared.score2, "#,#"));
    EXPECT_EQ(LabelOf(Find(popup + "/BronzePrizeLabel")), FormatInteger(cleared.rewardGold0, "#,#"));
    EXPECT_TRUE(Shown(popup + "/LastMedalSprite/WinRay"));
    EXPECT_FALSE(Shown(popup + "/ExpLabel")) << "a cleared stage pays no experience";

    map->OnCloseStagePopup();
    map->stagePoints[5]->button->NotifyClick();
    const StageData& frontier = *GameDataBase::GetInstance()->stageDatase.at(5);
    EXPECT_FALSE(Shown(popup + "/LastMedalSprite"));
    EXPECT_EQ(LabelOf(Find(popup + "/ExpLabel")), "+" + std::to_string(frontier.rewardExp));
    EXPECT_FALSE(map->stagePoints[6]->button->IsTouchable()) << "a locked stage cannot be touched";
}

// --------------------------------------------------------------------------------------------- the tabs

struct TabCase {
    const char* name;
    GamePlayMode mode;
    Menu request;
    Tab tab;
};

class OpeningTab : public LobbyScene, public ::testing::WithParamInterface<TabCase> {};

TEST_P(OpeningTab, FollowsTheModeJustPlayedThenTheRequest) {
    const TabCase c = GetParam();
    GameManager::Instance()->gamePlayMode = c.mode;
    MoveOpenMenuManager::Instance()->moveMainLobbyMenu = c.request;
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->selectedLobbyType, c.tab);
    EXPECT_EQ(lobby->currentViewTab.get(),
              engine.FindNode(std::string("UI Root/Center/") + (c.tab == Tab::Stage      ? "StageView"
                                                                : c.tab == Tab::TimeRace ? "TimeRaceView"
                                                                : c.tab == Tab::Multi    ? "MultiView"
                                                                                         : "EquipmentView")));
    EXPECT_EQ(GameManager::Instance()->gamePlayMode, GamePlayMode::Size) << "the mode is consumed";
    EXPECT_EQ(MoveOpenMenuManager::Instance()->moveMainLobbyMenu, Menu::Size) << "the request is consumed";
    const auto index = static_cast<std::size_t>(c.tab);
    EXPECT_TRUE(lobby->mainLobbyButtons[index]->Find("ICONGroup")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, OpeningTab,
    ::testing::Values(TabCase{"Stage", GamePlayMode::Single_Stage, Menu::Size, Tab::Stage},
                      TabCase{"TimeRace", GamePlayMode::Single_Mode, Menu::Size, Tab::TimeRace},
                      TabCase{"MiniFromTimeRace", GamePlayMode::Single_Mini, Menu::TimeRace, Tab::TimeRace},
                      TabCase{"MiniFromStage", GamePlayMode::Single_Mini, Menu::Stage, Tab::Stage},
                      TabCase{"Duel", GamePlayMode::Multi_2, Menu::Size, Tab::Multi},
                      TabCase{"OfflineBattleWhateverRequested", GamePlayMode::OfflineBattle, Menu::TimeRace,
                              Tab::Multi},
                      TabCase{"ItemRequest", GamePlayMode::Size, Menu::ItemShop, Tab::Equipment},
                      TabCase{"PlainLaunch", GamePlayMode::Size, Menu::Size, Tab::Stage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstVisitDraw, OnlyPastStageFifteenOnlyOnTheFirstVisitAndOnlyWithoutARequest) {
    struct Case {
        int stage;
        bool shown;
        Menu request;
        int r;
        Menu expected;
    };
    const Case cases[] = {
        {14, false, Menu::Size, 1, Menu::Size},      {15, false, Menu::Size, 1, Menu::TimeRace},
        {15, false, Menu::Size, 10, Menu::TimeRace}, {15, false, Menu::Size, 11, Menu::Multi},
        {15, false, Menu::Size, 40, Menu::Multi},    {15, false, Menu::Size, 41, Menu::Stage},
        {15, false, Menu::Size, 50, Menu::Stage},    {15, false, Menu::Size, 51, Menu::Size},
        {15, true, Menu::Size, 1, Menu::Size},       {15, false, Menu::ItemShop, 1, Menu::ItemShop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " r " << c.r);
        EXPECT_EQ(MainLobbyController::RandomOpeningMenu(c.stage, c.shown, c.request, c.r), c.expected);
    }
}

TEST_F(LobbyScene, TheFirstVisitMarksTheDrawDoneEvenWhenNoDrawTookPlace) {
    Common::isRandomShowedMainMenu = false;
    Common::mainUserInfo->currentStageIndex = 3;
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(Common::isRandomShowedMainMenu);
    EXPECT_EQ(lobby->selectedLobbyType, Tab::Stage);
}

TEST_F(LobbyScene, PressingTheOpenTabDoesNothingUnlessAResetIsAsked) {
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    auto* scroll = lobby->lobbyViewContainer->stageScrollView.get();
    scroll->SetDragAmount(0.5f, 0.0f);
    lobby->SelectedMainLobbyButton(Find("UI Root/BottomAnchor/Stage"));
    EXPECT_FLOAT_EQ(scroll->DragAmount().x, 0.5f) << "the open tab was reopened";
    lobby->stageListReset = true;
    lobby->SelectedMainLobbyButton(Find("UI Root/BottomAnchor/Stage"));
    EXPECT_FLOAT_EQ(scroll->DragAmount().x, 0.0f) << "a reset reopens it on the current page";
    EXPECT_FALSE(lobby->stageListReset);

    lobby->SelectedMainLobbyButton(Find("UI Root/BottomAnchor/Multi"));
    EXPECT_FALSE(Shown("UI Root/Center/StageView"));
    EXPECT_TRUE(Shown("UI Root/Center/MultiView"));
    EXPECT_FALSE(lobby->mainLobbyButtons[0]->Find("ICONGroup")->activeSelf());
    EXPECT_TRUE(lobby->mainLobbyButtons[2]->Find("ICONGroup")->activeSelf());
}

// -------------------------------------------------------------------------------------- the player panel

TEST_F(LobbyScene, PlayerPanelShowsProgressAndSurvivesALevelWithoutASpan) {
    UserInfo& user = *Common::mainUserInfo;
    GameDataBase* data = GameDataBase::GetInstance();
    user.level = 2;
    user.expValue = data->levelDatase.at(2)->exp + 10;
    user.gold = 1234567;
    user.cash = 1000;
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(LabelOf(lobby->goldLabel->node()), "1,234,567");
    EXPECT_EQ(LabelOf(lobby->cashLabel->node()), "1,000");
    const float span = data->DisplayNextExp(2);
    EXPECT_EQ(LabelOf(lobby->userExpLabel->node()), FormatText("{0}/{1}", {10.0f, span}));
    EXPECT_FLOAT_EQ(lobby->userExpProgressLabel->GetValue(), 10.0f / span);

    // A table whose next level needs no more experience than this one.
    auto flat = std::make_shared<LevelData>(*data->levelDatase.at(2));
    flat->level = 3;
    data->levelDatase[3] = flat;
    lobby->UpdateUserInfo();
    EXPECT_FLOAT_EQ(lobby->userExpProgressLabel->GetValue(), 0.0f);

    user.level = data->levelDatase.rbegin()->first;
    lobby->UpdateUserInfo();
    EXPECT_EQ(LabelOf(lobby->userExpLabel->node()), "MAX");
    EXPECT_FLOAT_EQ(lobby->userExpProgressLabel->GetValue(), 1.0f);
}

// --------------------------------------------------------------------------------------------- free gold

TEST(RewardCoolDown, CountsTotalSecondsAcrossTheHourAndTreatsAFutureGrantAsNow) {
    using namespace std::chrono;
    const DateTime t0 = DateTime(duration_cast<DateTicks>(seconds(1709290500)));  // 10:55:00
    struct Case {
        const char* name;
        DateTime last;
        int minutes;
        DateTime now;
        bool ready;
        const char* left;
    };
    const Case cases[] = {
        {"just granted", t0, 10, t0, false, "10:00"},
        {"across the hour", t0, 10, t0 + minutes(9) + seconds(1), false, "00:59"},
        {"over", t0, 10, t0 + minutes(10), true, ""},
        {"a whole hour left", t0, 70, t0 + minutes(10), false, "60:00"},
        {"an hour and a minute left", t0, 130, t0 + minutes(69), false, "61:00"},
        {"future grant", t0 + hours(3), 10, t0, false, "10:00"},
        {"never", BinaryDate::MinValue(), 10, t0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string left;
        EXPECT_EQ(MainLobbyController::RewardVideoReady(c.last, c.minutes, c.now, &left), c.ready);
        EXPECT_EQ(left, c.left);
    }
}

struct RewardCase {
    const char* name;
    platform::LocalAdvertising::RewardOutcome outcome;
    int goldFactorTimesTwo;  // 2 = full, 1 = half, 0 = nothing
    const char* titleKey;    // "" = no popup
    bool coolDown;
};

class FreeGold : public LobbyScene, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(FreeGold, EachOutcomeGrantsItsShareAndOnlyAGrantStartsTheCoolDown) {
    const RewardCase c = GetParam();
    auto ads = std::make_unique<platform::LocalAdvertising>();
    ads->rewardSeconds = 0.2f;
    ads->nextRewardOutcome = c.outcome;
    platform::Advertising::Install(std::move(ads));
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    Frames(2);
    ASSERT_TRUE(lobby->isPossibleShowRewardVideo) << "a profile that never watched may watch at once";
    ASSERT_TRUE(Shown("UI Root/TopLeftAnchor/FreeCoinButton"));
    EXPECT_FALSE(Shown("UI Root/TopLeftAnchor/MiniGameButton"));
    const int before = Common::mainUserInfo->gold;
    const int price = GameDataBase::GetInstance()->rewardVideoPrice;

    lobby->ShowRewardedVideoAd();
    platform.RunUntil([&] { return OpenPopups() > 0; }, 60 * 3);
    EXPECT_EQ(Common::mainUserInfo->gold - before, price * c.goldFactorTimesTwo / 2);
    EXPECT_FALSE(Shown("UI Root/LoadingTopPanel")) << "the loading panel stayed up";
    if (*c.titleKey != '\0') {
        ASSERT_EQ(OpenPopups(), 1);
        EXPECT_EQ(LastPopup()->titleLabel->GetText(), StringDatabase::GetString(c.titleKey));
    } else {
        EXPECT_EQ(OpenPopups(), 0);
    }
    Frames(2);
    EXPECT_EQ(lobby->isPossibleShowRewardVideo, !c.coolDown);
    EXPECT_EQ(Shown("UI Root/TopLeftAnchor/RewardVideoRemainTimeLabel"), c.coolDown);
    if (c.coolDown) {
        EXPECT_EQ(LabelOf(Find("UI Root/TopLeftAnchor/RewardVideoRemainTimeLabel")), "10:00");
        now += std::chrono::minutes(10);
        Frames(2);
        EXPECT_TRUE(lobby->isPossibleShowRewardVideo) << "the cool-down ended";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FreeGold,
    ::testing::Values(
        RewardCase{"WatchedToTheEnd", platform::LocalAdvertising::RewardOutcome::WatchToEnd, 2,
                   "UI_AdRewardSuccessTitle", true},
        RewardCase{"FailedToShow", platform::LocalAdvertising::RewardOutcome::FailToShow, 1,
                   "UI_VideoAdFailTitle", true},
        RewardCase{"ClosedEarly", platform::LocalAdvertising::RewardOutcome::CloseEarly, 0, "", false},
        RewardCase{"NoneAvailable", platform::LocalAdvertising::RewardOutcome::Unavailable, 0, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyScene, AdvertSubscriptionsComeBackWhenTheLobbyIsEnabledAgain) {
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    auto& ads = platform::Advertising::Get();
    using Event = platform::Advertising::RewardEvent;
    EXPECT_EQ(ads.subscriberCount(Event::Reward), 1);
    lobby->node()->SetActive(false);
    EXPECT_EQ(ads.subscriberCount(Event::Reward), 0);
    EXPECT_EQ(ads.subscriberCount(Event::FailedToShow), 0);
    lobby->node()->SetActive(true);
    EXPECT_EQ(ads.subscriberCount(Event::Reward), 1);
    EXPECT_EQ(ads.subscriberCount(Event::Closed), 1);
    EXPECT_EQ(ads.subscriberCount(Event::FailedToShow), 1);
}

// ------------------------------------------------------------------------------------ entering a match

TEST_F(LobbyScene, CompletionCallbacksOnlyEverTakeTheLoadingPanelDown) {
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_FALSE(Shown("UI Root/LoadingTopPanel"));
    engine::SendMessage(lobby->node(), "SetLoading");
    EXPECT_FALSE(Shown("UI Root/LoadingTopPanel")) << "a completion put the panel up";
    lobby->ShowLoading();
    engine::SendMessage(lobby->node(), "SetLoading");
    engine::SendMessage(lobby->node(), "SetLoading");
    EXPECT_FALSE(Shown("UI Root/LoadingTopPanel"));
}

TEST_F(LobbyScene, AMapThatCannotLoadBringsThePanelDownRestoresTheSessionAndSaysSo) {
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    auto broken = std::make_shared<StageData>(*GameDataBase::GetInstance()->stageDatase.at(0));
    broken->mapSceneName = "NoSuchMap";
    lobby->OnEnterStage(broken);
    Frames(3);
    EXPECT_EQ(engine.activeSceneName(), "1_Lobby");
    EXPECT_FALSE(Shown("UI Root/LoadingTopPanel"));
    EXPECT_FALSE(lobby->isChangingScene());
    EXPECT_EQ(GameManager::Instance()->gamePlayMode, GamePlayMode::Size);
    ASSERT_EQ(OpenPopups(), 1);
    EXPECT_EQ(LastPopup()->contextLabel->GetText(), StringDatabase::GetString("UI_Lobby_SceneLoadFailed"));
    EXPECT_NE(Common::nowStageData, broken);
}

// A stage record whose map is the lobby scene itself: a real scene this test program can load.
std::shared_ptr<StageData> StageOnLobbyScene(int index) {
    auto stage = std::make_shared<StageData>(*GameDataBase::GetInstance()->stageDatase.at(index));
    stage->mapSceneName = "1_Lobby";
    return stage;
}

TEST_F(LobbyScene, ASecondTapWhileTheMapLoadsStartsNoSecondLoad) {
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    std::shared_ptr<StageData> first = StageOnLobbyScene(0);
    lobby->OnEnterStage(first);
    EXPECT_TRUE(Shown("UI Root/LoadingTopPanel"));
    EXPECT_TRUE(lobby->isChangingScene());
    lobby->OnEnterStage(StageOnLobbyScene(25));
    lobby->OnStartMiniGame();
    engine::Ref<MainLobbyController> before(lobby);
    ASSERT_TRUE(platform.RunUntil([&] { return !before; }, 60)) << "the scene was never replaced";
    EXPECT_EQ(Common::nowStageData, first);
    EXPECT_EQ(MoveOpenMenuManager::Instance()->moveMainLobbyMenu, Menu::Size)
        << "the mini game was started too";
}

// The stage word on the information popup and on a locked time race is the player's language, as on the
// match's own stage banner.
TEST_F(LobbyScene, StageNumbersOnThePopupAndTheRaceLocksReadInThePlayersLanguage) {
    struct Case {
        LanguageType language;
        const char* third;  // stage 3
        const char* prefix;
    };
    for (const Case& c : {Case{LanguageType::Russian, "УРОВЕНЬ 3", "УРОВЕНЬ "},
                          Case{LanguageType::Chinese_Simplified, "第3关", "第"},
                          Case{LanguageType::German, "LEVEL 3", "LEVEL "}}) {
        SCOPED_TRACE(EnumName(c.language));
        GameManager::Instance()->defalutLanguage = c.language;
        GameDataBase::GetInstance()->LoadData();
        Common::mainUserInfo->currentStageIndex = 5;
        MainLobbyController* lobby = OpenLobby();
        ASSERT_NE(lobby, nullptr);
        lobby->lobbyViewContainer->stagePoints[2]->button->NotifyClick();
        EXPECT_EQ(LabelOf(Find("UI Root/Center/StageView/StageInfoPopup/StageTitle")), c.third);
        lobby->lobbyViewContainer->OnCloseStagePopup();
        lobby->SelectedMainLobbyButton(Find("UI Root/BottomAnchor/TimeRace"));
        auto* race = Find("UI Root/Center/TimeRaceView/List/Grid/TimeRace_1")
                         ->GetComponent<SingleModeButtonController>();
        const int limit = GameDataBase::GetInstance()->singleModeDatase.at(1)->limitStage;
        EXPECT_EQ(LabelOf(race->limitStageLabel->node()).rfind(c.prefix, 0), 0u)
            << LabelOf(race->limitStageLabel->node());
        EXPECT_NE(LabelOf(race->limitStageLabel->node()).find(std::to_string(limit)), std::string::npos);
    }
    GameManager::Instance()->defalutLanguage = LanguageType::English;
}

TEST_F(LobbyScene, TimeRaceAndMiniGameBuildTheirStagesAndTheMiniGameRunsToItsLastBullet) {
    Common::mainUserInfo->currentStageIndex = 5;
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    lobby->SelectedMainLobbyButton(Find("UI Root/BottomAnchor/TimeRace"));
    engine::Node* grid = Find("UI Root/Center/TimeRaceView/List/Grid");
    ASSERT_NE(grid, nullptr);
    const auto& races = GameDataBase::GetInstance()->singleModeDatase;
    ASSERT_EQ(grid->childCount(), static_cast<int>(races.size()) + 1);
    auto* first = grid->Find("TimeRace_0")->GetComponent<SingleModeButtonController>();
    auto* second = grid->Find("TimeRace_1")->GetComponent<SingleModeButtonController>();
    EXPECT_EQ(races.at(0)->limitStage <= 5, first->button->IsEnabled());
    EXPECT_EQ(LabelOf(first->limitStageLabel->node()), "STAGE " + std::to_string(races.at(0)->limitStage));
    EXPECT_FALSE(second->button->IsEnabled()) << "stage " << races.at(1)->limitStage << " is not reached";
    EXPECT_EQ(LabelOf(grid->Find("MiniGame/ModeName")), "MINIGAME");

    auto record = std::make_shared<SingleModeData>(*GameDataBase::GetInstance()->singleMiniDatase);
    record->mapSceneName = "1_Lobby";  // a scene this program can load
    GameDataBase::GetInstance()->singleMiniDatase = record;
    lobby->OnStartMiniGame();
    engine::Ref<MainLobbyController> before(lobby);
    ASSERT_TRUE(platform.RunUntil([&] { return !before; }, 60));
    Frame();
    const StageData& mini = *Common::nowStageData;
    EXPECT_EQ(mini.stagePrefName, record->stagePrefName);
    EXPECT_EQ(mini.limitBullet, record->limitBullet);
    EXPECT_TRUE(mini.isRushMode);
    EXPECT_GT(mini.score2, mini.limitBullet * 12) << "a gold mark within reach ends the mini game early";
    auto* back = engine.FindObjectOfType<MainLobbyController>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->selectedLobbyType, Tab::TimeRace) << "the lobby reopens on the tab the mini game left";
}

TEST_F(LobbyScene, MissingRaceAndMiniGameRecordsStartNothing) {
    GameDataBase::GetInstance()->singleMiniDatase.reset();
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    lobby->SelectedMainLobbyButton(Find("UI Root/BottomAnchor/TimeRace"));
    EXPECT_EQ(Find("UI Root/Center/TimeRaceView/List/Grid/MiniGame"), nullptr);
    lobby->OnStartMiniGame();
    Common::singleModeData.reset();
    lobby->OnStartSingleMode();
    Frames(5);
    EXPECT_EQ(engine.activeSceneName(), "1_Lobby");
    EXPECT_FALSE(lobby->isChangingScene());
    EXPECT_FALSE(Shown("UI Root/LoadingTopPanel"));
}

// ---------------------------------------------------------------------------------------------- back key

TEST_F(LobbyScene, BackKeyClosesTheTopmostThingFirstAndAsksToQuitLast) {
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    auto* map = lobby->lobbyViewContainer.get();
    SettingContainer* settings = lobby->settingContainer.get();
    auto back = [&] {
        platform.PressBack();
        Frames(2);  // the key goes down in one frame and up in the next
    };

    map->OnSelectedStage(map->stagePoints[0]->node());
    lobby->OnClickSetting();
    settings->OnLanguageTypeSelect();
    PopupDialogController::Create("t", "x", PopupType::MB_OK, nullptr, "", "");
    Frame();

    back();
    EXPECT_EQ(OpenPopups(), 0) << "1: the popup";
    EXPECT_TRUE(settings->LanguageListShown());
    back();
    EXPECT_FALSE(settings->LanguageListShown()) << "2: the language list";
    EXPECT_TRUE(settings->IsShown());
    back();
    EXPECT_FALSE(settings->IsShown()) << "3: the settings";
    EXPECT_TRUE(map->StagePopupShown());
    back();
    EXPECT_FALSE(map->StagePopupShown()) << "4: the stage popup";
    EXPECT_EQ(OpenPopups(), 0);
    back();
    ASSERT_EQ(OpenPopups(), 1) << "5: the quit question";
    EXPECT_EQ(LastPopup()->titleLabel->GetText(), StringDatabase::GetString("UI_ApplicationQuitTitle"));
    EXPECT_TRUE(LastPopup()->dialogButtons->node()->Find("MoreGameButton")->activeSelf());
    LastPopup()->OnConfirm();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(LobbyScene, BackKeyIsIgnoredWhileLoading) {
    MainLobbyController* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    lobby->ShowLoading();
    platform.PressBack();
    Frame();
    EXPECT_EQ(OpenPopups(), 0);
}

}  // namespace
}  // namespace rr::test
