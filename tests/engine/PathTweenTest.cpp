/*
 * Runs path tweens on engine nodes frame by frame and checks where the node is, which way it faces
 * and how often the completion callback has run. At the shared path's speed one frame is worth
 * 2/60 of a unit, so frame counts turn into distances. A typical test starts a tween on the
 * fixture's node, runs some frames and compares the position, while the callback adds to a counter
 * in the fixture. The tween is a component of its node, so a second start on the same node takes
 * over from the first run.
 */
#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/PathTween.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using engine::LoopType;
using engine::Node;
using engine::PathTween;
using engine::PathTweenParams;

// Frames run at 60 a second; times below are in frames to keep the arithmetic exact.
class PathTweenTest : public EngineTest {
  protected:
    PathTweenTest() {
        engine::RegisterEngineComponents();
        pivot = engine.CreateNode("Pivot");
    }

    // An L-shaped path 7 units long: 3 along +x, then 4 along +z. At speed 2 it takes 3.5 s (210 frames).
    PathTweenParams LPath(LoopType loop = LoopType::none) {
        PathTweenParams params;
        params.points = {{0, 0, 0}, {3, 0, 0}, {3, 0, 4}};
        params.speed = 2.0f;
        params.loopType = loop;
        params.onComplete = [this] { ++completed; };
        return params;
    }

    // The default tolerance is far below the 0.033 units of one frame at speed 2, so being a
    // single frame early or late fails.
    void ExpectAt(glm::vec3 expected, const char* when, float tolerance = 2e-3f) {
        EXPECT_NEAR(glm::distance(pivot->position(), expected), 0.0f, tolerance)
            << when << ": at " << pivot->position().x << "," << pivot->position().y << ","
            << pivot->position().z;
    }

    Node* pivot = nullptr;
    int completed = 0;
};

TEST_F(PathTweenTest, TakesPathLengthOverSpeedAndCallsBackOnce) {
    PathTween* tween = PathTween::Start(pivot, LPath());
    ASSERT_NE(tween, nullptr);
    EXPECT_FLOAT_EQ(tween->pathLength(), 7.0f);
    EXPECT_FLOAT_EQ(tween->duration(), 3.5f);
    Frames(45);  // 0.75 s: 1.5 units
    ExpectAt({1.5f, 0, 0}, "on the first leg");
    Frames(60);  // 1.75 s: 3.5 units
    ExpectAt({3, 0, 0.5f}, "round the corner");
    Frames(103);  // 208 frames
    EXPECT_TRUE(tween->isPlaying());
    EXPECT_EQ(completed, 0);
    // One frame past the 210 leaves room for rounding in the summed frame times.
    Frames(3);  // 211 frames
    ExpectAt({3, 0, 4}, "at the end", 1e-5f);
    EXPECT_FALSE(tween->isPlaying());
    Frames(120);
    EXPECT_EQ(completed, 1);
}

TEST_F(PathTweenTest, LoopStartsOverAndPingPongComesBackWithoutCompleting) {
    // A second node is needed, as a second start on pivot would replace the loop.
    Node* other = engine.CreateNode("Other");
    PathTween::Start(pivot, LPath(LoopType::loop));
    PathTween* back = PathTween::Start(other, LPath(LoopType::pingPong));
    Frames(210 + 45);  // a lap and 0.75 s
    ExpectAt({1.5f, 0, 0}, "second lap");
    // After 210 frames out, 45 frames back cover 1.5 of the 7 units, which leaves 5.5: 3 along x
    // and 2.5 along z.
    EXPECT_NEAR(glm::distance(other->position(), glm::vec3(3, 0, 2.5f)), 0.0f, 2e-3f) << "on the way back";
    Frames(210 * 4);
    EXPECT_TRUE(back->isPlaying());
    EXPECT_EQ(completed, 0);
}

TEST_F(PathTweenTest, PauseFreezesThePositionAndResumeGoesOnFromThere) {
    PathTween* tween = PathTween::Start(pivot, LPath());
    Frames(45);
    tween->Pause();
    EXPECT_TRUE(tween->isPaused());
    // Longer than the whole path takes, so a tween whose time still ran on would have completed.
    Frames(300);
    ExpectAt({1.5f, 0, 0}, "paused");
    EXPECT_EQ(completed, 0);
    tween->Resume();
    Frames(60);
    ExpectAt({3, 0, 0.5f}, "resumed");
    Frames(110);
    EXPECT_EQ(completed, 1);
}

TEST_F(PathTweenTest, TimeScaleZeroFreezesThePath) {
    PathTween::Start(pivot, LPath());
    Frames(45);
    engine.time().timeScale = 0.0f;
    Frames(100);
    ExpectAt({1.5f, 0, 0}, "frozen");
    engine.time().timeScale = 1.0f;
    Frames(60);
    ExpectAt({3, 0, 0.5f}, "thawed");
}

TEST_F(PathTweenTest, DelayHoldsTheNodeBeforeTheMotionStarts) {
    pivot->SetPosition({9, 9, 9});
    PathTweenParams params = LPath();
    params.delay = 1.0f;
    PathTween* tween = PathTween::Start(pivot, std::move(params));
    Frames(59);
    // The node keeps its own place during the delay and is not moved to the first point of the
    // path.
    ExpectAt({9, 9, 9}, "waiting");
    EXPECT_TRUE(tween->isPlaying());
    Frames(1 + 45);
    ExpectAt({1.5f, 0, 0}, "after the delay");
    Frames(166);  // 271 frames: delay + duration + a frame
    EXPECT_EQ(completed, 1);
}

TEST_F(PathTweenTest, OrientationFacesTheDirectionOfTravelBothWays) {
    PathTweenParams params = LPath(LoopType::pingPong);
    params.orientToPath = true;
    PathTween::Start(pivot, std::move(params));
    auto expectFacing = [&](glm::vec3 direction, const char* when) {
        EXPECT_NEAR(glm::distance(pivot->forward(), direction), 0.0f, 1e-4f)
            << when << ": facing " << pivot->forward().x << "," << pivot->forward().y << ","
            << pivot->forward().z;
        EXPECT_NEAR(pivot->up().y, 1.0f, 1e-4f) << when << ": stays upright";
    };
    Frames(30);
    expectFacing({1, 0, 0}, "first leg");
    Frames(120);
    expectFacing({0, 0, 1}, "second leg");
    // 60 frames back from the end is 5 units along, the same spot as at frame 150, so only the
    // direction of travel can turn the node.
    Frames(120);  // 270: back along the second leg
    expectFacing({0, 0, -1}, "coming back");
}

TEST_F(PathTweenTest, LocalPathMovesWithTheParent) {
    Node* board = engine.CreateNode("Board");
    board->SetPosition({10, 0, 20});
    pivot->SetParent(board);
    PathTweenParams params = LPath();
    params.isLocal = true;
    PathTween::Start(pivot, std::move(params));
    Frames(45);
    EXPECT_NEAR(glm::distance(pivot->localPosition(), glm::vec3(1.5f, 0, 0)), 0.0f, 2e-3f);
    ExpectAt({11.5f, 0, 20}, "local to the board");
}

TEST_F(PathTweenTest, EaseAppliesToTheTravelledFractionOfTheWholePath) {
    PathTweenParams params = LPath();
    params.easeType = engine::EaseType::easeInQuad;
    PathTween::Start(pivot, std::move(params));
    Frames(105);  // half the time: a quarter of 7 units
    // easeInQuad squares the time fraction: 0.5 gives 0.25, and 0.25 * 7 is 1.75. Without easing
    // the node would be 3.5 units along, past the corner.
    ExpectAt({1.75f, 0, 0}, "eased");
}

TEST_F(PathTweenTest, StartingAgainReplacesTheRunAndRemoveTakesItOff) {
    PathTween* first = PathTween::Start(pivot, LPath());
    Frames(30);
    PathTweenParams other;
    other.points = {{0, 5, 0}, {0, 6, 0}};
    other.speed = 1.0f;
    PathTween* second = PathTween::Start(pivot, std::move(other));
    // The component is reused, so the pointer from the first start stays valid but now describes
    // the new run.
    EXPECT_EQ(first, second);
    EXPECT_EQ(pivot->GetComponents<PathTween>().size(), 1u);
    Frames(30);
    ExpectAt({0, 5.5f, 0}, "on the new path");
    Frames(60);
    EXPECT_EQ(completed, 0) << "the replaced run never completes";

    PathTween* third = PathTween::Start(pivot, LPath());
    third->Remove();
    EXPECT_FALSE(third->isPlaying());
    // Removal shows at once in isPlaying and Of, while the node's own list is checked only after a
    // frame has run.
    EXPECT_EQ(PathTween::Of(pivot), nullptr);
    Frame();
    EXPECT_TRUE(pivot->GetComponents<PathTween>().empty());
    ExpectAt({0, 6, 0}, "removed before it moved");
}

}  // namespace
}  // namespace rr::test
