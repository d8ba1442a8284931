/*
 * Checks when coroutine routines resume, how they nest and what ends them. The Sequencer component
 * supplies routines that append to its log around their waits. A test starts some, runs the engine
 * for a while through the fixture, and compares the log with the order the waits imply. The last
 * test builds its own engine instead, because it has to watch a component while that engine is
 * being destroyed.
 */
#include <gmock/gmock.h>

#include "CoreTestHelpers.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using engine::NextFrame;
using engine::Node;
using engine::Routine;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using engine::WaitUntil;
using ::testing::ElementsAre;

class Sequencer : public engine::Component {
  public:
    std::vector<std::string> log;

    Routine Timed(std::string name, double seconds, int repeats) {
        for (int i = 0; i < repeats; ++i) {
            co_await WaitSeconds(seconds);
            log.push_back(name + std::to_string(i));
        }
    }
    Routine Real(double seconds) {
        co_await WaitRealSeconds(seconds);
        log.push_back("real");
    }
    Routine Inner() {
        log.push_back("inner-begin");
        co_await WaitSeconds(0.5);
        log.push_back("inner-end");
    }
    Routine Outer() {
        log.push_back("outer-begin");
        co_await Inner();
        log.push_back("outer-after-inner");
        co_await NextFrame();
        log.push_back("outer-end");
    }
    // The predicate reads through the pointer at the time of the check, so the flag has to outlive
    // the routine.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("until");
    }
    // Stops itself from inside its own body. The coroutine frame has to survive until the next
    // co_await, where the routine ends, so the last entry is not reached.
    Routine StopsItself() {
        log.push_back("before");
        co_await NextFrame();
        StopAllRoutines();
        log.push_back("after-stop-call");  // still runs to the next suspension
        co_await NextFrame();
        log.push_back("never");
    }
};

class Routines : public EngineTest {
  protected:
    // Declared before seq, whose initialiser uses it; members are initialised in declaration
    // order.
    Node* node = engine.CreateNode("Owner");
    Sequencer* seq = node->AddComponent<Sequencer>();
};

// "a" is due at 1.0 and 2.0 s, "b" at 0.75, 1.5 and 2.25 s, so sorting by time gives b0, a0, b1,
// a1, b2. The run of 2.3 s ends just past the last of them.
TEST_F(Routines, SideBySideRoutinesInterleaveByTheirOwnWaits) {
    seq->StartRoutine(seq->Timed("a", 1.0, 2));
    seq->StartRoutine(seq->Timed("b", 0.75, 3));
    platform.RunSeconds(2.3f);
    EXPECT_THAT(seq->log, ElementsAre("b0", "a0", "b1", "a1", "b2"));
}

TEST_F(Routines, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
    seq->StartRoutine(seq->Timed("scaled", 0.5, 1));
    seq->StartRoutine(seq->Real(0.5));
    engine.time().timeScale = 0.0f;
    platform.RunSeconds(2.0f);
    EXPECT_THAT(seq->log, ElementsAre("real"));
    // The frozen 2 s counted for nothing towards the scaled wait, so it still needs its full 0.5
    // s; 0.55 s covers that.
    engine.time().timeScale = 1.0f;
    platform.RunSeconds(0.55f);
    EXPECT_THAT(seq->log, ElementsAre("real", "scaled0"));
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEndFirst) {
    seq->StartRoutine(seq->Outer());
    EXPECT_THAT(seq->log, ElementsAre("outer-begin", "inner-begin"));  // runs at once up to the first wait
    // The awaiting routine goes on in the very frame the inner one ends.
    ASSERT_TRUE(platform.RunUntil([&] { return seq->log.size() >= 3; }, 60));
    EXPECT_THAT(seq->log, ElementsAre("outer-begin", "inner-begin", "inner-end", "outer-after-inner"));
    EXPECT_NEAR(engine.time().time, 0.5, 0.02);
    Frame();
    EXPECT_THAT(seq->log,
                ElementsAre("outer-begin", "inner-begin", "inner-end", "outer-after-inner", "outer-end"));
    // Both the outer and the inner routine have ended, and neither is left in the engine's count.
    EXPECT_EQ(engine.runningRoutineCount(), 0);
}

TEST_F(Routines, WaitUntilIsCheckedFromTheNextFrame) {
    // True before the routine starts, so the empty log below shows that the condition is not
    // tested at the co_await itself.
    bool flag = true;
    seq->StartRoutine(seq->Until(&flag));
    EXPECT_TRUE(seq->log.empty());
    Frame();
    EXPECT_THAT(seq->log, ElementsAre("until"));
}

// Both log once by 0.55 s. With "a" stopped there, only "b" reaches its second entry, due at about
// 1.0 s of the 1.05 s run.
TEST_F(Routines, StopRoutineEndsOneAndLeavesTheOther) {
    auto a = seq->StartRoutine(seq->Timed("a", 0.5, 4));
    seq->StartRoutine(seq->Timed("b", 0.5, 4));
    platform.RunSeconds(0.55f);
    seq->StopRoutine(a);
    EXPECT_FALSE(seq->IsRoutineRunning(a));
    platform.RunSeconds(0.5f);
    EXPECT_THAT(seq->log, ElementsAre("a0", "b0", "b1"));
}

TEST_F(Routines, RoutinesStopWithTheirOwnerDestroyedOrDeactivated) {
    seq->StartRoutine(seq->Timed("a", 0.5, 10));
    Node* other = engine.CreateNode("Other");
    auto* second = other->AddComponent<Sequencer>();
    second->StartRoutine(second->Timed("b", 0.5, 10));
    platform.RunSeconds(0.55f);
    node->SetActive(false);
    engine.Destroy(other);
    platform.RunSeconds(2.0f);
    EXPECT_THAT(seq->log, ElementsAre("a0"));
    // Covers the second sequencer too: its log went with its node, so the count is what shows that
    // its routine ended.
    EXPECT_EQ(engine.runningRoutineCount(), 0);
    node->SetActive(true);  // reactivating does not bring a routine back
    platform.RunSeconds(1.0f);
    EXPECT_THAT(seq->log, ElementsAre("a0"));
}

TEST_F(Routines, ARoutineMayStopItselfSafely) {
    seq->StartRoutine(seq->StopsItself());
    Frames(3);
    EXPECT_THAT(seq->log, ElementsAre("before", "after-stop-call"));
    EXPECT_EQ(engine.runningRoutineCount(), 0);
}

TEST_F(Routines, ARoutineOnAnInactiveNodeDoesNotStart) {
    node->SetActive(false);
    engine::LogCapture log;
    auto handle = seq->StartRoutine(seq->Timed("a", 0.1, 1));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(log.Contains("not active"));
}

// Lets go of a hold when switched off, a frame later (as the input lock's runner does).
class ReleasesOnDisable : public engine::Component {
  public:
    // Static, so the counts can still be read after the engine has destroyed the component.
    static inline int started = 0, refused = 0;
    Routine Later() { co_await NextFrame(); }
    void OnDisable() override {
        if (StartRoutine(Later()))
            ++started;
        else
            ++refused;
    }
};

TEST(RoutineTeardown, ARoutineStartedWhileTheEngineIsTornDownIsRefusedAndFreed) {
    ReleasesOnDisable::started = ReleasesOnDisable::refused = 0;
    {
        // The closing brace of this scope destroys the engine, and that teardown calls OnDisable,
        // which tries to start a routine.
        engine::Engine engine;
        engine.CreateNode("Holder")->AddComponent<ReleasesOnDisable>();
        engine.Step(1.0f / 60.0f);
    }
    // Started then, it would never run nor be freed (the sanitizer build reports the leak).
    EXPECT_EQ(ReleasesOnDisable::started, 0);
    // Exactly one refusal also proves that OnDisable did run; without it, zero starts would mean
    // little.
    EXPECT_EQ(ReleasesOnDisable::refused, 1);
}

}  // namespace
}  // namespace rr::test
