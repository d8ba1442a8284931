/*
 * Checks the timing and state logic of the Animation and Animator components, without looking at
 * poses. The Animation tests load a rifle scene through a fixture helper and watch a clip's time,
 * speed and playing flag; the Animator tests share a state machine that the fixture's constructor
 * loads. Between changes they step frames of 1/60 s, so 30 frames are half a second. Rejected
 * names and malformed clip entries are checked through captured log messages.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Animation.h"
#include "engine/EngineComponents.h"
#include "engine/Log.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using engine::Animation;
using engine::AnimationState;
using engine::Animator;
using engine::Node;

class AnimationTest : public EngineTest {
  protected:
    // The component types must be registered before Rifle() loads a scene that names one of them.
    AnimationTest() { engine::RegisterEngineComponents(); }

    // A rifle model with its 1.2 s raise clip, as the scene file declares it.
    Animation* Rifle(const char* clips = R"([{"name": "Reload", "length": 1.2}])") {
        // clips is inserted as a complete JSON array, so a test can pass its own clips or a
        // deliberately malformed entry.
        auto scene = engine::Json::parse(std::string(R"({"nodes": [{"name": "Rifle", "components": [
            {"type": "Animation", "clips": )") +
                                         clips + "}]}]}");
        // nullptr stands for a load that failed, which some tests expect, as well as for a missing
        // node or component.
        if (!engine.LoadSceneFromJson(scene, "RifleScene")) return nullptr;
        Node* rifle = engine.FindNode("Rifle");
        return rifle != nullptr ? rifle->GetComponent<Animation>() : nullptr;
    }
};

TEST_F(AnimationTest, ClipPlaysForwardAtItsSpeedAndStopsAtItsEnd) {
    Animation* animation = Rifle();
    ASSERT_NE(animation, nullptr);
    AnimationState* reload = animation->clip("Reload");
    ASSERT_NE(reload, nullptr);
    EXPECT_FLOAT_EQ(reload->length, 1.2f);
    EXPECT_FALSE(animation->IsPlaying("Reload")) << "nothing plays by itself";

    reload->speed = 2.0f;  // a faster raise: 0.6 s
    ASSERT_TRUE(animation->Play("Reload"));
    // 18 frames are 0.3 s, which speed 2 turns into 0.6 s of clip time, half of 1.2. With the next
    // 20 frames the total is 38, just over the 36 the clip needs.
    Frames(18);
    EXPECT_NEAR(reload->normalizedTime(), 0.5f, 1e-3f);
    EXPECT_TRUE(animation->IsPlaying("Reload"));
    Frames(20);
    // The clip declares no wrap, so this also fixes the default: play through once and stop.
    EXPECT_FALSE(animation->IsPlaying("Reload"));
}

TEST_F(AnimationTest, NegativeSpeedRewindsToTheStartAndStopsThere) {
    Animation* animation = Rifle();
    ASSERT_NE(animation, nullptr);
    AnimationState* reload = animation->clip("Reload");
    // Play continues from the time already set, so a rewind has to be placed at the end first.
    // From there 36 frames take off 0.6 s, and the start is reached after 72.
    reload->time = reload->length;  // raised
    reload->speed = -1.0f;
    animation->Play("Reload");
    Frames(36);
    EXPECT_NEAR(reload->time, 0.6f, 1e-3f);
    Frames(40);
    EXPECT_FLOAT_EQ(reload->time, 0.0f);
    EXPECT_FALSE(animation->IsPlaying("Reload"));

    // Put at time 0 playing backward: it stays lowered.
    reload->time = 0.0f;
    animation->Play("Reload");
    // Time 0 is already the end for a clip running backward, so it stops there and time does not
    // go below 0.
    Frames(10);
    EXPECT_FLOAT_EQ(reload->time, 0.0f);
    EXPECT_FALSE(animation->IsPlaying("Reload"));
}

TEST_F(AnimationTest, LoopWrapsAndClampHoldsTheEndWhilePlaying) {
    Animation* animation = Rifle(R"([{"name": "Idle", "length": 1.0, "wrap": "loop"},
                                     {"name": "Aim", "length": 0.5, "wrap": "clamp", "speed": 1}])");
    ASSERT_NE(animation, nullptr);
    animation->Play("Idle");
    Frames(90);
    // A looping clip's time is wrapped into its length: 1.5 s becomes 0.5 s. The Animator's
    // normalizedTime, by contrast, goes on counting laps.
    EXPECT_NEAR(animation->clip("Idle")->time, 0.5f, 1e-3f);
    EXPECT_TRUE(animation->IsPlaying("Idle"));

    animation->Play("Aim");
    EXPECT_FALSE(animation->IsPlaying("Idle")) << "playing one clip stops the others";
    Frames(60);
    EXPECT_FLOAT_EQ(animation->clip("Aim")->normalizedTime(), 1.0f);
    // A clamped clip stays at its end and still counts as playing, so it takes Stop() to end it;
    // that also rewinds time to 0.
    EXPECT_TRUE(animation->IsPlaying("Aim"));
    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(animation->clip("Aim")->time, 0.0f);
}

TEST_F(AnimationTest, UnknownClipIsReportedAndBadClipEntryNamesTheMember) {
    Animation* animation = Rifle();
    ASSERT_NE(animation, nullptr);
    engine::LogCapture log;
    EXPECT_FALSE(animation->Play("Fire"));
    EXPECT_TRUE(log.Contains("Fire"));
    EXPECT_EQ(animation->clip("Fire"), nullptr);

    // An unknown member makes the whole scene load fail, so the helper returns nullptr. Rifle()
    // loads another scene here, and the earlier animation pointer is not used again.
    EXPECT_EQ(Rifle(R"([{"name": "Reload", "lenght": 1.2}])"), nullptr);
    EXPECT_TRUE(log.Contains("lenght"));
    EXPECT_EQ(Rifle(R"([{"length": 1.2}])"), nullptr);
    EXPECT_TRUE(log.Contains("name"));
}

TEST_F(AnimationTest, ScaledTimeDrivesClipsSoTimeScaleZeroFreezesThem) {
    Animation* animation = Rifle();
    ASSERT_NE(animation, nullptr);
    animation->Play("Reload");
    Frames(30);
    engine.time().timeScale = 0.0f;
    Frames(30);
    // Only the 30 frames before timeScale became 0 count: 30 / 60 = 0.5 s.
    EXPECT_NEAR(animation->clip("Reload")->time, 0.5f, 1e-3f);
}

// A target board container's state machine.
class AnimatorTest : public EngineTest {
  protected:
    AnimatorTest() {
        engine::RegisterEngineComponents();
        auto scene = engine::Json::parse(R"({"nodes": [{"name": "Board", "components": [{"type": "Animator",
            "states": [{"name": "Ready", "length": 1, "loop": true}, {"name": "Open", "length": 0.5},
                       {"name": "Close", "length": 0.5}, {"name": "Spawn", "length": 0.25}, {"name": "Idle", "loop": true}],
            "transitions": [{"from": "Any", "trigger": "Destroy", "to": "Close"},
                            {"from": "Ready", "trigger": "Spawn", "to": "Spawn"},
                            {"from": "Spawn", "to": "Idle"}]}]}]})");
        // A constructor cannot use fatal gtest assertions, so a failed load leaves animator null
        // and the tests start with ASSERT_NE.
        if (engine.LoadSceneFromJson(scene, "BoardScene"))
            animator = engine.FindNode("Board")->GetComponent<Animator>();
    }
    // Points into the scene loaded by the constructor; it stays null if that load failed.
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndPlaySwitchesAtOnce) {
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->currentStateName(), "Ready");
    EXPECT_TRUE(animator->Play("Open"));
    EXPECT_TRUE(animator->IsInState("Open"));
    // 15 frames are 0.25 s of a 0.5 s state. No untriggered transition leaves Open, so after 30
    // more it rests at exactly 1 and does not count on.
    Frames(15);
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-3f);
    Frames(30);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f) << "a one-shot state holds its end";
    engine::LogCapture log;
    EXPECT_FALSE(animator->Play("Opened"));
    // A Play that names an unknown state returns false and leaves the current state alone.
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_TRUE(log.Contains("Opened"));
}

TEST_F(AnimatorTest, TriggerTakesItsTransitionOnTheNextUpdateAndIsUsedUp) {
    ASSERT_NE(animator, nullptr);
    animator->SetTrigger("Spawn");
    // SetTrigger only records the trigger; the state changes during the next frame, which also
    // clears it.
    EXPECT_TRUE(animator->IsInState("Ready"));
    Frame();
    EXPECT_TRUE(animator->IsInState("Spawn"));
    EXPECT_FALSE(animator->IsTriggerSet("Spawn"));
    // Spawn's transition to Idle has no trigger, so it is taken when the state ends, after 15
    // frames; 20 leave some margin.
    Frames(20);  // the 0.25 s spawn state ends and leaves by itself
    EXPECT_TRUE(animator->IsInState("Idle"));

    animator->SetTrigger("Spawn");  // no transition from Idle: stays set
    Frames(3);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(animator->IsTriggerSet("Spawn"));
    // A trigger without a matching transition does not expire, so it would still be waiting if the
    // machine later came back to Ready.
    animator->ResetTrigger("Spawn");
    EXPECT_FALSE(animator->IsTriggerSet("Spawn"));

    animator->SetTrigger("Destroy");  // from any state
    Frame();
    EXPECT_TRUE(animator->IsInState("Close"));
}

TEST_F(AnimatorTest, SpeedZeroFreezesTheStateAndOneResumesIt) {
    ASSERT_NE(animator, nullptr);
    animator->Play("Open");
    // 12 frames are 0.2 s, or 0.4 of the state. The 6 frames after the resume add 0.2, giving 0.6,
    // so the 60 frozen frames added nothing.
    Frames(12);
    animator->speed = 0.0f;
    float frozen = animator->normalizedTime();
    Frames(60);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), frozen);
    EXPECT_TRUE(animator->IsInState("Open"));
    animator->speed = 1.0f;
    Frames(6);
    EXPECT_NEAR(animator->normalizedTime(), 0.6f, 1e-3f);
}

TEST_F(AnimatorTest, ParametersAreStoredByName) {
    ASSERT_NE(animator, nullptr);
    animator->SetBool("isOpen", true);
    animator->SetInteger("hits", 3);
    animator->SetFloat("blend", 0.25f);
    EXPECT_TRUE(animator->GetBool("isOpen"));
    EXPECT_EQ(animator->GetInteger("hits"), 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("blend"), 0.25f);
    // A parameter that was never set reads as false.
    EXPECT_FALSE(animator->GetBool("missing"));
}

}  // namespace
}  // namespace rr::test
