// What the engine remembers to save work each frame (component casts per type, a node's world rotation,
// parsed scene files) must never answer differently from working it out afresh.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/Paths.h"
#include "engine/Resources.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using engine::Node;

class Plain : public engine::Component {};
class Base : public engine::Component {};
class Derived : public Base {};
class OtherDerived : public Base {};
// A second base that sits after Component in the object, so a cast to it moves the pointer.
struct Tinted {
    virtual ~Tinted() = default;
    int tint = 7;
};
class TintedWidget : public engine::Component, public Tinted {};

class ComponentLookup : public EngineTest {};

TEST_F(ComponentLookup, AnswersStayTheSameOnceTypesAreRemembered) {
    Node* a = engine.CreateNode("A");
    a->AddComponent<Plain>();
    auto* widget = a->AddComponent<TintedWidget>();
    auto* derived = a->AddComponent<Derived>();
    Node* b = engine.CreateNode("B");
    auto* base = b->AddComponent<Base>();
    auto* other = b->AddComponent<OtherDerived>();
    Node* c = engine.CreateNode("C");
    c->AddComponent<Plain>();

    // Twice: the first pass learns each dynamic type, the second answers from what it learnt.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Tinted* tinted = a->GetComponent<Tinted>();
        EXPECT_EQ(tinted, static_cast<Tinted*>(widget));
        ASSERT_NE(tinted, nullptr);
        EXPECT_EQ(tinted->tint, 7);
        EXPECT_EQ(a->GetComponent<Base>(), derived);
        EXPECT_EQ(a->GetComponent<Derived>(), derived);
        EXPECT_EQ(a->GetComponent<OtherDerived>(), nullptr);
        EXPECT_EQ(b->GetComponent<Derived>(), nullptr);
        EXPECT_EQ(b->GetComponent<Base>(), base);
        EXPECT_EQ(b->GetComponent<OtherDerived>(), other);
        EXPECT_EQ(b->GetComponents<Base>(), (std::vector<Base*>{base, other}));
        EXPECT_EQ(c->GetComponent<Tinted>(), nullptr);
        EXPECT_EQ(c->GetComponent<Base>(), nullptr);
    }
}

// The world rotation worked out from the local ones, as the node did before it kept it.
glm::quat Expected(const Node* node) {
    return node->parent() != nullptr ? glm::normalize(Expected(node->parent()) * node->localRotation())
                                     : node->localRotation();
}

class NodePose : public EngineTest {};

TEST_F(NodePose, WorldRotationFollowsEveryChangeAboveItAfterBeingRead) {
    Node* top = engine.CreateNode("Top");
    Node* middle = engine.CreateNode("Middle", top);
    Node* leaf = engine.CreateNode("Leaf", middle);
    Node* elsewhere = engine.CreateNode("Elsewhere");
    elsewhere->SetLocalEulerAngles({0, 0, 90});
    leaf->SetLocalEulerAngles({0, 30, 0});

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"the top turns",
         [&] {
             top->SetLocalEulerAngles({0, 45, 0});
         }},
        {"the middle turns",
         [&] {
             middle->SetLocalEulerAngles({20, 0, 0});
         }},
        {"the top moves only",
         [&] {
             top->SetLocalPosition({1, 2, 3});
         }},
        {"the top turns after moving",
         [&] {
             top->SetLocalEulerAngles({0, -60, 10});
         }},
        {"the leaf turns itself",
         [&] {
             leaf->SetLocalEulerAngles({5, 5, 5});
         }},
        {"the middle is scaled",
         [&] {
             middle->SetLocalScale({2, 2, 2});
         }},
        {"the leaf changes parent", [&] { leaf->SetParent(elsewhere); }},
        {"the new parent turns",
         [&] {
             elsewhere->SetLocalEulerAngles({0, 90, 0});
         }},
        {"the old parent turns",
         [&] {
             middle->SetLocalEulerAngles({0, 0, 45});
         }},
        {"the leaf goes back keeping its world pose", [&] { leaf->SetParent(middle, true); }},
        {"the top turns again",
         [&] {
             top->SetLocalEulerAngles({30, 30, 30});
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        (void)leaf->rotation();  // read, so that a stale kept value would show
        change();
        const glm::quat expected = Expected(leaf);
        const glm::quat actual = leaf->rotation();
        EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-6f);
        const glm::vec3 forward = leaf->forward();
        const glm::vec3 expectedForward = expected * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::length(forward - expectedForward), 0.0f, 1e-5f);
    }

    // A copy starts from its own pose, not from what the original kept.
    Node* copy = engine.Instantiate(*middle, elsewhere);
    Node* copiedLeaf = copy->Find("Leaf");
    ASSERT_NE(copiedLeaf, nullptr);
    EXPECT_NEAR(std::abs(glm::dot(copiedLeaf->rotation(), Expected(copiedLeaf))), 1.0f, 1e-6f);
}

class SceneFiles : public EngineTest {
  protected:
    SceneFiles() : assets(FreshDir("scene-files")) {
        std::filesystem::create_directories(assets / "Scenes");
        engine::Paths::SetAssetsDir(assets);
    }
    ~SceneFiles() override { engine::Paths::SetAssetsDir({}); }
    void Write(const std::string& text) { std::ofstream(assets / "Scenes" / "Changing.json") << text; }
    std::filesystem::path assets;
};

TEST_F(SceneFiles, AChangedFileIsReadAgainAndABrokenOneLeavesTheScene) {
    Write(R"({"nodes": [{"name": "First"}]})");
    ASSERT_TRUE(engine.LoadScene("Changing"));
    ASSERT_NE(engine.FindNode("First"), nullptr);
    // The same file again builds fresh nodes from what was kept.
    engine::Ref<Node> first = engine.FindNode("First");
    ASSERT_TRUE(engine.LoadScene("Changing"));
    EXPECT_FALSE(first);
    EXPECT_NE(engine.FindNode("First"), nullptr);

    Write(R"({"nodes": [{"name": "Second"}, {"name": "Third"}]})");
    ASSERT_TRUE(engine.LoadScene("Changing"));
    EXPECT_EQ(engine.FindNode("First"), nullptr);
    EXPECT_NE(engine.FindNode("Second"), nullptr);
    EXPECT_NE(engine.FindNode("Third"), nullptr);

    Write(R"({"nodes": [{"name": "Fourth"})");
    EXPECT_FALSE(engine.LoadScene("Changing"));
    EXPECT_NE(engine.FindNode("Second"), nullptr);
    EXPECT_EQ(engine.FindNode("Fourth"), nullptr);
}

}  // namespace
}  // namespace rr::test
