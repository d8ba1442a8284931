/*
 * Ends stage attempts with a chosen score and end state, then checks what the match pays, stores
 * and shows. All tests but the last follow one order: set up stage and user data or seams where
 * needed, build the scene, run until aiming, then call EndAttemptWith. Tests of a normal clear go
 * on running until the result buttons appear, because the result is counted up over time, while
 * failed attempts and time races show their panel at once. Callbacks in MatchSeams and the next
 * outcome set on the ads object decide how the shop, equipment view, sign-in, cloud save and
 * videos answer.
 */
#include "MatchFixture.h"
#include "lobby/MoveOpenMenuManager.h"
#include "match/StageRewardRules.h"

namespace rr::test {
namespace {

using Outcome = platform::LocalAdvertising::RewardOutcome;

// A stage of the fixture with the thresholds 100/200/300 and 50/100/200 gold.
class StageResult : public MatchTest {
  protected:
    StageResult() {
        stage->score0 = 100;
        stage->score1 = 200;
        stage->score2 = 300;
        stage->rewardGold0 = 50;
        stage->rewardGold1 = 100;
        stage->rewardGold2 = 200;
        stage->rewardExp = 20;
        // Size is the value for no medal. The list has 40 entries because the tests below use
        // stage indexes up to 30.
        user->currentMedalTypes.assign(40, MedalType::Size);
    }
    engine::Node* success() { return match->stageSuccessResultGroup.get(); }
    engine::Node* fail() { return match->stageFailResultGroup.get(); }
    std::string MedalSpriteName() {
        return success()->Find("MedalSprite")->GetComponent<ui::Sprite>()->GetSpriteName();
    }
    // Finds the dialog by the function its confirm button calls. A failed assertion here leaves
    // only this helper, so the calling test is marked as failed but runs on.
    void ConfirmDialog(const std::string& confirm) {
        PopupDialogController* dialog = Dialog(confirm);
        ASSERT_NE(dialog, nullptr) << "no dialog confirming " << confirm;
        dialog->OnConfirm();
    }
};

// The gold is both the prize shown and the amount paid, and goldEffects covers the win ray and the
// medal sound that only a gold medal brings.
struct MedalCase {
    int score;
    MedalType medal;
    int gold;
    bool goldEffects;
};

class ClearMedal : public StageResult, public ::testing::WithParamInterface<MedalCase> {};

TEST_P(ClearMedal, ScoreEarnsItsMedalAndGold) {
    const MedalCase c = GetParam();
    // Starts from a non-zero purse to show that the prize is added and does not replace it: bronze
    // makes 1050.
    user->gold = 1000;
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(c.score, StageEndState::Success);
    ASSERT_TRUE(RunUntilClearButtons());
    EXPECT_TRUE(success()->activeSelf());
    EXPECT_EQ(MedalSpriteName(), std::string(EnumName(c.medal)));
    EXPECT_EQ(TextOf(success(), "PrizeLabel"), std::to_string(c.gold));
    EXPECT_EQ(TextOf(success(), "ScoreLabel"), std::to_string(c.score));
    EXPECT_EQ(user->gold, 1000 + c.gold);
    // Index 1 is the fixture's own stage, as stages are counted from 0.
    EXPECT_EQ(user->currentMedalTypes[1], c.medal);
    EXPECT_EQ(Shown(success(), "MedalSprite/WinRay"), c.goldEffects);
    EXPECT_EQ(Played("std_ingame_goldmedal") > 0, c.goldEffects);
    EXPECT_EQ(Played("std_clearstage"), 1);
}

// 100 and 300 lie exactly on their thresholds, so reaching a threshold earns the medal. 250 is
// past 200 but short of 300, so it is silver and pays 100.
INSTANTIATE_TEST_SUITE_P(Thresholds, ClearMedal,
                         ::testing::Values(MedalCase{100, MedalType::BronzeMedal, 50, false},
                                           MedalCase{250, MedalType::SilverMedal, 100, false},
                                           MedalCase{300, MedalType::GoldMedal, 200, true}));

TEST_F(StageResult, ReplayingAGoldStageForBronzeKeepsTheGoldAndPaysBronzeGoldWithoutExperience) {
    // The better medal is stored beforehand. A score of 120 then shows and pays as bronze, but
    // must not overwrite it.
    user->currentMedalTypes[1] = MedalType::GoldMedal;
    user->expValue = 10;
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(120, StageEndState::Success);
    ASSERT_TRUE(RunUntilClearButtons());
    EXPECT_EQ(user->currentMedalTypes[1], MedalType::GoldMedal);
    EXPECT_EQ(MedalSpriteName(), "BronzeMedal");
    EXPECT_EQ(user->gold, 50);
    EXPECT_EQ(user->currentStageIndex, 5) << "an older stage opens nothing";
    EXPECT_EQ(user->expValue, 10);
    // This group shows the experience count-up, so it stays hidden when no experience is paid.
    EXPECT_FALSE(Shown(success(), "UserInfoGroup"));
}

TEST_F(StageResult, ClearingTheFrontierCountsUpTheExperienceThroughALevelUp) {
    user->currentStageIndex = 1;  // this stage is the frontier
    user->level = 1;
    user->expValue = 30;  // 10 short of level 2
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(150, StageEndState::Success);
    bool bannerSeen = false;
    std::string bannerLevel;
    // The level-up banner opens and closes again before the buttons appear, so it has to be
    // noticed inside the condition while the scene runs. Looking afterwards would find it closed.
    ASSERT_TRUE(platform.RunUntil(
        [&] {
            if (match->levelupGroup->activeSelf()) {
                bannerSeen = true;
                bannerLevel = TextOf(match->levelupGroup.get(), "Level/LevelLabel");
            }
            return Shown(success(), "Buttons");
        },
        60 * 20));
    EXPECT_TRUE(bannerSeen);
    EXPECT_EQ(bannerLevel, "2");
    EXPECT_FALSE(match->levelupGroup->activeSelf());
    EXPECT_EQ(user->currentStageIndex, 2);
    EXPECT_EQ(user->level, 2);
    // Experience is a running total that a level-up does not reset: 30 + 20 = 50. Level 2 starts
    // at 40, so the bar shows the remaining 10 of the 50 this level needs.
    EXPECT_EQ(user->expValue, 50);
    EXPECT_TRUE(Shown(success(), "UserInfoGroup"));
    EXPECT_EQ(TextOf(success(), "UserInfoGroup/Value"), "2");
    EXPECT_EQ(TextOf(success(), "UserInfoGroup/Progress Bar/ProgressLabel"), "10/50");
    EXPECT_GT(Played("sys_gageprogress"), 0);
    EXPECT_EQ(Played("std_levelup"), 1);
}

TEST_F(StageResult, CountUpOfASmallRewardReachesItsEnd) {
    // 5 experience would count at 20 * (5 / 10) = 0 a second; the count-up keeps a floor rate instead.
    EXPECT_GT(StageRewardRules::CountUpRate(5), 0.0f);
    // The division drops its remainder: 45 / 10 is 4, and 20 * 4 gives 80, not 90.
    EXPECT_EQ(StageRewardRules::CountUpRate(45), 80.0f);
    stage->rewardExp = 5;
    user->currentStageIndex = 1;
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(150, StageEndState::Success);
    // A shorter limit than for the level-up above, so a count-up that stands still fails here
    // soon.
    ASSERT_TRUE(RunUntilClearButtons(60 * 5)) << "the count-up never ended";
    EXPECT_EQ(user->expValue, 5);
    // Level 1 takes 40 experience, so the whole reward of 5 shows as 5 of 40.
    EXPECT_EQ(TextOf(success(), "UserInfoGroup/Progress Bar/ProgressLabel"), "5/40");
}

// The parameter is true when the stage played is the last one.
class LastStage : public StageResult, public ::testing::WithParamInterface<bool> {};

TEST_P(LastStage, NextStageButtonIsHiddenOnlyOnTheLastStage) {
    const bool last = GetParam();
    MakeStage(0, "MatchStage");  // the stages are counted from 0
    // The fixture's stage has index 1, so it is the last one unless a stage with index 2 exists.
    if (!last) MakeStage(2, "MatchStage");
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(150, StageEndState::Success);
    ASSERT_TRUE(RunUntilClearButtons());
    EXPECT_EQ(Shown(success(), "Buttons/NextStageButton"), !last);
    EXPECT_TRUE(Shown(success(), "Buttons/RestartButton"));
}

INSTANTIATE_TEST_SUITE_P(Stages, LastStage, ::testing::Bool());

TEST_F(StageResult, ReviewPromptIsOfferedOnceInTheLifeOfTheInstall) {
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(150, StageEndState::Success);
    ASSERT_TRUE(RunUntilClearButtons());
    ASSERT_NE(Dialog("OnReviewWrite"), nullptr);
    // The offer is counted when the dialog is shown, before the player answers, so cancelling it
    // uses it up as well.
    EXPECT_EQ(Prefs::GetInt(PrefsKeys::ReviewPopupShowCount, 0), 1);
    Dialog("OnReviewWrite")->OnCancel();
    Frame();

    match->Restart();
    RunUntilAiming();
    EndAttemptWith(150, StageEndState::Success);
    ASSERT_TRUE(RunUntilClearButtons());
    // Waits past the appearance of the buttons, so that a prompt coming late would be caught too.
    Frames(90);
    EXPECT_EQ(Dialog("OnReviewWrite"), nullptr);
    EXPECT_EQ(Prefs::GetInt(PrefsKeys::ReviewPopupShowCount, 0), 1);
}

TEST_F(StageResult, ReviewPromptIsNotOfferedOnAClearThatOpenedAMenu) {
    // Stage 6 is the frontier; clearing it reaches level 2, where the first stake opens.
    stage = MakeStage(5, "MatchStage");
    // This is a new stage record, so the values set in the fixture's constructor do not apply and
    // are given again.
    stage->score0 = 100;
    stage->score2 = 300;
    stage->rewardExp = 20;
    user->currentStageIndex = 5;
    // The 20 for the clear brings this to 50, past the 40 where level 2 starts, which is the level
    // the stake asks for.
    user->expValue = 30;
    auto stake = std::make_shared<MenuLimitedData>();
    stake->type = GamePlayMode::Multi_1;
    stake->level = 2;
    stake->title = "stake";
    stake->message = "{0}";
    // Has to be in place before the attempt ends, as the clear is what compares the new level with
    // the menu limits.
    MoveOpenMenuManager::Instance()->multi_1_LimitedData = stake;
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(150, StageEndState::Success);
    ASSERT_TRUE(RunUntilClearButtons());
    Frames(90);
    EXPECT_EQ(user->level, 2);
    EXPECT_NE(Dialog("OnMoveMenu"), nullptr) << "the new stake is announced";
    EXPECT_EQ(Dialog("OnReviewWrite"), nullptr);
    // The count stays at 0, so the one offer is not used up by this clear.
    EXPECT_EQ(Prefs::GetInt(PrefsKeys::ReviewPopupShowCount, 0), 0);
}

TEST_F(StageResult, ContinuePricesRiseThreeFiveSevenSevenAndStartAgainAfterARestart) {
    user->cash = 100;
    BuildScene();
    RunUntilAiming();
    int expectedCash = 100;
    // The price stops rising at 7, so the fourth continue costs the same as the third. The purse
    // goes 100, 97, 92, 85, 78.
    for (const int price : {3, 5, 7, 7}) {
        SCOPED_TRACE(price);
        EndAttemptWith(10, StageEndState::Fail);
        ASSERT_TRUE(fail()->activeSelf());
        EXPECT_EQ(TextOf(fail(), "ContinueButtonGroups/ContinueButtonUseCash/CashLabel"),
                  std::to_string(price));
        match->OnStageContinueUseCash();
        ConfirmDialog("StageContinueUseCashStartSave");
        expectedCash -= price;
        EXPECT_EQ(user->cash, expectedCash);
        EXPECT_FALSE(fail()->activeSelf());
        EXPECT_TRUE(match->isGamePlaying);
        // Lets the continued attempt run a frame before the next round ends it again.
        Frame();
    }
    // A restart begins a new attempt, which puts the price back to 3.
    match->OnRestart();
    RunUntilAiming();
    EndAttemptWith(10, StageEndState::Fail);
    EXPECT_EQ(TextOf(fail(), "ContinueButtonGroups/ContinueButtonUseCash/CashLabel"), "3");
}

TEST_F(StageResult, ContinueWithTooLittleDiaOffersTheDiaShopInstead) {
    // One short of the first price of 3.
    user->cash = 2;
    int shopsOpened = 0;
    // Counts the calls and returns a node, so the match has a shop to report as open.
    MatchSeams::Get().openChargeShop = [&](engine::Node* parent) {
        ++shopsOpened;
        return engine.CreateNode("ChargeShop", parent);
    };
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(10, StageEndState::Fail);
    match->OnStageContinueUseCash();
    EXPECT_EQ(Dialog("StageContinueUseCashStartSave"), nullptr);
    ConfirmDialog("OnMoveCharge");
    EXPECT_EQ(shopsOpened, 1);
    EXPECT_TRUE(match->IsChargeShopOpen());
    // Moving to the shop charges nothing and does not continue the attempt: the fail panel stays
    // open behind it.
    EXPECT_EQ(user->cash, 2);
    EXPECT_TRUE(fail()->activeSelf());
}

TEST_F(StageResult, ContinueKeepsScoreAndStepResetsTheClockAndGivesExactlyTwoBullets) {
    stage->limitTime = 20;
    user->cash = 10;
    BuildScene();
    RunUntilAiming();
    // Uses up some of the 20 seconds, so that a reset clock can be told from one that merely kept
    // its value.
    platform.RunSeconds(3.0f);
    // The continue puts a new controller in place of this one, so after it this pointer serves
    // only to compare addresses.
    StageControllerBase* old = match->stageController.get();
    old->currentStep = 1;
    EXPECT_LT(old->remainTime, 18.0f);
    EndAttemptWith(70, StageEndState::Fail);
    match->OnStageContinueUseCash();
    ConfirmDialog("StageContinueUseCashStartSave");
    StageControllerBase* fresh = match->stageController.get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    // Score and step are carried over to the new controller, while the clock, the end state and
    // the time-out flag start afresh.
    EXPECT_EQ(fresh->currentScore, 70);
    EXPECT_EQ(fresh->currentStep, 1);
    // An exact comparison works here because no frame has run since the continue.
    EXPECT_EQ(fresh->remainTime, 20.0f);
    EXPECT_EQ(fresh->stageEndState, StageEndState::NotYet);
    EXPECT_FALSE(fresh->isTimeOut);
    // The continue sets the count to two, whatever was left in the gun before.
    EXPECT_EQ(shooter->equipGunController->remainBulletCount, 2);
    EXPECT_EQ(match->stageInfoTop->remainBulletLabel->GetText(), "2");
    // The new attempt reaches the waiting state and hands control back to the player only once a
    // frame has run.
    Frame();
    EXPECT_EQ(match->gameFlowState, InGameFlowState::Wait);
    EXPECT_TRUE(shooter->isPlayerControl);
}

struct VideoContinueCase {
    Outcome outcome;
    bool continues;
    bool failDialog;
};

class VideoContinue : public StageResult, public ::testing::WithParamInterface<VideoContinueCase> {};

TEST_P(VideoContinue, OutcomeDecidesWhetherTheAttemptGoesOn) {
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(10, StageEndState::Fail);
    // Has to be set before the video is asked for, since it decides how that next request ends.
    ads->nextRewardOutcome = GetParam().outcome;
    match->OnStageContinueUseAD();
    // The outcome does not come at once. The time run here lets it arrive and the loading panel
    // close again.
    platform.RunSeconds(2.0f);
    EXPECT_FALSE(match->loadingTopPanel->activeSelf());
    EXPECT_FALSE(match->isAdContinue);
    EXPECT_EQ(!fail()->activeSelf(), GetParam().continues);
    EXPECT_EQ(match->isGamePlaying, GetParam().continues);
    EXPECT_EQ(Dialog("") != nullptr, GetParam().failDialog);
    if (GetParam().continues) {
        EXPECT_EQ(shooter->equipGunController->remainBulletCount, 2);
    }
}

// Only a video watched to its end continues the attempt. Closing early and having no video leave
// the fail panel without a word, and a failure to show is the one case that brings a dialog.
INSTANTIATE_TEST_SUITE_P(Outcomes, VideoContinue,
                         ::testing::Values(VideoContinueCase{Outcome::WatchToEnd, true, false},
                                           VideoContinueCase{Outcome::CloseEarly, false, false},
                                           VideoContinueCase{Outcome::Unavailable, false, false},
                                           VideoContinueCase{Outcome::FailToShow, false, true}));

struct BonusCase {
    Outcome outcome;
    int extraGold;
};

class DoubleGoldVideo : public StageResult, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(DoubleGoldVideo, PaysByOutcome) {
    // The bonus is not offered on the fixture's early stage, so this test plays a later one.
    stage = MakeStage(30, "MatchStage");
    // The base prize is 400, so the x2 of a fully watched video adds another 400.
    stage->rewardGold0 = 400;
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(10, StageEndState::Success);
    ASSERT_TRUE(RunUntilClearButtons());
    ASSERT_TRUE(match->stageClearBonusCoinRewardButton->activeSelf());
    EXPECT_EQ(match->stageClearBonusCoinReward->GetText(), "x2");
    EXPECT_EQ(user->gold, 400);
    ads->nextRewardOutcome = GetParam().outcome;
    match->OnClickStageClearBonusCoinReward();
    ConfirmDialog("StartStageClearBonusCoinReward");
    // The button goes away on confirming, before the outcome is known, so the bonus cannot be
    // asked for twice.
    EXPECT_FALSE(match->stageClearBonusCoinRewardButton->activeSelf());
    platform.RunSeconds(2.0f);
    EXPECT_EQ(user->gold, 400 + GetParam().extraGold);
    EXPECT_FALSE(match->loadingTopPanel->activeSelf());
    if (GetParam().extraGold > 0) {
        // The prize label shows base and bonus together, for example 800 after a full video and
        // 550 after one that failed to show.
        EXPECT_EQ(TextOf(success(), "PrizeLabel"), std::to_string(400 + GetParam().extraGold));
        EXPECT_NE(Dialog("RewardAdsEndBGMCheck"), nullptr);
    } else {
        EXPECT_EQ(TextOf(success(), "PrizeLabel"), "400");
    }
}

// A video that fails to show still pays 150, while closing early or having none available pays
// nothing.
INSTANTIATE_TEST_SUITE_P(Outcomes, DoubleGoldVideo,
                         ::testing::Values(BonusCase{Outcome::WatchToEnd, 400},
                                           BonusCase{Outcome::CloseEarly, 0},
                                           BonusCase{Outcome::Unavailable, 0},
                                           BonusCase{Outcome::FailToShow, 150}));

TEST_F(StageResult, DoubleGoldIsNotOfferedBeforeStage30) {
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(150, StageEndState::Success);
    ASSERT_TRUE(RunUntilClearButtons());
    // The stage was cleared with 150 points, so it is the stage's index and not the result that
    // keeps the button hidden.
    EXPECT_FALSE(match->stageClearBonusCoinRewardButton->activeSelf());
}

// Each point pays ten gold, and prizeShown is the same sum with a thousands separator. The last
// field is the best score as shown after the race.
struct TimeRaceCase {
    int storedBest;
    int score;
    int prize;
    const char* prizeShown;
    bool newRecord;
    const char* bestShown;
};

class TimeRaceResult : public StageResult, public ::testing::WithParamInterface<TimeRaceCase> {};

TEST_P(TimeRaceResult, PaysTenGoldAPointAndKeepsTheBest) {
    const TimeRaceCase c = GetParam();
    // Mode and race data are set before the scene is built, and the race's index selects the best
    // score that is read and updated.
    GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Mode;
    auto race = std::make_shared<SingleModeData>();
    race->index = 2;
    Common::singleModeData = race;
    user->singleModeBestScore[2] = c.storedBest;
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(c.score, StageEndState::Success);
    engine::Node* rush = match->rushResultGroup.get();
    EXPECT_TRUE(rush->activeSelf());
    // Unlike a normal stage clear, the buttons are there at once, with no count-up to wait for.
    EXPECT_TRUE(Shown(rush, "Buttons"));
    EXPECT_EQ(TextOf(rush, "PrizeLabel"), c.prizeShown);
    EXPECT_EQ(user->gold, c.prize);
    EXPECT_EQ(Shown(rush, "NewRecordMark"), c.newRecord);
    EXPECT_EQ(TextOf(rush, "BestScore"), c.bestShown);
    EXPECT_EQ(user->singleModeBestScore[2], std::max(c.storedBest, c.score));
    // This is static data that does not end with the test object, so it is cleared for the tests
    // that follow.
    Common::singleModeData.reset();
}

// Equalling the best counts as a record, as 0 against 0 shows, but a best of 0 is displayed as
// empty text. 123 leaves a best of 200 alone and replaces one of 100.
INSTANTIATE_TEST_SUITE_P(Scores, TimeRaceResult,
                         ::testing::Values(TimeRaceCase{0, 0, 0, "0", true, ""},
                                           TimeRaceCase{0, 123, 1230, "1,230", true, "123"},
                                           TimeRaceCase{200, 123, 1230, "1,230", false, "200"},
                                           TimeRaceCase{100, 123, 1230, "1,230", true, "123"}));

TEST_F(StageResult, SignedInContinueWaitsForTheCloudSaveBehindTheBlocker) {
    user->cash = 10;
    engine::Ref<engine::Node> saveListener;
    std::string saveCallback;
    // In the continue tests above, which leave this seam alone, the attempt goes on as soon as the
    // dialog is confirmed.
    MatchSeams::Get().isSignedIn = [] { return true; };
    // Keeps the listener and function name without answering, so the test itself chooses when the
    // save is finished.
    MatchSeams::Get().cloudSave = [&](engine::Node* listener, const std::string& function, bool) {
        saveListener = listener;
        saveCallback = function;
    };
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(10, StageEndState::Fail);
    match->OnStageContinueUseCash();
    ConfirmDialog("StageContinueUseCashStartSave");
    // The price is taken before the save is answered: 10 - 3 = 7.
    EXPECT_EQ(user->cash, 7);
    EXPECT_EQ(saveCallback, "StageContinueUseCashEndSave");
    EXPECT_TRUE(match->loadingTopPanel->activeSelf());
    EXPECT_TRUE(fail()->activeSelf()) << "the attempt goes on only once the save has answered";
    ASSERT_TRUE(saveListener);
    // Answers in place of the cloud save. This call takes the blocker down and lets the attempt go
    // on with its two bullets.
    engine::SendMessage(saveListener.get(), saveCallback, engine::CallArg(std::string("saved")));
    EXPECT_FALSE(match->loadingTopPanel->activeSelf());
    EXPECT_FALSE(fail()->activeSelf());
    EXPECT_EQ(shooter->equipGunController->remainBulletCount, 2);
}

TEST_F(StageResult, LevelUpThatOpensAnItemShowsTheMarkerThatOpensTheEquipmentView) {
    // Works on a copy of the record and swaps it in, so the shared original keeps its own level
    // limit.
    auto rifle = std::make_shared<RifleData>(*GameDataBase::GetInstance()->rifleDatase[0]);
    rifle->limitLevel = 2;
    GameDataBase::GetInstance()->rifleDatase[0] = rifle;
    user->currentStageIndex = 1;
    // With the 20 for clearing the frontier this makes 50, enough for level 2, where the rifle
    // opens.
    user->expValue = 30;
    int opened = 0;
    std::string closeCall;
    MatchSeams::Get().openEquipmentView = [&](engine::Node* parent, engine::Node*, const std::string& close) {
        ++opened;
        closeCall = close;
        return engine.CreateNode("EquipmentView", parent);
    };
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(150, StageEndState::Success);
    ASSERT_TRUE(RunUntilClearButtons());
    ASSERT_TRUE(match->UnlockNewItem->activeSelf());
    match->OnUnLockNewItemMoveMenu();
    EXPECT_EQ(opened, 1);
    // The match names the function to be called when the view closes, and the marker passes its
    // own.
    EXPECT_EQ(closeCall, "OnCloseNewItemOpenButton");
    EXPECT_TRUE(match->IsEquipmentViewOpen());
    // The match scales the view after opening it; the node the seam creates sets no scale itself.
    EXPECT_EQ(engine.FindNode("UI Root/PopupCenter/EquipmentView")->localScale(),
              glm::vec3(0.935f, 0.935f, 1.0f));
}

TEST_F(StageResult, TheEndOfAnAttemptClosesAnOpenEquipmentView) {
    MatchSeams::Get().openEquipmentView = [&](engine::Node* parent, engine::Node*, const std::string&) {
        return engine.CreateNode("EquipmentView", parent);
    };
    BuildScene();
    RunUntilAiming();
    match->OnChangeItemButton();
    ASSERT_TRUE(match->IsEquipmentViewOpen());
    // The open view takes control away from the player, yet the attempt can still end behind it.
    EXPECT_FALSE(shooter->isPlayerControl);
    EndAttemptWith(10, StageEndState::Fail);
    // Gives the closed view a frame to leave the node tree before it is looked up by its path.
    Frame();
    EXPECT_FALSE(match->IsEquipmentViewOpen());
    EXPECT_EQ(engine.FindNode("UI Root/PopupCenter/EquipmentView"), nullptr);
    EXPECT_TRUE(fail()->activeSelf());
}

TEST_F(StageResult, RepairAlertFollowsTheEquippedRiflesWear) {
    auto rifle = std::make_shared<RifleData>(*GameDataBase::GetInstance()->rifleDatase[0]);
    rifle->durability = 100;
    GameDataBase::GetInstance()->rifleDatase[0] = rifle;
    // No durability is left of the 100, so the alert has to show; with 40 left it has to be hidden
    // again.
    user->riffleDurability[0] = 0;
    BuildScene();
    match->weaponRepairAlert = engine.CreateNode("RepairAlert");
    // The alert is updated by this call, so it is repeated after each change of the durability.
    match->CheckWeaponRepairAlert();
    EXPECT_TRUE(match->weaponRepairAlert->activeSelf());
    user->riffleDurability[0] = 40;
    match->CheckWeaponRepairAlert();
    EXPECT_FALSE(match->weaponRepairAlert->activeSelf());
}

}  // namespace
}  // namespace rr::test
