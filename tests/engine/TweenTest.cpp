/*
 * Plays tweens on engine nodes and checks the values they have written after a known number of
 * frames. A test builds a tween, advances the engine with Frames at 60 frames a second, then
 * compares the node's position, scale, rotation or colour with the value worked out from the
 * elapsed share of the duration. Completions are counted on two paths: the onFinished callback
 * adds to the fixture's counter, and the named call sent to a receiver node adds to a
 * FinishListener. Component types are registered in the fixture's constructor, before a test adds
 * one or loads one from JSON.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/EngineComponents.h"
#include "engine/Rendering.h"
#include "engine/Tween.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using engine::Node;
using engine::TweenPosition;
using engine::TweenStyle;

// Counts the named calls a finished tween sends it.
class FinishListener : public engine::Component {
  public:
    int finished = 0;
    // Ties the string a test puts in callWhenFinished to the member function.
    static void Reflect(engine::TypeBuilder<FinishListener>& t) {
        t.Call("OnTweenDone", &FinishListener::OnTweenDone);
    }
    void OnTweenDone() { ++finished; }
};

class TweenTest : public EngineTest {
  protected:
    // The scene test names "FinishListener" and "TweenPosition" as type strings, so both must be
    // known before it parses its JSON.
    TweenTest() {
        engine::RegisterEngineComponents();
        engine::RegisterComponent<FinishListener>("FinishListener");
    }

    // One second from x = 0 to x = 6, linear, counting completions.
    TweenPosition* Mover(TweenStyle style = TweenStyle::Once) {
        // Each call replaces the fixture's node, so a test with two movers must save the pointer
        // after each call; x() reads the latest one.
        node = engine.CreateNode("Mover");
        auto* tween = node->AddComponent<TweenPosition>();
        tween->from = {0, 0, 0};
        tween->to = {6, 0, 0};
        tween->duration = 1.0f;
        tween->style = style;
        // Movers of one test share this counter.
        tween->onFinished = [this] { ++finished; };
        return tween;
    }

    float x() const { return node->localPosition().x; }

    Node* node = nullptr;
    int finished = 0;
};

TEST_F(TweenTest, PlaysFromFromToToOverItsDurationThenStopsAndReportsOnce) {
    auto* tween = Mover();
    Node* listener = engine.CreateNode("Listener");
    auto* counter = listener->AddComponent<FinishListener>();
    tween->eventReceiver = listener;
    tween->callWhenFinished = "OnTweenDone";

    // 30 frames are 0.5 s, half the duration, so x is 6 * 0.5 = 3.
    Frames(30);
    EXPECT_NEAR(x(), 3.0f, 1e-3f);
    EXPECT_NEAR(tween->tweenFactor(), 0.5f, 1e-4f);
    EXPECT_EQ(finished, 0);
    // 61 frames in total, one more than the duration needs, so rounding in the summed frame times
    // cannot leave the tween short of its end.
    Frames(31);
    EXPECT_FLOAT_EQ(x(), 6.0f);
    EXPECT_FALSE(tween->enabled());
    // Further frames show that a stopped tween does not report a second time.
    Frames(30);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(counter->finished, 1);
}

TEST_F(TweenTest, PlayReverseRunsBackToFromAndReportsAgain) {
    auto* tween = Mover();
    Frames(65);
    ASSERT_FLOAT_EQ(x(), 6.0f);
    tween->PlayReverse();
    EXPECT_TRUE(tween->enabled());
    // 0.25 s back from 6 covers 1.5, which leaves 4.5.
    Frames(15);
    EXPECT_NEAR(x(), 4.5f, 1e-3f);
    Frames(50);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    EXPECT_FALSE(tween->enabled());
    // One report for the forward run and one for the reverse run.
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, ResetToBeginningWithDelayWaitsAgainBeforeMoving) {
    auto* tween = Mover();
    tween->delay = 0.5f;
    // The delay lasts 30 frames, so this stops one frame before its end.
    Frames(29);
    EXPECT_FLOAT_EQ(x(), 0.0f) << "still in its delay";
    Frames(31);  // 0.5 s delay + 0.5 s of motion
    // One frame moves x by 0.1, so a delay that is a frame off still fails this tolerance.
    EXPECT_NEAR(x(), 3.0f, 0.02f);
    Frames(40);
    ASSERT_EQ(finished, 1);

    tween->ResetToBeginning();
    EXPECT_FLOAT_EQ(x(), 0.0f) << "sampled at the start at once";
    tween->PlayForward();
    Frames(29);
    EXPECT_FLOAT_EQ(x(), 0.0f) << "the delay applies again";
    // 99 frames since the reset, against the 90 that delay and motion need together.
    Frames(70);
    EXPECT_FLOAT_EQ(x(), 6.0f);
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
    auto* game = Mover();
    // The second mover keeps its default here, and the result below shows that it runs on real
    // time.
    game->ignoreTimeScale = false;
    Node* gameNode = node;
    auto* real = Mover();
    Node* realNode = node;
    Frames(15);
    engine.time().timeScale = 0.0f;
    float frozenAt = gameNode->localPosition().x;
    Frames(30);
    EXPECT_FLOAT_EQ(gameNode->localPosition().x, frozenAt);
    EXPECT_TRUE(game->enabled()) << "frozen, not finished";
    // 15 frames before the freeze and 30 during it make 0.75 s, so x is 4.5.
    EXPECT_NEAR(realNode->localPosition().x, 4.5f, 1e-3f);
    engine.time().timeScale = 1.0f;
    // The frozen tween has played 15 frames, and 46 more bring it to 61, just past its end.
    Frames(46);
    EXPECT_FLOAT_EQ(gameNode->localPosition().x, 6.0f);
    EXPECT_FALSE(real->enabled());
}

TEST_F(TweenTest, LoopStartsOverAndPingPongRunsBackWithoutEverFinishing) {
    auto* loop = Mover(TweenStyle::Loop);
    Node* loopNode = node;
    auto* pingPong = Mover(TweenStyle::PingPong);
    Node* pingNode = node;
    Frames(75);  // 1.25 s
    // At 1.25 s the loop is 0.25 s into its second pass (1.5), while the ping-pong is 0.25 s into
    // its way back (6 - 1.5 = 4.5).
    EXPECT_NEAR(loopNode->localPosition().x, 1.5f, 1e-2f);
    EXPECT_NEAR(pingNode->localPosition().x, 4.5f, 1e-2f);
    EXPECT_FALSE(pingPong->playingForward());
    Frames(60);  // 2.25 s
    // The ping-pong was back at 0 after 2 s and has moved forward again for 0.25 s.
    EXPECT_NEAR(pingNode->localPosition().x, 1.5f, 1e-2f);
    EXPECT_TRUE(pingPong->playingForward());
    EXPECT_TRUE(loop->enabled());
    EXPECT_TRUE(pingPong->enabled());
    EXPECT_EQ(finished, 0);
}

TEST_F(TweenTest, EaseShapesTheMotionAndBackOvershootsTheTarget) {
    auto* tween = Mover();
    tween->easeType = engine::EaseType::easeInQuad;
    Frames(30);
    // The quadratic ease turns 0.5 into 0.25, and 6 * 0.25 = 1.5.
    EXPECT_NEAR(x(), 1.5f, 1e-2f);
    tween->easeType = engine::EaseType::easeOutBack;
    // Sample writes the position at once, without a frame. This ease passes its target before
    // settling on it, so x is already above 6 here.
    tween->Sample(0.6f);
    EXPECT_GT(x(), 6.0f);
}

TEST_F(TweenTest, DisabledTweenWaitsForPlayForward) {
    auto* tween = Mover();
    tween->SetEnabled(false);
    Frames(30);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    tween->PlayForward();
    Frames(30);
    EXPECT_NEAR(x(), 3.0f, 1e-3f);
}

TEST_F(TweenTest, AlphaAndColourDriveEveryColourTargetOfTheNode) {
    Node* board = engine.CreateNode("Board");
    auto* front = board->AddComponent<engine::MeshRenderer>();
    auto* back = board->AddComponent<engine::MeshRenderer>();
    // Only the front renderer is red, so a tween that overwrote the whole colour would show.
    front->SetColor({1, 0, 0, 1});
    auto* alpha = board->AddComponent<engine::TweenAlpha>();
    alpha->from = 1.0f;
    alpha->to = 0.0f;
    alpha->duration = 1.0f;
    Frames(30);
    EXPECT_NEAR(front->GetColor().a, 0.5f, 1e-3f);
    EXPECT_NEAR(back->GetColor().a, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(front->GetColor().r, 1.0f) << "alpha leaves the colour alone";
    EXPECT_FLOAT_EQ(front->material().GetColor("_Color").a, front->GetColor().a);

    // Stops the alpha tween halfway, so that it does not write to the same colours as the next
    // tween.
    alpha->SetEnabled(false);
    auto* colour = board->AddComponent<engine::TweenColor>();
    colour->from = {0, 0, 0, 1};
    colour->to = {0, 1, 0, 1};
    colour->duration = 0.5f;
    Frames(40);
    EXPECT_FLOAT_EQ(back->GetColor().g, 1.0f);
    // Unlike the alpha tween, the colour tween replaces the red set above.
    EXPECT_FLOAT_EQ(front->GetColor().r, 0.0f);
}

TEST_F(TweenTest, ScaleAndRotationTweensSetTheLocalPose) {
    Node* target = engine.CreateNode("Star");
    auto* scale = target->AddComponent<engine::TweenScale>();
    scale->from = {1, 1, 1};
    scale->to = {0.8f, 0.8f, 0.8f};
    scale->duration = 0.5f;
    auto* rotation = target->AddComponent<engine::TweenRotation>();
    rotation->from = {0, 0, 0};
    rotation->to = {0, 0, 360};
    rotation->duration = 1.0f;
    Frames(30);
    EXPECT_NEAR(target->localScale().x, 0.8f, 1e-5f);
    // 0 and 360 degrees are the same orientation, so 180 halfway shows that the angles themselves
    // are interpolated.
    EXPECT_NEAR(target->localEulerAngles().z, 180.0f, 0.5f);
}

TEST_F(TweenTest, BeginTweensFromTheCurrentValueAndZeroDurationJumps) {
    Node* target = engine.CreateNode("Popup");
    target->SetLocalPosition({2, 0, 0});
    auto* tween = TweenPosition::Begin(target, 1.0f, {4, 0, 0});
    Frames(30);
    EXPECT_NEAR(target->localPosition().x, 3.0f, 1e-3f);
    // With no duration the value is written inside the call; no frame runs before the check.
    TweenPosition::Begin(target, 0.0f, {-1, 0, 0});
    EXPECT_FLOAT_EQ(target->localPosition().x, -1.0f);
    // The second Begin reuses the component, so the earlier tween pointer still refers to it.
    EXPECT_EQ(target->GetComponents<TweenPosition>().size(), 1u);
    EXPECT_FALSE(tween->enabled());
}

TEST_F(TweenTest, FileTweenPlaysOnStartAndItsInstanceCopiesTheListenerReference) {
    auto scene = engine::Json::parse(R"({"nodes": [{"name": "Root", "children": [
        {"name": "Listener", "components": [{"type": "FinishListener"}]},
        {"name": "Label", "components": [{"type": "TweenPosition", "from": [0, 0, 0], "to": [0, 2, 0],
            "duration": 0.5, "eventReceiver": "@Root/Listener", "callWhenFinished": "OnTweenDone"}]}]}]})");
    ASSERT_TRUE(engine.LoadSceneFromJson(scene, "TweenScene"));
    Node* root = engine.FindNode("Root");
    ASSERT_NE(root, nullptr);
    // Copied before any frame runs, so both labels play their tween from the start.
    Node* copy = engine.Instantiate(*root);
    Frames(40);
    EXPECT_FLOAT_EQ(root->Find("Label")->localPosition().y, 2.0f);
    // Had the copy kept the original's receiver, this count would be 2 and the copy's 0.
    EXPECT_EQ(root->Find("Listener")->GetComponent<FinishListener>()->finished, 1);
    EXPECT_EQ(copy->Find("Listener")->GetComponent<FinishListener>()->finished, 1)
        << "the copy calls its own";
}

}  // namespace
}  // namespace rr::test
