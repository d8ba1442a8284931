/*
 * Exercises the engine core: hook order within a frame, activation, deferred destruction, copying
 * of nodes, calls by name, scene loading, path lookup and Euler angles. Hook tests attach Recorder
 * components that write to one journal in the fixture, run frames, and compare the journal with
 * the expected sequence. Caller components stand in for game code wherever references, fields or
 * named calls are checked. The fixture also points the asset directory at the test fixtures, which
 * the tests that load the "Range" scene by name rely on.
 */
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "CoreTestHelpers.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using engine::Node;
using engine::Routine;
using engine::WaitSeconds;
using ::testing::ElementsAre;

class CoreEngine : public EngineTest {
  protected:
    // The types must be registered before a test loads a scene that names them.
    CoreEngine() {
        RegisterCoreTestComponents();
        engine::Paths::SetAssetsDir(std::filesystem::path(RR_TESTS_DIR) / "engine" / "fixtures");
        engine.time().fixedDeltaTime = 1.0f;  // no physics steps unless a test asks for them
    }
    // Puts back the asset directory, which is set through a static call and would otherwise carry
    // over into later tests. Members of this class are destroyed before those of its base, so each
    // recorder has to be cut off from the journal here.
    ~CoreEngine() override {
        engine::Paths::SetAssetsDir({});
        // The journal dies before the engine, whose teardown still calls OnDisable/OnDestroy.
        for (const auto& root : engine.roots())
            for (Recorder* r : root->GetComponentsInChildren<Recorder>(true))
                r->journal = nullptr;
    }
    std::vector<std::string> journal;

    // On an active node, Awake and OnEnable run inside AddComponent, before the journal is
    // connected, so they are not recorded. A test that wants to see them adds the recorder while
    // the node is inactive.
    Recorder* AddRecorder(Node* node, const std::string& label) {
        auto* r = node->AddComponent<Recorder>();
        r->journal = &journal;
        r->label = label;
        return r;
    }
};

// Start comes once, ahead of even the first physics step, and is missing from the second frame.
// That frame has 0.021 s to spend on 0.02 s steps, so 0.001 s is left over.
TEST_F(CoreEngine, FrameRunsStartThenPhysicsStepsThenUpdateThenLateUpdate) {
    engine.time().fixedDeltaTime = 0.02f;
    Node* node = engine.CreateNode("A");
    auto* recorder = node->AddComponent<Recorder>();
    recorder->journal = &journal;
    journal.clear();
    engine.Step(0.045f);  // two 0.02 s physics steps fit, the rest carries over
    EXPECT_THAT(journal,
                ElementsAre("R.Start", "R.FixedUpdate", "R.FixedUpdate", "R.Update", "R.LateUpdate"));
    journal.clear();
    engine.Step(0.016f);  // 0.005 carried + 0.016 = one more step
    EXPECT_THAT(journal, ElementsAre("R.FixedUpdate", "R.Update", "R.LateUpdate"));
}

TEST_F(CoreEngine, AwakeAndEnableComeAtActivationAndStartBeforeTheFirstFrame) {
    Node* node = engine.CreateNode("A");
    node->SetActive(false);
    AddRecorder(node, "R");
    EXPECT_TRUE(journal.empty());  // inactive: not even Awake
    node->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("R.Awake", "R.OnEnable"));
    // Switched off and on before any frame has run: OnDisable and OnEnable repeat, but Awake does
    // not, and Start still waits for the frame.
    node->SetActive(false);
    node->SetActive(true);
    Frame();
    EXPECT_THAT(journal, ElementsAre("R.Awake", "R.OnEnable", "R.OnDisable", "R.OnEnable", "R.Start",
                                     "R.Update", "R.LateUpdate"));
}

// The child's own flag stays true while its parent is off. The hooks follow activeInHierarchy, so
// even Awake is held back until the parent is switched on.
TEST_F(CoreEngine, ChildOfInactiveParentRunsNoHooksUntilTheParentIsActive) {
    Node* parent = engine.CreateNode("P");
    parent->SetActive(false);
    Node* child = engine.CreateNode("C", parent);
    AddRecorder(child, "C");
    Frames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    Frame();
    EXPECT_THAT(journal, ElementsAre("C.Awake", "C.OnEnable", "C.Start", "C.Update", "C.LateUpdate"));
}

// Update and LateUpdate both stop for a disabled component; OnDisable is the one hook recorded
// after the change.
TEST_F(CoreEngine, DisabledComponentGetsNoUpdateButKeepsItsNodeActive) {
    Node* node = engine.CreateNode("A");
    Recorder* r = AddRecorder(node, "R");
    Frame();
    journal.clear();
    r->SetEnabled(false);
    Frame();
    EXPECT_THAT(journal, ElementsAre("R.OnDisable"));
}

// The recorder sits on the child, so the journal also shows that destroying a parent takes its
// children along, with OnDisable before OnDestroy.
TEST_F(CoreEngine, DestroyIsDeferredToTheEndOfTheFrame) {
    Node* node = engine.CreateNode("A");
    Node* child = engine.CreateNode("B", node);
    AddRecorder(child, "B");
    engine::Ref<Node> ref = node;
    Frame();
    journal.clear();
    engine.Destroy(node);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_EQ(engine.FindNode("A/B"), child);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.FindNode("A"), nullptr);
    // It still runs this frame, and goes at its end.
    EXPECT_THAT(journal, ElementsAre("B.Update", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"));
}

// The 0.45 s before the freeze leave 0.05 s of the delay. Sixty frames at time scale zero use up
// none of it, and the final 0.1 s then passes the 0.5 s mark.
TEST_F(CoreEngine, DestroyAfterADelayWaitsScaledTime) {
    Node* node = engine.CreateNode("A");
    engine::Ref<Node> ref = node;
    engine.Destroy(node, 0.5f);
    platform.RunSeconds(0.45f);
    EXPECT_TRUE(ref);
    engine.time().timeScale = 0.0f;
    Frames(60);
    EXPECT_TRUE(ref);
    engine.time().timeScale = 1.0f;
    platform.RunSeconds(0.1f);
    EXPECT_FALSE(ref);
}

// A reference to a node or component within the copied tree must lead to its counterpart in the
// copy; otherwise the copy would act on the original's pieces. Plain values such as hits are
// carried over.
TEST_F(CoreEngine, InstantiateDeepCopiesAndRemapsReferencesInsideTheCopy) {
    Node* outside = engine.CreateNode("Outside");
    Node* root = engine.CreateNode("Board");
    Node* piece = engine.CreateNode("Piece", root);
    piece->SetLocalPosition({1, 2, 3});
    auto* caller = root->AddComponent<Caller>();
    auto* peer = piece->AddComponent<Caller>();
    caller->target = piece;
    caller->peer = peer;
    // One entry inside the copied tree and one outside, so both rules are tested within a single
    // list.
    caller->list = {piece, outside};
    caller->hits = 7;

    Node* copy = engine.Instantiate(*root);
    ASSERT_NE(copy, root);
    Node* copiedPiece = copy->Find("Piece");
    ASSERT_NE(copiedPiece, nullptr);
    EXPECT_NE(copiedPiece, piece);
    EXPECT_EQ(copiedPiece->localPosition(), glm::vec3(1, 2, 3));
    auto* copiedCaller = copy->GetComponent<Caller>();
    ASSERT_NE(copiedCaller, nullptr);
    EXPECT_EQ(copiedCaller->hits, 7);
    EXPECT_EQ(copiedCaller->target.get(), copiedPiece);
    EXPECT_EQ(copiedCaller->peer.get(), copiedPiece->GetComponent<Caller>());
    ASSERT_EQ(copiedCaller->list.size(), 2u);
    EXPECT_EQ(copiedCaller->list[0].get(), copiedPiece);
    EXPECT_EQ(copiedCaller->list[1].get(), outside);  // outside the copy: kept as it was
}

// SendMessage returns whether a call was made. An empty name, a null node and an unknown name each
// give false and leave the component unchanged.
TEST_F(CoreEngine, NamedCallsDoNothingForEmptyNameMissingListenerOrUnknownName) {
    Node* node = engine.CreateNode("Listener");
    auto* caller = node->AddComponent<Caller>();
    EXPECT_FALSE(engine::SendMessage(node, ""));
    EXPECT_FALSE(engine::SendMessage(nullptr, "Hit"));
    EXPECT_FALSE(engine::SendMessage(node, "NoSuchOperation"));
    EXPECT_EQ(caller->hits, 0);
    EXPECT_TRUE(engine::SendMessage(node, "Hit"));
    EXPECT_TRUE(engine::SendMessage(node, "SetText", std::string("hello")));
    EXPECT_TRUE(engine::SendMessage(node, "SetNumber", 42));
    EXPECT_EQ(caller->hits, 1);
    EXPECT_EQ(caller->lastText, "hello");
    EXPECT_EQ(caller->lastNumber, 42);
}

// Two calls to the same name are pending at once, due at 1 s and 2 s. The first has run when
// CancelInvoke removes the other, so the count stays at 1 up to 3.05 s.
TEST_F(CoreEngine, InvokeCallsByNameAfterScaledDelayAndCanBeCancelled) {
    Node* node = engine.CreateNode("Listener");
    auto* caller = node->AddComponent<Caller>();
    caller->Invoke("Hit", 1.0f);
    caller->Invoke("Hit", 2.0f);
    platform.RunSeconds(1.05f);
    EXPECT_EQ(caller->hits, 1);
    caller->CancelInvoke("Hit");
    platform.RunSeconds(2.0f);
    EXPECT_EQ(caller->hits, 1);
    EXPECT_FALSE(caller->IsInvoking());
}

TEST_F(CoreEngine, SceneFileResolvesReferencesAndReportsBadFields) {
    // Holder comes before Range in the file yet refers to "@Range/Wall", so references can only be
    // resolved once all nodes exist. The list also holds a reference to the node that owns the
    // component.
    engine::Json good = engine::Json::parse(R"({"nodes": [
        {"name": "Holder", "components": [{"type": "Caller", "target": "@Range/Wall", "list": ["@Range", "@Holder"]}]},
        {"name": "Range", "children": [{"name": "Wall", "position": [0, 0, 50], "layer": "TestWall"}]}]})");
    ASSERT_TRUE(engine.LoadSceneFromJson(good, "Fixture"));
    auto* caller = engine.FindObjectOfType<Caller>();
    ASSERT_NE(caller, nullptr);
    ASSERT_TRUE(caller->target);
    EXPECT_EQ(caller->target->Path(), "Range/Wall");
    EXPECT_EQ(caller->target->layer(), engine::Layers::NameToLayer("TestWall"));
    EXPECT_EQ(caller->list.size(), 2u);

    struct Case {
        const char* json;
        const char* message;
    };
    // Each entry has one mistake: a wrong value type, an unknown component type, a reference to
    // nothing, a vector that is too short, an unknown key, a missing name. The message is a part
    // of the text expected in the log.
    const Case cases[] = {
        {R"({"nodes": [{"name": "A", "components": [{"type": "Caller", "hits": "many"}]}]})",
         "field 'hits': expected an integer"},
        {R"({"nodes": [{"name": "A", "components": [{"type": "Nope"}]}]})", "unknown component type 'Nope'"},
        {R"({"nodes": [{"name": "A", "components": [{"type": "Caller", "target": "@B"}]}]})",
         "reference @B names no node"},
        {R"({"nodes": [{"name": "A", "position": [1, 2]}]})", "position"},
        {R"({"nodes": [{"name": "A", "colour": 3}]})", "unknown member \"colour\""},
        {R"({"nodes": [{"position": [1, 2, 3]}]})", "node without \"name\""},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a message from an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        EXPECT_FALSE(engine.LoadSceneFromJson(engine::Json::parse(c.json), "Broken")) << c.json;
        EXPECT_TRUE(log.Contains(c.message)) << c.json;
        EXPECT_TRUE(log.Contains("Scenes/Broken.json")) << c.json;
        EXPECT_EQ(engine.activeSceneName(), "Fixture");  // a broken file leaves the scene as it was
        EXPECT_NE(engine.FindObjectOfType<Caller>(), nullptr);
    }
}

TEST_F(CoreEngine, LoadingASceneReplacesTheSceneButKeepsPersistentNodes) {
    Node* keep = engine.CreateNode("Service");
    engine.DontDestroyOnLoad(keep);
    // Held as a Ref because the node is gone after the load; the Ref then tests false where a raw
    // pointer would dangle.
    engine::Ref<Node> transient = engine.CreateNode("Transient");
    ASSERT_TRUE(engine.LoadScene("Range"));
    EXPECT_FALSE(transient);
    EXPECT_EQ(engine.FindNode("Service"), keep);
    EXPECT_NE(engine.FindNode("Range/Wall"), nullptr);
}

// With activation held back, progress may rise but not fall, and it rests at 0.9 with none of the
// new scene's nodes in place. Once activation is allowed, a single frame finishes the load.
TEST_F(CoreEngine, AsyncLoadStopsAtNinetyPercentUntilActivationIsAllowed) {
    engine::AsyncOperation* op = engine.LoadSceneAsync("Range");
    ASSERT_NE(op, nullptr);
    // Has to be set before the first frame runs, or the load could activate the scene on its own.
    op->allowSceneActivation = false;
    float last = op->progress();
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.FindNode("Range/Wall"), nullptr);
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(engine.FindNode("Range/Wall"), nullptr);
}

// A missing scene still yields an operation to poll. The failure shows in failed() within five
// frames, and in the log, while the current scene stays.
TEST_F(CoreEngine, AsyncLoadOfAMissingSceneFailsWithoutChangingTheScene) {
    engine.CreateNode("Here");
    engine::LogCapture log;
    engine::AsyncOperation* op = engine.LoadSceneAsync("NoSuchScene");
    Frames(5);
    EXPECT_TRUE(op->failed());
    EXPECT_NE(engine.FindNode("Here"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchScene"));
}

// A path fails as a whole if a step is missing, whether first or last. An empty path names the
// node it is asked of.
TEST_F(CoreEngine, FindWalksChildPathsAndSkipsMissingSteps) {
    Node* root = engine.CreateNode("MeterSign");
    Node* wall = engine.CreateNode("End Wall", root);
    engine.CreateNode("10", root);
    EXPECT_EQ(root->Find("End Wall"), wall);
    EXPECT_EQ(engine.FindNode("MeterSign/End Wall"), wall);
    EXPECT_EQ(root->Find("End Wall/Nothing"), nullptr);
    EXPECT_EQ(root->Find("Nothing/End Wall"), nullptr);
    EXPECT_EQ(root->Find(""), root);
}

TEST(EulerAngles, ApplyZThenXThenYAndRoundTrip) {
    // +90 about y turns forward (+z) to the right (+x); +90 about x pitches forward down.
    glm::vec3 f = engine::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    glm::vec3 d = engine::EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(d.y, -1.0f, 1e-5f);
    const glm::vec3 cases[] = {{10, 20, 30}, {350, 5, 0}, {0, 270, 45}, {45, 180, 90}};
    for (glm::vec3 c : cases) {
        // Different Euler triples can describe one rotation, so the angles that come back are not
        // compared with the input. Both are turned into quaternions, and the absolute dot product
        // is used because q and -q are the same rotation.
        glm::vec3 back = engine::QuatToEuler(engine::EulerToQuat(c));
        glm::quat a = engine::EulerToQuat(c), b = engine::EulerToQuat(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << c.x << "," << c.y << "," << c.z;
    }
}

}  // namespace
}  // namespace rr::test
