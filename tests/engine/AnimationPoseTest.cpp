/*
 * Loads small JSON scenes, drives their Animator or Animation component frame by frame and checks
 * where the keyed tracks have put the nodes. A fixture builds the scene, keeps pointers to the
 * child nodes and hands back the component; the tests then play something, change speed or time
 * and step frames before they read the local transforms. The expected numbers count a frame as
 * 1/60 s, so 15 frames are 0.25 s. One further test feeds malformed tracks to the loader and
 * checks that the load fails and what the log mentions.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/Animation.h"
#include "engine/EngineComponents.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using engine::Animation;
using engine::AnimationState;
using engine::Animator;
using engine::Node;

// The 1e-3 margin absorbs the rounding that builds up when dozens of frame steps are summed.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// The same rotation, whichever Euler angles the node reports back.
void ExpectRotation(const Node* node, const glm::vec3& degrees) {
    glm::quat expected = engine::EulerToQuat(degrees);
    // A quaternion and its negation are the same rotation, so abs accepts a dot product of either
    // sign. The dot is the cosine of half the angle between the two, so a margin of 1e-4 lets
    // through about 1.6 degrees.
    EXPECT_NEAR(std::abs(glm::dot(node->localRotation(), expected)), 1.0f, 1e-4f)
        << "rotation of " << node->name() << " is not " << degrees.x << ", " << degrees.y << ", "
        << degrees.z;
}

class AnimationPoseTest : public EngineTest {
  protected:
    // Registration comes before the scene is loaded because the JSON names its components by type.
    // gtest builds a new fixture for each test, so this runs repeatedly in one process.
    AnimationPoseTest() { engine::RegisterEngineComponents(); }

    // A board that lies flat until opened: the container's machine poses its "Pivot" child; "Close" lays it
    // down again and then hides the flag on top of it.
    Animator* Board(const std::string& extraStates = "") {
        // extraStates is spliced in right behind Close, so it has to begin with a comma. Added
        // states therefore never become the first one, and Ready stays the state the machine
        // begins in.
        std::string scene = R"({"nodes": [{"name": "Board", "components": [{"type": "Animator",
            "states": [
              {"name": "Ready", "loop": true, "tracks": [{"target": "Pivot", "rotation": [{"time": 0, "value": [90, 0, 0]}]}]},
              {"name": "Open", "length": 0.5, "tracks": [
                {"target": "Pivot", "rotation": [{"time": 0, "value": [90, 0, 0]}, {"time": 0.5, "value": [0, 0, 0]}]},
                {"target": "Pivot/Flag", "position": [{"time": 0, "value": [0, 1, 0]}, {"time": 0.5, "value": [0, 2, 0]}],
                 "scale": [{"time": 0.25, "value": [1, 1, 1]}, {"time": 0.5, "value": [3, 3, 3]}], "activeAtEnd": true}]},
              {"name": "Close", "length": 0.5, "tracks": [
                {"target": "Pivot", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [90, 0, 0]}],
                 "ease": "easeInQuad"},
                {"target": "Pivot/Flag", "activeAtEnd": false}]})" +
                            extraStates + R"(],
            "transitions": [{"from": "Close", "to": "Ready"}]}],
            "children": [{"name": "Pivot", "children": [{"name": "Flag", "position": [0, 1, 0]}]}]}]})";
        // A fatal gtest assertion cannot be used in a function that returns a value, so a failed
        // load is passed on as nullptr. pivot and flag are then still null, which is why the tests
        // check the result with ASSERT_NE first.
        if (!engine.LoadSceneFromJson(engine::Json::parse(scene), "BoardScene")) return nullptr;
        Node* board = engine.FindNode("Board");
        pivot = board->Find("Pivot");
        flag = board->Find("Pivot/Flag");
        return board->GetComponent<Animator>();
    }

    // Both point into the scene that Board() loaded and are null before that call.
    Node* pivot = nullptr;
    Node* flag = nullptr;
};

TEST_F(AnimationPoseTest, StateTracksReachTheirEndPoseOverTheStateAndHoldIt) {
    Animator* animator = Board();
    ASSERT_NE(animator, nullptr);
    Frame();
    ExpectRotation(pivot, {90, 0, 0});

    ASSERT_TRUE(animator->Play("Open"));
    ExpectRotation(pivot, {90, 0, 0});  // posed at once, not a frame later
    Frames(15);                         // a quarter second: halfway, linear
    ExpectRotation(pivot, {45, 0, 0});
    ExpectVec(flag->localPosition(), {0, 1.5f, 0}, "flag halfway up");
    ExpectVec(flag->localScale(), {1, 1, 1}, "scale holds its first key until its time");
    // 23 frames are about 0.383 s, past the first scale key at 0.25 s, so the scale should be near
    // 1 + 2 * 0.133 / 0.25 = 2.07.
    Frames(8);
    EXPECT_GT(flag->localScale().x, 1.0f);
    Frames(60);
    ExpectRotation(pivot, {0, 0, 0});
    ExpectVec(flag->localPosition(), {0, 2, 0}, "flag at the top");
    ExpectVec(flag->localScale(), {3, 3, 3}, "flag grown");
    EXPECT_TRUE(animator->IsInState("Open")) << "a one-shot state with no way out holds its end";

    // Closing follows its ease (a quarter of the way at half time) and at the end hides the flag.
    animator->Play("Close");
    // 15 of Close's 30 frames: easeInQuad turns 0.5 into 0.25, and 0.25 * 90 gives 22.5 degrees.
    // The flag is still active because activeAtEnd takes effect only at the end.
    Frames(15);
    ExpectRotation(pivot, {22.5f, 0, 0});
    EXPECT_TRUE(flag->activeSelf());
    // Frame 31 is one past the 0.5 s length, so the transition without a trigger has been taken
    // whichever way the summed steps round.
    Frames(16);
    EXPECT_TRUE(animator->IsInState("Ready")) << "the end of Close leads back to Ready";
    ExpectRotation(pivot, {90, 0, 0});
    EXPECT_FALSE(flag->activeSelf());

    // The second argument is the normalized time to start from. At 1.0 the end of Open applies
    // inside Play, so its activeAtEnd brings the flag back without a frame being stepped.
    animator->Play("Open", 1.0f);
    EXPECT_TRUE(flag->activeSelf()) << "opening at its end shows the flag again";
}

TEST_F(AnimationPoseTest, SpeedZeroFreezesTheStatePoseMidwayAndOneResumesIt) {
    Animator* animator = Board();
    ASSERT_NE(animator, nullptr);
    animator->Play("Open");
    // 6 frames are 0.1 s, a fifth of Open, which leaves the pivot at 90 * 0.8 = 72 degrees.
    Frames(6);
    animator->speed = 0.0f;
    glm::quat frozen = pivot->localRotation();
    Frames(90);
    EXPECT_FLOAT_EQ(glm::dot(pivot->localRotation(), frozen), 1.0f);
    ExpectRotation(pivot, {72, 0, 0});
    // Switching state while frozen poses the new state's start, and it stays there.
    animator->Play("Close");
    Frames(30);
    ExpectRotation(pivot, {0, 0, 0});
    animator->speed = 1.0f;
    // These 30 frames end right at Close's length. The check holds on either side of the
    // transition, since Close's last key and Ready's only key are both 90 degrees.
    Frames(30);
    ExpectRotation(pivot, {90, 0, 0});
}

TEST_F(AnimationPoseTest, LoopingStatePosesFromItsTimeWithinTheLap) {
    Animator* animator = Board(R"(, {"name": "Sway", "length": 1, "loop": true, "tracks": [{"position":
        [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]}]}]})");
    ASSERT_NE(animator, nullptr);
    animator->Play("Sway");
    Frames(90);  // one lap and a half
    // normalizedTime keeps counting laps and is not wrapped, while the pose uses the fraction: 1.5
    // laps give 0.5, so x is 0.5 * 4 = 2.
    EXPECT_NEAR(animator->normalizedTime(), 1.5f, 1e-3f);
    ExpectVec(animator->node()->localPosition(), {2, 0, 0}, "a track without target moves its own node");
}

TEST_F(AnimationPoseTest, TrackOnAMissingChildIsReportedOnceAndTheOthersStillPose) {
    Animator* animator = Board(R"(, {"name": "Lift", "length": 0.5, "tracks": [
        {"target": "Pivot/Flagg", "position": [{"time": 0, "value": [0, 5, 0]}]},
        {"target": "Pivot", "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 1, 0]}]}]})");
    ASSERT_NE(animator, nullptr);
    // The capture has to exist before Play, which poses at once and may already report the missing
    // child.
    engine::LogCapture log;
    animator->Play("Lift");
    Frames(30);
    ExpectVec(pivot->localPosition(), {0, 1, 0}, "the pivot still rises");
    ExpectVec(flag->localPosition(), {0, 1, 0}, "the flag is untouched");
    // Lift poses over 30 frames, so a count of 1 shows that the report is not repeated with every
    // pose.
    EXPECT_EQ(log.Count("Pivot/Flagg"), 1);
}

// A rifle model whose raise clip tilts it up and lifts it.
class ClipPoseTest : public EngineTest {
  protected:
    ClipPoseTest() { engine::RegisterEngineComponents(); }

    // wrap is pasted between JSON quotes, so it must be a bare word such as clamp or once.
    Animation* Rifle(const char* wrap) {
        std::string scene = std::string(R"({"nodes": [{"name": "Rifle", "components": [{"type": "Animation",
            "clips": [{"name": "Reload", "length": 1.0, "wrap": ")") +
                            wrap + R"(", "tracks": [{"target": "Model",
                "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0.2, 0]}],
                "rotation": [{"time": 0, "value": [20, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}]}]}],
            "children": [{"name": "Model"}]}]})";
        if (!engine.LoadSceneFromJson(engine::Json::parse(scene), "RifleScene")) return nullptr;
        Node* rifle = engine.FindNode("Rifle");
        model = rifle->Find("Model");
        return rifle->GetComponent<Animation>();
    }

    Node* model = nullptr;
};

TEST_F(ClipPoseTest, PlayingAClipPosesItsTrackAndNegativeSpeedRewindsThePose) {
    Animation* animation = Rifle("clamp");
    ASSERT_NE(animation, nullptr);
    // The clip's first rotation key is 20 degrees, so a clip that posed without being played would
    // show up as a tilted model.
    Frames(10);
    ExpectVec(model->localPosition(), {0, 0, 0}, "a clip that is not playing poses nothing");
    ExpectRotation(model, {0, 0, 0});

    animation->Play("Reload");
    Frames(30);
    ExpectVec(model->localPosition(), {0, 0.1f, 0}, "halfway up");
    ExpectRotation(model, {10, 0, 0});
    // 90 frames in total run half a second past the 1 s clip.
    Frames(60);
    ExpectVec(model->localPosition(), {0, 0.2f, 0}, "raised, and held while the clip clamps");
    ExpectRotation(model, {0, 0, 0});

    AnimationState* reload = animation->clip("Reload");
    reload->speed = -1.0f;
    // The expected 0.15 also shows that time was held at 1.0 while clamped: 1.0 - 0.25 = 0.75. Had
    // it run on to 1.5, the model would still be at the top here.
    Frames(15);
    ExpectVec(model->localPosition(), {0, 0.15f, 0}, "coming down");
    ExpectRotation(model, {5, 0, 0});
    Frames(60);
    ExpectVec(model->localPosition(), {0, 0, 0}, "back at the start");
    ExpectRotation(model, {20, 0, 0});

    reload->speed = 0.0f;
    // The clamped clip is still playing, so a time written from outside is posed on the next frame
    // even though speed 0 never advances it: 0.75 * 0.2 = 0.15.
    reload->time = 0.75f;
    Frames(20);
    ExpectVec(model->localPosition(), {0, 0.15f, 0}, "speed 0 holds the pose at the clip's time");
}

TEST_F(ClipPoseTest, OnceClipStoppingAtEitherEndLeavesThatEndsPose) {
    Animation* animation = Rifle("once");
    ASSERT_NE(animation, nullptr);
    animation->Play("Reload");
    // 70 frames overrun the 60-frame clip. On stopping, time goes back to 0 but the model is not
    // posed from that 0, otherwise it would drop to y = 0.
    Frames(70);
    EXPECT_FALSE(animation->IsPlaying("Reload"));
    EXPECT_FLOAT_EQ(animation->clip("Reload")->time, 0.0f) << "the timeline still rewinds";
    ExpectVec(model->localPosition(), {0, 0.2f, 0}, "the pose stays at the end reached");

    AnimationState* reload = animation->clip("Reload");
    reload->time = 0.5f;
    reload->speed = -1.0f;
    animation->Play("Reload");
    // From 0.5 s backward the start is reached after 30 frames; the other 10 let the clip stop.
    Frames(40);
    EXPECT_FALSE(animation->IsPlaying("Reload"));
    ExpectVec(model->localPosition(), {0, 0, 0}, "played backward it stops at the start pose");
    ExpectRotation(model, {20, 0, 0});
}

TEST_F(AnimationPoseTest, BadTrackIsReportedWithItsFileAndKey) {
    struct Case {
        const char* track;
        const char* mentions;
    };
    // mentions is text that the log must contain for that track. The cases cover a value with two
    // numbers, a negative, textual or absent time, keys out of order (the index [1] is the later
    // key), a misspelled member, an unknown ease and a track without keys.
    const Case cases[] = {
        {R"({"target": "Pivot", "rotation": [{"time": 0, "value": [90, 0]}]})", "value"},
        {R"({"target": "Pivot", "rotation": [{"time": -1, "value": [90, 0, 0]}]})", "time"},
        {R"({"target": "Pivot", "rotation": [{"time": "0.1", "value": [90, 0, 0]}]})", "time"},
        {R"({"target": "Pivot", "position": [{"value": [0, 1, 0]}]})", "time"},
        {R"({"target": "Pivot", "scale": [{"time": 0.3, "value": [1, 1, 1]}, {"time": 0.1, "value": [2, 2, 2]}]})",
         "scale: [1]"},
        {R"({"target": "Pivot", "rotaton": [{"time": 0, "value": [90, 0, 0]}]})", "rotaton"},
        {R"({"target": "Pivot", "rotation": [{"time": 0, "value": [90, 0, 0]}], "ease": "easeInWobble"})",
         "easeInWobble"},
        {R"({"target": "Pivot"})", "track needs keys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        // A new capture for each case keeps a message from an earlier track from satisfying this
        // one's checks.
        engine::LogCapture log;
        std::string scene = std::string(R"({"nodes": [{"name": "Board", "components": [{"type": "Animator",
            "states": [{"name": "Ready"}, {"name": "Open", "length": 0.5, "tracks": [)") +
                            c.track + R"(]}]}], "children": [{"name": "Pivot"}]}]})";
        EXPECT_FALSE(engine.LoadSceneFromJson(engine::Json::parse(scene), "BadBoardScene"));
        EXPECT_TRUE(log.Contains("BadBoardScene")) << "the file is named";
        EXPECT_TRUE(log.Contains("tracks")) << "the member is named";
        EXPECT_TRUE(log.Contains(c.mentions));
    }
    // The same track is read from a clip of an Animation too.
    engine::LogCapture log;
    auto clipScene = engine::Json::parse(R"({"nodes": [{"name": "Rifle", "components": [{"type": "Animation",
        "clips": [{"name": "Reload", "tracks": [{"position": [{"time": 0, "value": [0, "up", 0]}]}]}]}]}]})");
    EXPECT_FALSE(engine.LoadSceneFromJson(clipScene, "BadRifleScene"));
    EXPECT_TRUE(log.Contains("BadRifleScene"));
    // The message spells out the path down to the faulty member, with zero-based indexes: first
    // clip, first track, first position key.
    EXPECT_TRUE(log.Contains("'clips': [0]: tracks: [0]: position: [0]: value"));
}

}  // namespace
}  // namespace rr::test
