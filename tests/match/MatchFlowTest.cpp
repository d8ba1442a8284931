/*
 * Runs a small match scene frame by frame and checks how an attempt moves through its flow states
 * and how its outcome is decided. A test that needs another stage record changes it before
 * BuildScene, because the set-up reads the record, and then waits for aiming before it acts. From
 * there the attempt is driven by the bot, by the clock, or by calling the match and its stage
 * controller directly. Sixty frames at normal time scale are about one second of game time, which
 * is how the frame limits below are chosen.
 */
#include "MatchFixture.h"

namespace rr::test {
namespace {

TEST_F(MatchTest, SetUpBuildsTheStageFromTheSessionRecordAndOpensAiming) {
    BuildScene();
    ASSERT_NE(match->stageController.get(), nullptr);
    EXPECT_NE(match->stageObject()->Find("Board_A"), nullptr);
    EXPECT_EQ(match->stageController->stageData, stage);
    EXPECT_EQ(Common::InGmaeManager.get(), match);
    RunUntilAiming();
    EXPECT_EQ(match->gameFlowState, InGameFlowState::Start);
    EXPECT_EQ(shooter->equipGunController->remainBulletCount, 3);
    EXPECT_TRUE(match->isGamePlaying);
    EXPECT_TRUE(match->exitButton->activeSelf());
    EXPECT_FALSE(match->inGameTimmerObject->activeSelf()) << "an untimed stage shows no clock";
    // The distance sign inside the stage's range is lit red; the one outside is not.
    auto* inRange = match->stageObject()->Find("MeterSign/10")->GetComponent<engine::MeshRenderer>();
    auto* outOfRange = match->stageObject()->Find("MeterSign/15")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(inRange->material().GetColor("_Color"), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NE(outOfRange->material().GetColor("_Color"), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(MatchTest, MissingStageTemplateStopsTheSetUp) {
    stage = MakeStage(2, "NoSuchStage");
    // Created before BuildScene, so it is already listening when the set-up logs its error.
    engine::LogCapture log;
    BuildScene();
    EXPECT_TRUE(log.Contains("Not found stage level data."));
    EXPECT_EQ(match->stageController.get(), nullptr);
    // Ten frames give a late start the chance to show itself; without a stage controller the
    // attempt must never begin.
    Frames(10);
    EXPECT_FALSE(match->isGameStart);
}

// All three bullets go to the same piece, so the cases total 3 * 10 = 30 and 3 * 1 = 3, which fall
// on either side of the pass mark.
struct OutcomeCase {
    const char* piece;
    StageEndState outcome;
    int points;
};

class MatchOutcome : public MatchTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(MatchOutcome, BotPlaysTheStageToItsOutcomeThroughTheTouchPath) {
    BuildScene();
    AimBot bot(platform);
    bot.targetPiece = GetParam().piece;
    ASSERT_TRUE(bot.PlayToEnd(60 * 60));
    EXPECT_EQ(match->stageController->stageEndState, GetParam().outcome);
    // An assertion rather than an expectation, because the totals below multiply the points by
    // three shots.
    ASSERT_EQ(bot.shots().size(), 3u);
    for (const AimBot::Shot& shot : bot.shots())
        EXPECT_EQ(shot.points, GetParam().points);
    EXPECT_EQ(match->stageController->currentScore, 3 * GetParam().points);
    EXPECT_EQ(gauge->currentSocre, 3 * GetParam().points);
    const bool success = GetParam().outcome == StageEndState::Success;
    EXPECT_EQ(match->stageSuccessResultGroup->activeSelf(), success);
    EXPECT_EQ(match->stageFailResultGroup->activeSelf(), !success);
    EXPECT_FALSE(shooter->isPlayerControl);
    EXPECT_FALSE(match->contButton->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, MatchOutcome,
                         ::testing::Values(OutcomeCase{"10", StageEndState::Success, 10},
                                           OutcomeCase{"1", StageEndState::Fail, 1}));

TEST_F(MatchTest, TimedStageThatTimesOutIsDecidedByTheForcedCheck) {
    stage->limitTime = 3;
    BuildScene();
    RunUntilAiming();
    EXPECT_TRUE(match->inGameTimmerObject->activeSelf());
    // Nothing is fired, so the score is still zero when the three-second clock runs out; five
    // seconds of frames leave two to spare.
    ASSERT_TRUE(RunUntilState(InGameFlowState::End, 60 * 5));
    EXPECT_TRUE(match->stageController->isTimeOut);
    EXPECT_EQ(match->stageController->stageEndState, StageEndState::Fail);
    EXPECT_TRUE(match->stageFailResultGroup->activeSelf());
    EXPECT_EQ(match->remainTimeLabel->GetText(), "00.00");
    EXPECT_EQ(match->remainTimeLabel->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(MatchTest, RushStageThatTimesOutEndsWithoutTheForcedCheck) {
    stage->limitTime = 3;
    stage->isRushMode = true;
    BuildScene();
    RunUntilAiming();
    ASSERT_TRUE(RunUntilState(InGameFlowState::End, 60 * 5));
    EXPECT_TRUE(match->stageController->isTimeOut);
    // Same clock and same empty score as the timed stage above, yet the outcome stays NotYet: a
    // rush stage reaches End without being judged.
    EXPECT_EQ(match->stageController->stageEndState, StageEndState::NotYet);
    EXPECT_FALSE(match->isGamePlaying);
}

TEST_F(MatchTest, TimedOutAttemptIsDecidedOnlyByForcedCheck) {
    BuildScene();
    StageControllerBase& rules = *match->stageController;
    // The flag is set by hand, so the check is tested alone, without the clock or the flow states.
    rules.isTimeOut = true;
    EXPECT_FALSE(rules.CheckEndGame(false));
    EXPECT_EQ(rules.stageEndState, StageEndState::NotYet);
    // Exactly at score0, the smallest score that passes; the plain check above refused to decide
    // after a time-out, the forced one does.
    rules.currentScore = stage->score0;
    EXPECT_TRUE(rules.CheckEndGame(true));
    EXPECT_EQ(rules.stageEndState, StageEndState::Success) << "the pass mark itself passes";
}

TEST_F(MatchTest, SecondEndIsIgnored) {
    BuildScene();
    RunUntilAiming();
    match->SetGameState(InGameFlowState::End);
    // Repeated before any frame runs. The sound count of one below shows that the end was handled
    // once, not twice.
    match->SetGameState(InGameFlowState::End);
    Frame();
    EXPECT_FALSE(match->isGamePlaying);
    EXPECT_EQ(Played("std_failstage"), 1);
    EXPECT_TRUE(match->stageFailResultGroup->activeSelf());
}

TEST_F(MatchTest, TimeScaleZeroFreezesTheStateWaitsAndTheStageClock) {
    stage->limitTime = 30;
    BuildScene();
    RunUntilAiming();
    engine.time().timeScale = 0.0f;
    const float clock = match->stageController->remainTime;
    Frames(120);
    EXPECT_EQ(match->stageController->remainTime, clock);
    engine.time().timeScale = 1.0f;
    Frames(60);
    // Sixty frames take about one second; asking for 0.9 leaves room for rounding in the frame
    // times.
    EXPECT_LT(match->stageController->remainTime, clock - 0.9f);

    // A landed shot's two-second wait stands still while time is frozen.
    match->ReachedBullet(5, nullptr, 0);
    EXPECT_EQ(match->gameFlowState, InGameFlowState::ReachedBullet);
    engine.time().timeScale = 0.0f;
    Frames(300);
    EXPECT_EQ(match->gameFlowState, InGameFlowState::ReachedBullet);
    engine.time().timeScale = 1.0f;
    // Two seconds are about 120 frames, so 130 leave ten to spare for a wait that begins counting
    // only now.
    EXPECT_TRUE(RunUntilState(InGameFlowState::Wait, 130));
}

TEST_F(MatchTest, AttemptEndedDuringTheHitWaitStaysEnded) {
    BuildScene();
    RunUntilAiming();
    match->ReachedBullet(5, nullptr, 0);
    match->OnForceEndProcess();
    // Longer than the two-second hit wait, so if its expiry could still move the flow on to Wait,
    // it would show here.
    Frames(200);
    EXPECT_EQ(match->gameFlowState, InGameFlowState::End);
    EXPECT_FALSE(shooter->isPlayerControl);
}

TEST_F(MatchTest, NoTargetCheckEndsTheAttemptWhenTheLastBoardIsGone) {
    stage = MakeStage(3, "MatchStageCheckNoTarget");
    BuildScene();
    RunUntilAiming();
    // Set by hand because no shot is fired: the attempt must end with bullets left, and this score
    // is enough to pass.
    match->stageController->currentScore = 12;
    engine.Destroy(match->stageObject()->Find("Board_A"));
    engine.Destroy(match->stageObject()->Find("Board_B"));
    Frames(3);
    EXPECT_EQ(match->gameFlowState, InGameFlowState::End);
    EXPECT_EQ(match->stageController->stageEndState, StageEndState::Success);
}

}  // namespace
}  // namespace rr::test
