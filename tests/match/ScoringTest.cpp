/*
 * Reports hits straight to the match through ReachedBullet, or to the score gauge through
 * AddScore, and checks what follows from them. Results are read from the recorded audio events,
 * the popups in the centre panel, and the score, gold, combo and star state. Hits reported to the
 * match come only after the scene is built and has run to aiming, while the gauge tests need just
 * the built scene. The last two tests cover the turn countdown: how its label rounds and how it
 * calls a listener by function name.
 */
#include "MatchFixture.h"
#include "engine/Tween.h"
#include "match/MultiTurnBaseTopInfoContaier.h"
#include "match/PlayerInfoContainer.h"
#include "shooting/BulletController.h"

namespace rr::test {
namespace {

using Kind = engine::RecordingAudioBackend::Event::Kind;

class Scoring : public MatchTest {
  protected:
    // The voices asked for so far, in order.
    std::vector<std::string> Voices() {
        std::vector<std::string> voices;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Events of other kinds than Play are left out.
        for (const auto& event : audio().events())
            if (event.clip.rfind("voice_", 0) == 0 && event.kind == Kind::Play) voices.push_back(event.clip);
        return voices;
    }
    int Count(engine::Node* parent, const std::string& name) {
        int count = 0;
        // A child already marked for destruction can still be in the list, so it is not counted.
        for (const auto& child : parent->children())
            count += child->name() == name && !child->destroying() ? 1 : 0;
        return count;
    }
};

TEST_F(Scoring, HighHitVoicesRiseFromZeroToFiveAndAnOrdinaryHitStartsAgain) {
    BuildScene();
    RunUntilAiming();
    // The first six hits of 10 or more climb from voice 0 to 5, the seventh stays at 5, the 7 gets
    // its own voice and resets the count, and the last 10 is back at 0.
    for (int points : {10, 11, 10, 12, 10, 10, 10, 7, 10}) {
        match->ReachedBullet(points, nullptr, 0);
        Frames(10);  // the sound manager drops a repeat within a tenth of a second
    }
    EXPECT_EQ(Voices(), (std::vector<std::string>{"voice_high_0", "voice_high_1", "voice_high_2",
                                                  "voice_high_3", "voice_high_4", "voice_high_5",
                                                  "voice_high_5", "voice_7", "voice_high_0"}));
    for (const auto& event : audio().events()) {
        if (event.clip.rfind("voice_", 0) == 0) {
            // The half-second delay holds for voices only; the head shot sound below plays with
            // none.
            EXPECT_FLOAT_EQ(event.delay, 0.5f);
        }
    }
}

TEST_F(Scoring, MissSaysMissShowsThePopupAndResetsTheHighHitCount) {
    BuildScene();
    RunUntilAiming();
    // Raises the high hit count above zero first, so that the reset by the miss can be seen.
    match->ReachedBullet(10, nullptr, 0);
    match->ReachedBullet(-1, nullptr, 0);
    EXPECT_EQ(match->soundComboCount, 0);
    EXPECT_EQ(Voices().back(), "voice_missshot");
    // The popup may carry either name, so the two counts are added and must come to exactly one.
    EXPECT_EQ(Count(match->uiPopupCenterPanel.get(), "MissShotPopup(Clone)") +
                  Count(match->uiPopupCenterPanel.get(), "MissShotPopup"),
              1);
    EXPECT_TRUE(user->firstMissShot);
    // The -1 marks a miss and is not added to the score: 10 stays 10.
    EXPECT_EQ(match->stageController->currentScore, 10);
}

TEST_F(Scoring, HeadShotShowsBothPopupsAndPlaysItsSoundAtOnce) {
    BuildScene();
    RunUntilAiming();
    engine::Node* bullet = engine.CreateNode("bullet");
    bullet->SetPosition(glm::vec3(1.5f, 1.0f, 15.0f));
    match->ReachedBullet(12, bullet, 0);
    engine::Node* attach = Common::AttachTargetObject.get();
    ASSERT_EQ(attach->childCount(), 1);
    engine::Node* effect = attach->child(0);
    EXPECT_NE(effect->name().find("HeadShotPopup"), std::string::npos);
    const glm::vec3 at = effect->position();
    // The effect keeps the bullet's x, sits 0.15 higher and 0.1 less in z: (1.5, 1.0, 15.0) gives
    // (1.5, 1.15, 14.9).
    EXPECT_NEAR(at.x, 1.5f, 1e-5f);
    EXPECT_NEAR(at.y, 1.15f, 1e-5f);
    EXPECT_NEAR(at.z, 14.9f, 1e-5f);
    ASSERT_EQ(match->uiPopupCenterPanel->childCount(), 1);
    EXPECT_EQ(match->uiPopupCenterPanel->child(0)->Find("ScoreLabel")->GetComponent<ui::Label>()->GetText(),
              "12");
    // Stays false when the sound is never recorded, so a missing sound fails the test just as a
    // delayed one does.
    bool headShotAtOnce = false;
    for (const auto& event : audio().events()) {
        if (event.clip == "std_headshot") headShotAtOnce = event.delay == 0.0f;
    }
    EXPECT_TRUE(headShotAtOnce);
    EXPECT_EQ(Voices(), std::vector<std::string>{"voice_high_0"});
    EXPECT_EQ(user->firstStagePoint, 12);
}

TEST_F(Scoring, BonusBoxHitPaysGoldAndSlidesTheScorePopupAcross) {
    BuildScene();
    RunUntilAiming();
    engine::Node* box = engine.CreateNode("100");
    box->SetLayer(engine::Layers::Define("BonusGold"));
    engine::Node* bulletNode = engine.CreateNode("bullet");
    auto* bullet = bulletNode->AddComponent<BulletController>();
    // ReachedBullet receives only the bullet's node, so the box that was hit has to be set on the
    // bullet beforehand.
    bullet->beforeHitObject = box;
    const int gold = user->gold;
    // Zero points with 100 gold is a pure bonus hit: the gold is paid, and the stage score does
    // not move.
    match->ReachedBullet(0, bulletNode, 100);
    EXPECT_EQ(user->gold, gold + 100);
    EXPECT_EQ(Voices(), std::vector<std::string>{"voice_bonus"});
    EXPECT_EQ(match->stageController->currentScore, 0);
    ASSERT_EQ(match->uiPopupCenterPanel->childCount(), 1);
    EXPECT_EQ(match->uiPopupCenterPanel->child(0)->Find("ValueLabel")->GetComponent<ui::Label>()->GetText(),
              "+ 100");

    // Points and gold together add two popups to the one still there, which makes three. The last
    // of them is the one that slides.
    match->ReachedBullet(7, bulletNode, 50);
    ASSERT_EQ(match->uiPopupCenterPanel->childCount(), 3);
    auto* slide = match->uiPopupCenterPanel->child(2)->GetComponent<engine::TweenPosition>();
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->from, glm::vec3(1000.0f, -180.0f, 0.0f));
    EXPECT_EQ(slide->to, glm::vec3(-1000.0f, -180.0f, 0.0f));
    EXPECT_EQ(match->stageController->currentScore, 7);
}

TEST_F(Scoring, ArrivalAfterTheEndIsDropped) {
    BuildScene();
    RunUntilAiming();
    match->SetGameState(InGameFlowState::End);
    match->ReachedBullet(10, nullptr, 0);
    EXPECT_EQ(match->stageController->currentScore, 0);
    EXPECT_TRUE(Voices().empty());
}

TEST_F(Scoring, HitsInQuickSuccessionCountAComboAndAMissEndsIt) {
    BuildScene();
    RunUntilAiming();
    // No frames run between these hits, so they follow each other at once. One hit alone does not
    // show the combo group; the second does.
    match->ReachedBullet(5, nullptr, 0);
    EXPECT_FALSE(match->comboGroups->activeSelf());
    match->ReachedBullet(6, nullptr, 0);
    EXPECT_EQ(match->comboCount(), 2);
    EXPECT_TRUE(match->comboGroups->activeSelf());
    EXPECT_EQ(match->comboGroups->Find("ComboLabel")->GetComponent<ui::Label>()->GetText(), "2");
    match->ReachedBullet(-1, nullptr, 0);
    EXPECT_EQ(match->comboCount(), 0);
    EXPECT_FALSE(match->comboGroups->activeSelf());
}

TEST_F(Scoring, OneBigHitLightsSeveralStars) {
    BuildScene();
    auto lit = [&](engine::Node* star) {
        // A star counts as lit when the scale tween on its inner Star node is enabled.
        return star->Find("Star")->GetComponent<engine::TweenScale>()->enabled();
    };
    gauge->AddScore(25);
    EXPECT_EQ(gauge->starStep, StarStepType::Two);
    EXPECT_TRUE(lit(gauge->oneStar.get()));
    EXPECT_TRUE(lit(gauge->twoStar.get()));
    EXPECT_FALSE(lit(gauge->threeStar.get()));
    // Two stars are lit by the one call, yet the medal sound is played once.
    EXPECT_EQ(Played("std_medal"), 1);
    EXPECT_EQ(gauge->scoreLabel->GetText(), "[FFB800FF]25[-]/30");
    EXPECT_FLOAT_EQ(gauge->scoreProgress->GetValue(), 25.0f / 30.0f);
    // 25 + 5 lands exactly on the gold mark of 30, and reaching it is enough for the third star.
    gauge->AddScore(5);
    EXPECT_EQ(gauge->starStep, StarStepType::Three);
    EXPECT_TRUE(lit(gauge->threeStar.get()));

    // Puts the gauge back to zero, so the next hit has to pass all three thresholds by itself.
    gauge->Initialize();
    EXPECT_EQ(gauge->starStep, StarStepType::Zero);
    gauge->AddScore(40);
    EXPECT_EQ(gauge->starStep, StarStepType::Three) << "from zero, one hit lights all three";
    // 40 of 30 would be more than a full bar, so the progress is capped at 1.
    EXPECT_FLOAT_EQ(gauge->scoreProgress->GetValue(), 1.0f);
}

TEST_F(Scoring, ScoreGaugeShowsAScorePastTheGoldMarkWithoutAFraction) {
    BuildScene();
    struct Case {
        int total;
        const char* text;
    };
    // The gold mark of the fixture stage is 30.
    for (const Case& c :
         {Case{29, "[FFB800FF]29[-]/30"}, Case{30, "[FFB800FF]30[-]/30"}, Case{37, "[FFB800FF]37[-]"}}) {
        SCOPED_TRACE(c.total);
        // Without this the totals would pile up: the second case would show 59 instead of 30.
        gauge->Initialize();
        gauge->AddScore(c.total);
        EXPECT_EQ(gauge->scoreLabel->GetText(), c.text);
    }
}

TEST_F(Scoring, ScoreGaugePlacesTheStarsAlongTheBarByTheirThresholds) {
    BuildScene();
    EXPECT_EQ(gauge->scoreLabel->GetText(), "[FFB800FF]0[-]/30");
    // Building the scene already places the stars, with no score added. The third star stands for
    // the full 30 points at x 300, and the others sit at a third and two thirds of that.
    EXPECT_NEAR(gauge->oneStar->localPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(gauge->twoStar->localPosition().x, 200.0f, 1e-3f);
    EXPECT_NEAR(gauge->threeStar->localPosition().x, 300.0f, 1e-3f);
    EXPECT_EQ(gauge->oneStar->Find("Star")->localScale(), glm::vec3(0.8f));
}

// Records the turn display's time-out call.
class TimeOutListener : public engine::Component {
  public:
    int calls = 0;
    static void Reflect(engine::TypeBuilder<TimeOutListener>& t) {
        // Makes the method callable by its name, which is how the turn display reaches its
        // listener.
        t.Call("OnMultiTurnTimeOut", &TimeOutListener::OnMultiTurnTimeOut);
    }
    void OnMultiTurnTimeOut() { ++calls; }
};

TEST(TurnTimerLabel, RoundsTheTimeLeftUpFromFourTenths) {
    struct Case {
        float left;
        int shown;
    };
    // A rest of a tenth of a second or more counts as a whole one: 1.1 shows 2, while 1.09 shows 1
    // and 0.09 shows 0.
    for (const Case& c : {Case{20.0f, 20}, Case{19.2f, 20}, Case{19.0f, 19}, Case{1.09f, 1}, Case{1.1f, 2},
                          Case{0.1f, 1}, Case{0.09f, 0}, Case{0.0f, 0}})
        EXPECT_EQ(MultiTurnBaseTopInfoContaier::TimerLabelValue(c.left), c.shown) << c.left;
}

TEST_F(MatchTest, TurnTimerCountsDownInPhysicsStepsAndCallsItsListenerOnce) {
    engine::RegisterComponent<TimeOutListener>("TimeOutListener");
    engine::Node* listenerNode = engine.CreateNode("Listener");
    auto* listener = listenerNode->AddComponent<TimeOutListener>();
    engine::Node* timerNode = engine.CreateNode("TurnDisplay");
    auto* display = timerNode->AddComponent<MultiTurnBaseTopInfoContaier>();
    display->timmerLabel = Child(timerNode, "TimerLabel")->AddComponent<ui::Label>();
    display->timmerSprite = Child(timerNode, "TimerSprite")->AddComponent<ui::Sprite>();
    display->eventListener = listenerNode;
    display->eventListenerFunction = "OnMultiTurnTimeOut";
    display->ResetTimmer(true);
    EXPECT_EQ(display->timmerLabel->GetText(), "20");
    display->StartTimmer();
    // 20 - 19.5 leaves half a second, which the label rounds up to 1, and the time-out has not
    // been called yet.
    platform.RunSeconds(19.5f);
    EXPECT_EQ(display->timmerLabel->GetText(), "1");
    EXPECT_EQ(listener->calls, 0);
    platform.RunSeconds(1.0f);
    EXPECT_EQ(display->timmerLabel->GetText(), "0");
    // The second just run goes half a second past the end, but the time stops at exactly zero and
    // does not turn negative.
    EXPECT_EQ(display->currentTime, 0.0f);
    EXPECT_FALSE(display->isStartTimmer);
    // Runs on after the time-out to show that the stopped timer does not call the listener again.
    platform.RunSeconds(1.0f);
    EXPECT_EQ(listener->calls, 1);
}

}  // namespace
}  // namespace rr::test
