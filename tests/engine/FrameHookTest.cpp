#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/TypeRegistry.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

std::vector<std::string> calls;

struct Quiet : engine::Component {};
struct Updates : engine::Component {
    void Update() override { calls.push_back("Updates.Update"); }
};
struct Late : engine::Component {
    void LateUpdate() override { calls.push_back("Late.LateUpdate"); }
};
// Inherits its base's Update and adds a physics step.
struct UpdatesAndSteps : Updates {
    void FixedUpdate() override { calls.push_back("UpdatesAndSteps.FixedUpdate"); }
};

TEST(FrameHooks, ATypeCountsTheHooksItOrItsBasesOverride) {
    EXPECT_EQ(engine::FrameHooksOf<Quiet>(), 0u);
    EXPECT_EQ(engine::FrameHooksOf<Updates>(), engine::kUpdateHook);
    EXPECT_EQ(engine::FrameHooksOf<Late>(), engine::kLateUpdateHook);
    EXPECT_EQ(engine::FrameHooksOf<UpdatesAndSteps>(), engine::kUpdateHook | engine::kFixedUpdateHook);
}

class FrameHookOrder : public EngineTest {};

// Registered and unregistered types alike get exactly their hooks, in the order they were enabled.
TEST_F(FrameHookOrder, HooksRunInEnableOrderForRegisteredAndUnregisteredTypes) {
    engine::RegisterComponent<Late>("FrameHookLate");
    engine::RegisterComponent<UpdatesAndSteps>("FrameHookUpdatesAndSteps");
    engine::Node* node = engine.CreateNode("Hooks");
    node->AddComponent<Late>();
    node->AddComponent<Quiet>();
    auto* both = node->AddComponent<UpdatesAndSteps>();
    node->AddComponent<Updates>();  // never registered: every hook is called on it
    calls.clear();
    engine.Step(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"UpdatesAndSteps.FixedUpdate", "Updates.Update",
                                               "Updates.Update", "Late.LateUpdate"}));
    both->SetEnabled(false);
    calls.clear();
    engine.Step(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Updates.Update", "Late.LateUpdate"}));
    both->SetEnabled(true);  // back at the end of the lists
    calls.clear();
    engine.Step(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"UpdatesAndSteps.FixedUpdate", "Updates.Update",
                                               "Updates.Update", "Late.LateUpdate"}));
}

}  // namespace
}  // namespace rr::test
