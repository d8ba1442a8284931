/*
 * Drives the ways out of a running match: the exit dialog, a confirmed result, a restart, the next
 * stage, the back key and an app pause. A test typically adjusts the stage, user or preferences,
 * builds the scene, waits for aiming to open, then calls the controller and steps frames until a
 * scene, dialog or stage appears. Two tables of cases cover when an interstitial is due, one for
 * leaving and one for restarting. The game mode, advert count and review flag live outside the
 * scene, so the order in which a test writes them matters.
 */
#include "MatchFixture.h"

namespace rr::test {
namespace {

class ExitAndSceneChange : public MatchTest {
  protected:
    // Called just before the action under test, after the match has started or ended, so that
    // nothing done on the way there can change the count the rule will see.
    void SetInterstitialCount(int count) { GameManager::Instance()->showedInterstitialAdCount = count; }
    void SetReviewShown(bool shown) { Prefs::SetInt(PrefsKeys::ReviewPopupShowCount, shown ? 1 : 0); }
    // Gives up after maxFrames, 600 by default, and returns false, so the caller has to assert the
    // result.
    bool RunUntilScene(const std::string& name, int maxFrames = 60 * 10) {
        return platform.RunUntil([&] { return engine.activeSceneName() == name; }, maxFrames);
    }
    // The name is the stage's stagePrefName: "MatchStage" asks for
    // "Prefabs/StageLevelData/MatchStage".
    bool StageTemplateLoaded(const std::string& name) {
        return engine.resources().IsLoaded("Prefabs/StageLevelData/" + name);
    }
};

TEST_F(ExitAndSceneChange, ExitDialogPausesTheMatchUntilCancelled) {
    // MakeStage sets no time limit, and this test needs a clock that runs. It has to be set before
    // BuildScene, whose first frame starts the attempt.
    stage->limitTime = 30;
    BuildScene();
    RunUntilAiming();
    match->OnExitButton();
    ASSERT_NE(Dialog("OnExitButtonConfirm"), nullptr);
    EXPECT_EQ(match->exitDialogObject.get(), Dialog("OnExitButtonConfirm")->node());
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    EXPECT_FALSE(shooter->isPlayerControl);
    // Read while the dialog is open. With a time scale of 0 nothing is taken off, so exact float
    // equality holds even after 120 frames.
    const float frozenClock = match->stageController->remainTime;
    Frames(120);
    EXPECT_EQ(match->stageController->remainTime, frozenClock);
    match->OnExitButton();
    EXPECT_EQ(OpenDialogs(), 1) << "a second press opens no second dialog";

    Dialog("OnExitButtonConfirm")->OnCancel();
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_TRUE(shooter->isPlayerControl);
    // The handle clears within OnCancel itself; no frame has been stepped since the dialog was
    // answered.
    EXPECT_FALSE(match->exitDialogObject);
    Frames(30);
    EXPECT_LT(match->stageController->remainTime, frozenClock);
}

TEST_F(ExitAndSceneChange, ExitDialogOverTheEquipmentViewDoesNotPause) {
    // A bare node stands in for the equipment view, so the test needs no real view. The seam must
    // be set before OnChangeItemButton asks for it.
    MatchSeams::Get().openEquipmentView = [&](engine::Node* parent, engine::Node*, const std::string&) {
        return engine.CreateNode("EquipmentView", parent);
    };
    BuildScene();
    RunUntilAiming();
    match->OnChangeItemButton();
    ASSERT_TRUE(match->IsEquipmentViewOpen());
    match->OnExitButton();
    EXPECT_NE(Dialog("OnExitButtonConfirm"), nullptr);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
}

TEST_F(ExitAndSceneChange, ConfirmingTheExitLeavesForTheLobby) {
    BuildScene();
    RunUntilAiming();
    match->OnExitButton();
    Dialog("OnExitButtonConfirm")->OnConfirm();
    // Opening the dialog stopped time, so confirming must restore the scale as well as start the
    // move to the lobby.
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    EXPECT_TRUE(match->isGoMainLobby);
    EXPECT_TRUE(match->loadingTopPanel->activeSelf());
    Frame();  // the answered dialog goes at the end of the frame
    match->OnExitButton();
    EXPECT_EQ(Dialog("OnExitButtonConfirm"), nullptr) << "no exit dialog once leaving has begun";
    ASSERT_TRUE(RunUntilScene("1_Lobby"));
    EXPECT_NE(engine.FindNode("LobbyMarker"), nullptr);
    EXPECT_EQ(ads->interstitialsShown(), 0);
    // The match controller went with its scene. After a scene change the checks go through the
    // engine, the adverts and Common, not through the raw `match` pointer.
    EXPECT_EQ(Common::InGmaeManager.get(), nullptr);
}

// One row of the leaving rules. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores.
struct LeaveCase {
    const char* name;
    GamePlayMode mode;
    int interstitialCount;
    bool reviewShown;
    int stageIndex;
    bool advert;
};

class LeavingAdvert : public ExitAndSceneChange, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingAdvert, InterstitialOnlyWhenDue) {
    const LeaveCase c = GetParam();
    // Mode and stage index are written before BuildScene because the attempt already starts in its
    // first frame.
    GameManager::Instance()->gamePlayMode = c.mode;
    user->currentStageIndex = c.stageIndex;
    SetReviewShown(c.reviewShown);
    BuildScene();
    RunUntilAiming();
    SetInterstitialCount(c.interstitialCount);
    match->OnResultConfirm();
    ASSERT_TRUE(RunUntilScene("1_Lobby"));
    EXPECT_EQ(ads->interstitialsShown(), c.advert ? 1 : 0);
}

// In stage mode the count must reach the fixture's five: 4 shows nothing, even at stage 9 with the
// review shown. At 5, stage 3 without a review still shows nothing, while either the review or
// stage index 5 is enough. Single_Mode shows one with a count of 0 and no review.
INSTANTIATE_TEST_SUITE_P(
    Rules, LeavingAdvert,
    ::testing::Values(LeaveCase{"StageBelowCount", GamePlayMode::Single_Stage, 4, true, 9, false},
                      LeaveCase{"StageCountAndFrontierFive", GamePlayMode::Single_Stage, 5, false, 5, true},
                      LeaveCase{"StageCountEarlyNoReview", GamePlayMode::Single_Stage, 5, false, 3, false},
                      LeaveCase{"StageCountEarlyReviewed", GamePlayMode::Single_Stage, 5, true, 3, true},
                      LeaveCase{"TimeRaceAlways", GamePlayMode::Single_Mode, 0, false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct RestartCase {
    const char* name;
    StageEndState outcome;
    int interstitialCount;
    bool reviewShown;
    bool advert;
};

class RestartAdvert : public ExitAndSceneChange, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartAdvert, RestartsAfterTheInterstitialOnlyWhenDue) {
    const RestartCase c = GetParam();
    SetReviewShown(c.reviewShown);
    BuildScene();
    RunUntilAiming();
    // Any score but 0 would do: it lets the later check for 0 prove that the new attempt starts
    // afresh.
    match->stageController->currentScore = 25;
    match->stageController->stageEndState = c.outcome;
    match->SetGameState(InGameFlowState::End);
    SetInterstitialCount(c.interstitialCount);
    // Kept only to compare addresses. The restart replaces the stage controller, so the old one
    // must not be read afterwards.
    StageControllerBase* old = match->stageController.get();
    match->OnRestart();
    // This one wait spans both the advert, if one is due, and the opening of the new attempt.
    RunUntilAiming();
    EXPECT_EQ(ads->interstitialsShown(), c.advert ? 1 : 0);
    ASSERT_NE(match->stageController.get(), old);
    EXPECT_EQ(match->stageController->currentScore, 0);
    EXPECT_FALSE(match->stageSuccessResultGroup->activeSelf());
    EXPECT_FALSE(match->stageFailResultGroup->activeSelf());
    EXPECT_FALSE(match->loadingTopPanel->activeSelf());
    EXPECT_TRUE(match->isGamePlaying);
    // Three is the limitBullet that MakeStage gives the stage, so the magazine is full again.
    EXPECT_EQ(shooter->equipGunController->remainBulletCount, 3);
}

// After a failure the review flag alone decides: a count of 0 with it shows an advert, a count of
// 9 without it does not. After a clear the count matters too: with the review shown, 5 gives an
// advert and 4 does not.
INSTANTIATE_TEST_SUITE_P(
    Rules, RestartAdvert,
    ::testing::Values(RestartCase{"FailedReviewedBelowCount", StageEndState::Fail, 0, true, true},
                      RestartCase{"FailedNotReviewed", StageEndState::Fail, 9, false, false},
                      RestartCase{"ClearedReviewedCount", StageEndState::Success, 5, true, true},
                      RestartCase{"ClearedReviewedBelowCount", StageEndState::Success, 4, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExitAndSceneChange, RestartKeepsTheSameTemplateAndUnloadsAnOldOneAfterAStageChange) {
    // The returned record is not needed: MakeStage also enters it in the stage table under index
    // 2, where OnNextStage finds it.
    MakeStage(2, "MatchStageCheckNoTarget");
    BuildScene();
    RunUntilAiming();
    ASSERT_TRUE(StageTemplateLoaded("MatchStage"));
    match->Restart();
    EXPECT_TRUE(StageTemplateLoaded("MatchStage")) << "restarting the same stage keeps its template";
    RunUntilAiming();

    // Next stage on the same map: a restart in place with the other template.
    match->stageController->stageEndState = StageEndState::Success;
    match->OnNextStage();
    EXPECT_EQ(Common::nowStageData->index, 2);
    EXPECT_EQ(match->stageObject()->name(), "MatchStageCheckNoTarget");
    EXPECT_EQ(match->beforeStagePrefName, "MatchStageCheckNoTarget");
    EXPECT_EQ(Common::InGmaeManager.get(), match) << "the map scene stays";
    RunUntilAiming();

    // Back to the first stage and restart: the template of the stage left behind goes.
    Common::nowStageData = stage;
    // Restart follows Common::nowStageData, so pointing that back is enough to swap templates.
    // Here the name changes from MatchStageCheckNoTarget to MatchStage and the former is unloaded;
    // in the first restart both were MatchStage, so it stayed.
    match->Restart();
    EXPECT_FALSE(StageTemplateLoaded("MatchStageCheckNoTarget"));
    EXPECT_TRUE(StageTemplateLoaded("MatchStage"));
}

TEST_F(ExitAndSceneChange, NextStageOnAnotherMapLoadsThatScene) {
    auto next = MakeStage(2, "MatchStage");
    // Both stages use the same template, so the differing map name alone makes this a scene load
    // instead of a restart in place.
    next->mapSceneName = "OtherMap";
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(30, StageEndState::Success);
    match->OnNextStage();
    EXPECT_TRUE(match->loadingTopPanel->activeSelf());
    ASSERT_TRUE(RunUntilScene("OtherMap"));
    EXPECT_NE(engine.FindNode("OtherMapMarker"), nullptr);
    EXPECT_EQ(Common::nowStageData, next);
    EXPECT_EQ(ads->interstitialsShown(), 0);
}

TEST_F(ExitAndSceneChange, NextStageShowsAnInterstitialOnceTheCountIsReachedAndTheReviewWasShown) {
    MakeStage(2, "MatchStage");
    SetReviewShown(true);
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(30, StageEndState::Success);
    SetInterstitialCount(5);
    match->OnNextStage();
    EXPECT_EQ(Common::nowStageData, stage) << "the stage changes only after the advert";
    // The fixture's adverts last half a second; the 300 frames only bound the wait for a switch
    // that never comes.
    ASSERT_TRUE(platform.RunUntil([&] { return Common::nowStageData->index == 2; }, 60 * 5));
    EXPECT_EQ(ads->interstitialsShown(), 1);
    RunUntilAiming();
    EXPECT_TRUE(shooter->audioListener->activeSelf()) << "the sound comes back after the advert";
}

TEST_F(ExitAndSceneChange, PausingTheAppOpensTheExitDialogExceptDuringAPurchase) {
    BuildScene();
    RunUntilAiming();
    GameManager::Instance()->isPurchasing = true;
    engine.SetApplicationPaused(true);
    // A frame is stepped so that a dialog opened late would still be caught. The second pause
    // below needs none, as its dialog opens within the call.
    Frame();
    EXPECT_EQ(Dialog("OnExitButtonConfirm"), nullptr);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    engine.SetApplicationPaused(false);

    GameManager::Instance()->isPurchasing = false;
    engine.SetApplicationPaused(true);
    EXPECT_NE(Dialog("OnExitButtonConfirm"), nullptr);
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    EXPECT_FALSE(match->remainScopeTimeGameZoomUI->node()->activeSelf());
}

TEST_F(ExitAndSceneChange, LeavingTheSceneUnloadsTheEquippedModels) {
    BuildScene();
    RunUntilAiming();
    // Without this check the two expectations after the scene change would also pass if the models
    // had never been loaded.
    ASSERT_TRUE(engine.resources().IsLoaded("Prefabs/Rifle/rifle_0"));
    match->OnResultConfirm();
    ASSERT_TRUE(RunUntilScene("1_Lobby"));
    EXPECT_FALSE(engine.resources().IsLoaded("Prefabs/Rifle/rifle_0"));
    EXPECT_FALSE(engine.resources().IsLoaded("Prefabs/Bullet/bullet_0"));
}

TEST_F(ExitAndSceneChange, TheMatchHidesTheBannerAndTheSessionCanHideItToo) {
    // Shown before the match exists, so that a hidden banner afterwards can only be the work of
    // the scene's start.
    ads->ShowBanner();
    BuildScene();
    EXPECT_FALSE(ads->bannerVisible());
    ads->ShowBanner();
    ASSERT_TRUE(GameManager::Links().hideBannerAdvert);
    GameManager::Links().hideBannerAdvert();
    EXPECT_FALSE(ads->bannerVisible());
}

TEST_F(ExitAndSceneChange, BackKeyOnAResultPanelLeavesForTheLobby) {
    BuildScene();
    RunUntilAiming();
    EndAttemptWith(5, StageEndState::Fail);
    ASSERT_TRUE(Shown(match->stageFailResultGroup.get(), "Buttons"));
    // With the result buttons up, back leaves directly: one frame later the move to the lobby has
    // begun without any dialog being answered.
    platform.PressBack();
    Frame();
    EXPECT_TRUE(match->isGoMainLobby);
    EXPECT_TRUE(RunUntilScene("1_Lobby"));
}

}  // namespace
}  // namespace rr::test
