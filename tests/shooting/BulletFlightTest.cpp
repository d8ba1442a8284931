/*
 * Flies single bullets through the physics and checks what they score, where they end up and how
 * the follow camera tracks them. A test builds a board or wall, launches with ShotBullet, steps
 * the platform and reads the arrival that the fake match recorded. A zero landing point, the last
 * argument of ShotBullet, gives a free flight in these tests, while a non-zero one replays a shot.
 * StepProbe samples position and time scale for the tests that check motion step by step.
 */
#include <cmath>

#include "engine/Time.h"
#include "shooting/FollowCamera.h"
#include "shooting/ShootingFixture.h"

namespace rr::test {
namespace {

using BulletFlight = ShootingTest;

// Records the bullet's position after each physics step (runs after the bullet: created later).
class StepProbe : public engine::Component {
  public:
    // A Ref turns false once its node is destroyed, so FixedUpdate stops recording instead of
    // reading a dead bullet.
    engine::Ref<engine::Node> watched;
    std::vector<glm::vec3> positions;
    std::vector<float> timeScales;
    void FixedUpdate() override {
        if (!watched) return;
        positions.push_back(watched->position());
        timeScales.push_back(engine::Time::timeScale());
    }
};

// Call it after the bullet exists: the probe then samples each step after the bullet has moved, so
// positions[0] is already one step from the start.
StepProbe* Probe(engine::Engine& engine, engine::Node* bullet) {
    auto* probe = engine.CreateNode("Probe")->AddComponent<StepProbe>();
    probe->watched = bullet;
    return probe;
}

struct RingCase {
    float x;
    float y;
    int expected;
};

TEST_F(BulletFlight, ScoresTheInnermostNestedRingStruck) {
    const RingCase cases[] = {
        {0.0f, 0.0f, 10}, {0.15f, 0.0f, 9}, {0.0f, -0.25f, 8}, {0.3f, 0.2f, 7}, {0.0f, 0.45f, 6}};
    for (const RingCase& c : cases) {
        SCOPED_TRACE("aim at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        engine::Node* board = MakeRoundBoard("Board", glm::vec3(0.0f, 0.0f, 10.0f), StandardRings());
        FakeMatch::Arrival arrival = FireAndLand(glm::vec3(c.x, c.y, 0.0f));
        EXPECT_EQ(arrival.addScore, c.expected);
        EXPECT_EQ(arrival.bonus, 0);
        ASSERT_TRUE(arrival.bullet);
        // It sticks in the board and leaves a hole there.
        EXPECT_TRUE(arrival.bullet->IsChildOf(board));
        EXPECT_NE(board->FindDeep("default_bullethole"), nullptr);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        engine.DestroyImmediate(board);
        engine.DestroyImmediate(arrival.bullet.get());
    }
}

TEST_F(BulletFlight, ScenerySendsAMissAndRemovesTheBullet) {
    engine::Node* wall = engine.CreateNode("End Wall");
    wall->SetPosition(glm::vec3(0.0f, 0.0f, 12.0f));
    wall->AddComponent<engine::BoxCollider>()->size = glm::vec3(10.0f, 10.0f, 0.2f);
    FakeMatch::Arrival arrival = FireAndLand(glm::vec3(0.0f));
    EXPECT_EQ(arrival.addScore, -1);
    ASSERT_TRUE(arrival.bullet);
    platform.RunSeconds(2.0f);
    EXPECT_FALSE(arrival.bullet) << "a missed bullet is destroyed 1.8 s later";
}

// Wind adds the same amount to the sideways step at each cruise step, so the drift after k steps
// is that amount times 1 + 2 + ... + k. With dt 0.02 and wind 4 the amount is 0.00016, and after
// 20 steps the drift is 210 * 0.00016 = 0.0336.
TEST_F(BulletFlight, WindDriftGrowsWithTheTriangularNumberOfCruiseSteps) {
    const float dt = engine.time().fixedDeltaTime;
    const float muzzleEnd = 6 * 30.0f * dt * 0.6f;  // six muzzle steps of 0.36 bring it past 2 units
    for (float w : {0.0f, 1.0f, -2.5f, 4.0f}) {
        SCOPED_TRACE("wind " + std::to_string(w));
        BulletController* bullet = MakeBullet(glm::vec3(0.0f), MakeFollowCamera());
        StepProbe* probe = Probe(engine, bullet->node());
        bullet->ShotBullet(glm::vec3(0.0f, 0.0f, 30.0f), 0.0f, glm::vec3(w, 0.0f, 0.0f), false,
                           glm::vec3(0.0f));
        Frames(60);
        ASSERT_GT(probe->positions.size(), 20u);
        int checked = 0;
        for (const glm::vec3& p : probe->positions) {
            // Flight along z is steady, so the step count is recovered from z; rounding to the
            // nearest integer absorbs float error. z = 5.76 gives (5.76 - 2.16) / 0.36 = 10.
            int k = static_cast<int>(std::lround((p.z - muzzleEnd) / (30.0f * dt * 0.6f)));
            // The small margin keeps the sample at muzzleEnd itself, whose sum may fall slightly
            // short, out of this branch; it counts as k = 0, with no drift expected.
            if (p.z < muzzleEnd - 1e-4f) {
                EXPECT_FLOAT_EQ(p.x, 0.0f) << "no wind in the muzzle phase";
                continue;
            }
            float expected = w * dt * 0.002f * static_cast<float>(k * (k + 1)) / 2.0f;
            EXPECT_NEAR(p.x, expected, 1e-5f + std::abs(expected) * 1e-3f)
                << "after " << k << " cruise steps";
            ++checked;
        }
        EXPECT_GT(checked, 20);
        engine.DestroyImmediate(bullet->node());
        engine.DestroyImmediate(probe->node());
    }
}

struct StartCase {
    const char* name;
    bool lastBullet;
    int limitTime;
    float muzzleStep;
    float muzzleTimeScale;
};

// Only a last bullet with limitTime 0 gets the slow start: its muzzle step is 30 * 0.02 * 0.05 =
// 0.03 instead of 0.36 and the time scale drops to 0.7. Both conditions are needed, so the other
// two rows break one each.
TEST_F(BulletFlight, LastBulletOfAnUntimedStageCreepsOutOfTheMuzzle) {
    const float dt = engine.time().fixedDeltaTime;
    const StartCase cases[] = {
        {"last bullet, untimed", true, 0, 30.0f * dt * 0.05f, 0.7f},
        {"last bullet, timed", true, 30, 30.0f * dt * 0.6f, 1.0f},
        {"ordinary bullet", false, 0, 30.0f * dt * 0.6f, 1.0f},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        stage->limitTime = c.limitTime;
        BulletController* bullet = MakeBullet(glm::vec3(0.0f), MakeFollowCamera());
        StepProbe* probe = Probe(engine, bullet->node());
        bullet->ShotBullet(glm::vec3(0.0f, 0.0f, 30.0f), 0.0f, glm::vec3(0.0f), c.lastBullet,
                           glm::vec3(0.0f));
        ASSERT_TRUE(platform.RunUntil([&] { return probe->positions.size() > 3; }, 50));
        EXPECT_NEAR(probe->positions[0].z, c.muzzleStep, 1e-5f);
        EXPECT_NEAR(probe->positions[1].z - probe->positions[0].z, c.muzzleStep, 1e-5f);
        EXPECT_FLOAT_EQ(probe->timeScales[0], c.muzzleTimeScale);

        // Past 2 units it cruises at full speed with the scene clock back at 1.
        ASSERT_TRUE(platform.RunUntil([&] { return probe->positions.back().z > 3.0f; }, 2000));
        std::size_t n = probe->positions.size();
        EXPECT_NEAR(probe->positions[n - 1].z - probe->positions[n - 2].z, 30.0f * dt * 0.6f, 1e-4f);
        EXPECT_FLOAT_EQ(probe->timeScales.back(), 1.0f);
        engine.DestroyImmediate(bullet->node());
        engine.DestroyImmediate(probe->node());
    }
}

TEST_F(BulletFlight, ReplayedShotIsScoredAtItsLandingPointWithoutWind) {
    // The rival's board stands 6 units along +x; the landing point comes in the rival's own frame.
    engine::Node* board =
        MakeRoundBoard("NormalCircleTarget_Rival", glm::vec3(6.0f, 0.0f, 10.0f), StandardRings());
    BulletController* bullet = MakeBullet(glm::vec3(6.0f, 0.0f, 0.0f), MakeFollowCamera());
    // A wind of 50 would carry a free bullet about 0.46 units sideways in the 21 cruise steps
    // before the board, so even a little of it would show against the tolerance below.
    bullet->ShotBullet(glm::vec3(0.0f, 0.0f, 30.0f), 0.0f, glm::vec3(50.0f, 0.0f, 0.0f), false,
                       glm::vec3(0.25f, 0.0f, 10.0f));
    ASSERT_TRUE(platform.RunUntil([&] { return !match.arrivals.empty(); }, 600));
    // The bullet starts at x = 6 and the sent point is relative to that: 6 + 0.25 = 6.25. The hit
    // lies 0.25 from the centre, in the 8 ring.
    EXPECT_EQ(match.arrivals[0].addScore, 8);
    EXPECT_NEAR(bullet->hittedPosition.x, 6.25f, 1e-5f);
    platform.RunSeconds(0.2f);  // past the board's hit pulse
    EXPECT_NEAR(bullet->node()->position().x, 6.25f, 1e-3f) << "the wind must not push a replayed shot";
    EXPECT_TRUE(bullet->node()->IsChildOf(board));
}

TEST_F(BulletFlight, ReplayedShotKeepsItsGivenLandingPointAsTheHitPoint) {
    // The duel's shoot-off measures from the point the rival sent: the local ray meets the face 0.4 units
    // further on, and that point must not replace it.
    MakeRoundBoard("NormalCircleTarget_Rival", glm::vec3(6.0f, 0.0f, 10.0f), StandardRings());
    BulletController* bullet = MakeBullet(glm::vec3(6.0f, 0.0f, 0.0f), MakeFollowCamera());
    const glm::vec3 sent(0.25f, 0.1f, 9.6f);
    bullet->ShotBullet(glm::vec3(0.0f, 0.0f, 30.0f), 0.0f, glm::vec3(0.0f), false, sent);
    ASSERT_TRUE(platform.RunUntil([&] { return !match.arrivals.empty(); }, 600));
    EXPECT_EQ(match.arrivals[0].addScore, 8);
    const glm::vec3 expected = sent + glm::vec3(6.0f, 0.0f, 0.0f);
    EXPECT_NEAR(bullet->hittedPosition.x, expected.x, 1e-5f);
    EXPECT_NEAR(bullet->hittedPosition.y, expected.y, 1e-5f);
    EXPECT_NEAR(bullet->hittedPosition.z, expected.z, 1e-5f) << "not the face the local ray struck";
}

TEST_F(BulletFlight, PieceZeroScoresZeroInFreeFlightButIsAMissWhenReplayed) {
    const std::vector<Ring> zeroBoard = {{0, 0.5f}};
    {
        engine::Node* board = MakeRoundBoard("Board", glm::vec3(0.0f, 0.0f, 10.0f), zeroBoard);
        FakeMatch::Arrival arrival = FireAndLand(glm::vec3(0.0f));
        // A piece worth 0 is still a hit here: score 0 and the bullet stays, unlike the -1 of a
        // miss.
        EXPECT_EQ(arrival.addScore, 0);
        EXPECT_TRUE(arrival.bullet);
        engine.DestroyImmediate(board);
    }
    {
        MakeRoundBoard("Board", glm::vec3(6.0f, 0.0f, 20.0f), zeroBoard);
        BulletController* bullet = MakeBullet(glm::vec3(6.0f, 0.0f, 0.0f), MakeFollowCamera());
        bullet->ShotBullet(glm::vec3(0.0f, 0.0f, 30.0f), 0.0f, glm::vec3(0.0f), false,
                           glm::vec3(0.0f, 0.0f, 20.0f));
        std::size_t before = match.arrivals.size();
        ASSERT_TRUE(platform.RunUntil([&] { return match.arrivals.size() > before; }, 900));
        EXPECT_EQ(match.arrivals.back().addScore, -1);
        Frame();
        EXPECT_FALSE(match.arrivals.back().bullet) << "a replayed miss removes the bullet";
    }
}

TEST_F(BulletFlight, WeakBoardIsScoredOnceAndPassedThrough) {
    engine::Node* weak = MakeRoundBoard("WeakBoard", glm::vec3(0.0f, 0.0f, 6.0f), {{3, 0.6f}});
    auto* weakContainer = weak->GetComponent<TargetBoardContatiner>();
    weakContainer->isWeakTarget = true;
    weakContainer->targetDestoryScore = 100;
    engine::Node* behind = MakeRoundBoard("Board", glm::vec3(0.0f, 0.0f, 9.0f), StandardRings());

    FakeMatch::Arrival arrival = FireAndLand(glm::vec3(0.0f));
    // Passing through the weak board sends no arrival of its own; its 3 points travel with the
    // bullet and are reported when it lands.
    ASSERT_EQ(match.arrivals.size(), 1u);
    EXPECT_EQ(arrival.addScore, 13) << "3 from the weak board and 10 from the one behind";
    EXPECT_EQ(weakContainer->targetDestoryScore, 97) << "the weak board took its points exactly once";
    ASSERT_TRUE(arrival.bullet);
    EXPECT_TRUE(arrival.bullet->IsChildOf(behind));
    EXPECT_FALSE(arrival.bullet->IsChildOf(weak));
}

TEST_F(BulletFlight, RebuildTargetLeavesNoHoleAndComesBackWhenTheRangeMoves) {
    // The ordinary board runs first as the control: hole, bullet and board all stay, while with
    // the rebuild target no hole appears and both nodes go inactive.
    for (bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild ? "rebuild target" : "ordinary board");
        engine::Node* board = MakeRoundBoard("Board", glm::vec3(0.0f, 0.0f, 8.0f), StandardRings());
        auto* container = board->GetComponent<TargetBoardContatiner>();
        container->isReBuildTarget = rebuild;
        container->damagedDestroyTime = rebuild ? 0.0f : -1.0f;
        FakeMatch::Arrival arrival = FireAndLand(glm::vec3(0.0f));
        EXPECT_EQ(arrival.addScore, 10);
        ASSERT_TRUE(arrival.bullet);
        EXPECT_EQ(board->FindDeep("default_bullethole") != nullptr, !rebuild);
        Frame();
        EXPECT_EQ(arrival.bullet->activeSelf(), !rebuild) << "a bullet that hit a rebuild target vanishes";
        EXPECT_EQ(board->activeSelf(), !rebuild);
        container->StopMoveTarget(false);
        EXPECT_TRUE(board->activeSelf());
        engine.DestroyImmediate(board);
        engine.DestroyImmediate(arrival.bullet.get());
    }
}

TEST_F(BulletFlight, FollowCameraKeepsTheBulletInViewAllTheWay) {
    MakeRoundBoard("Board", glm::vec3(0.0f, 0.0f, 30.0f), StandardRings());
    FollowCamera* camera = MakeFollowCamera();
    // The camera starts inactive, so the activeSelf check in the loop proves that the shot
    // switched it on.
    camera->node()->SetActive(false);
    BulletController* bullet = MakeBullet(glm::vec3(0.0f), camera);
    bullet->ShotBullet(glm::vec3(0.0f, 0.0f, 30.0f), 0.0f, glm::vec3(0.0f), false, glm::vec3(0.0f));
    EXPECT_EQ(camera->target.get(), bullet->node());
    int samples = 0;
    while (match.arrivals.empty() && samples < 300) {
        Frame();
        ++samples;
        glm::vec3 toBullet = bullet->node()->position() - camera->node()->position();
        if (bullet->node()->position().z <= 0.0f) continue;  // no physics step yet
        EXPECT_TRUE(camera->node()->activeSelf());
        EXPECT_LT(glm::length(toBullet), 8.0f) << "frame " << samples;
        // Close to the bullet the direction swings widely or cannot be normalized, and a shake
        // disturbs the view, so both are left out. A dot product of 0.9 allows about 26 degrees
        // off axis.
        if (glm::length(toBullet) > 0.5f && camera->currentShakeTime <= 0.0f) {
            EXPECT_GT(glm::dot(glm::normalize(toBullet), camera->node()->forward()), 0.9f)
                << "frame " << samples;
        }
    }
    ASSERT_FALSE(match.arrivals.empty());
    EXPECT_GT(bullet->node()->position().z, 29.0f);
    EXPECT_TRUE(camera->isZoomView) << "a board hit zooms onto the bullet";
    EXPECT_EQ(camera->zoomTarget.get(), bullet->node());
}

}  // namespace
}  // namespace rr::test
