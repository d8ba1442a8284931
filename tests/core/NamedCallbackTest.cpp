/*
 * Tests a callback that is bound to a node and an operation name and looks up the receiver when
 * invoked. Invoke reports whether an operation was reached, so an empty name, an unknown name, a
 * null node or a destroyed node gives false.
 */
#include <gtest/gtest.h>

#include "core/NamedCallback.h"
#include "support/EngineTest.h"

namespace rr::test {

namespace {

struct Listener : engine::Component {
    std::vector<std::string> heard;
    void OnDone(std::string text) { heard.push_back(text); }
    // The operation is found by this registered text, not by the C++ method name.
    static void Reflect(engine::TypeBuilder<Listener>& t) { t.Call("OnDone", &Listener::OnDone); }
};

}  // namespace

using NamedCallbackTest = EngineTest;

TEST_F(NamedCallbackTest, ReachesTheListenersOperation) {
    engine::RegisterComponent<Listener>("NamedCallbackTestListener");
    engine::Node* node = engine.CreateNode("Listener");
    node->AddComponent<Listener>();
    EXPECT_TRUE(NamedCallback(node, "OnDone").Invoke(std::string("saved")));
    EXPECT_FALSE(NamedCallback(node, "").Invoke(std::string("ignored")));
    EXPECT_FALSE(NamedCallback(node, "OnUnknown").Invoke());
    EXPECT_FALSE(NamedCallback(nullptr, "OnDone").Invoke());
    // The callback is made while the node lives and used after its destruction, so it must notice
    // the loss itself.
    NamedCallback stale(node, "OnDone");
    engine.DestroyImmediate(node);
    EXPECT_FALSE(stale.Invoke(std::string("late")));
    EXPECT_FALSE(stale);
}

TEST_F(NamedCallbackTest, DeliversItsArgument) {
    engine::RegisterComponent<Listener>("NamedCallbackTestListener");
    engine::Node* node = engine.CreateNode("Listener");
    auto* listener = node->AddComponent<Listener>();
    NamedCallback(node, "OnDone").Invoke(std::string("saved"));
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0], "saved");
}

}  // namespace rr::test
