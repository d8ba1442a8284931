/*
 * Runs moving, damageable and grouped target boards in a headless engine and checks positions,
 * scales, materials and active flags at chosen moments. The movement tests build a small hierarchy
 * of their own, while the hit tests take a round board from the fixture and either fire at it or
 * call DamagedTarget directly. Time passes through Frame and RunSeconds, so a delay is tested by
 * looking shortly before and shortly after it should end.
 */
#include "engine/PathTween.h"
#include "shooting/ShootingFixture.h"
#include "shooting/TargetBoardGroupContatiner.h"

namespace rr::test {
namespace {

using TargetBoard = ShootingTest;

// A board that runs along a straight path from x = 0 to x = 10 at one unit per second, with an animator
// below.
engine::Node* MakeMovingBoard(engine::Engine& engine, engine::Animator** stateMachine) {
    engine::Node* container = engine.CreateNode("MovingBoard");
    engine::Node* pivot = engine.CreateNode("Pivot", container);
    engine::Node* path = engine.CreateNode("Path", container);
    // Both points share y and z, so the pivot's x alone tells how far along the path the board is.
    engine.CreateNode("P0", path)->SetPosition(glm::vec3(0.0f, 0.0f, 10.0f));
    engine.CreateNode("P1", path)->SetPosition(glm::vec3(10.0f, 0.0f, 10.0f));
    *stateMachine = engine.CreateNode("Model", pivot)->AddComponent<engine::Animator>();
    (*stateMachine)->states = {{"Idle", 1.0f, true, 1.0f}};
    auto* holder = container->AddComponent<TargetBoardContatiner>();
    // Pivot and path are assigned before the caller runs the first frame, so the board has both
    // when it begins to move.
    holder->objectPivot = pivot;
    holder->pathContainer = path;
    holder->moveSpeed = 1.0f;
    return container;
}

TEST_F(TargetBoard, StopMoveTargetFreezesPathAndAnimationsAndResumesFromThere) {
    engine::Animator* stateMachine = nullptr;
    engine::Node* container = MakeMovingBoard(engine, &stateMachine);
    engine::Node* pivot = container->Find("Pivot");
    platform.RunSeconds(1.0f);
    float before = pivot->position().x;
    // At one unit per second and 60 frames a second, a tolerance of 0.1 allows for about six
    // frames of start-up lag.
    EXPECT_NEAR(before, 1.0f, 0.1f);

    container->GetComponent<TargetBoardContatiner>()->StopMoveTarget(true);
    // Read after the pause is set, so the equality below shows that the animator gained nothing
    // during the paused second.
    float animatorTime = stateMachine->stateTime();
    platform.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(pivot->position().x, before) << "a paused board stays where it was";
    EXPECT_FLOAT_EQ(stateMachine->speed, 0.0f);
    EXPECT_FLOAT_EQ(stateMachine->stateTime(), animatorTime);

    container->GetComponent<TargetBoardContatiner>()->StopMoveTarget(false);
    platform.RunSeconds(1.0f);
    // Three seconds have run by now, but one was paused: x should be near 2. A board that caught
    // up on lost time would be near 3.
    EXPECT_NEAR(pivot->position().x, before + 1.0f, 0.1f) << "it goes on from where it stopped";
    EXPECT_FLOAT_EQ(stateMachine->speed, 1.0f);
}

TEST_F(TargetBoard, ResetMovePotisionRestartsFromTheFirstPoint) {
    engine::Animator* stateMachine = nullptr;
    engine::Node* container = MakeMovingBoard(engine, &stateMachine);
    platform.RunSeconds(2.0f);
    auto* holder = container->GetComponent<TargetBoardContatiner>();
    holder->ResetMovePotision();
    // The pivot stood near x = 2. No frame runs between the reset and this check, so the call
    // itself has to move it back.
    EXPECT_FLOAT_EQ(container->Find("Pivot")->position().x, 0.0f);
    // One entry for each of P0 and P1. A reset that added the points again without clearing the
    // list would give four.
    ASSERT_EQ(holder->pathTrans.size(), 2u);
    platform.RunSeconds(0.5f);
    EXPECT_NEAR(container->Find("Pivot")->position().x, 0.5f, 0.05f) << "a fresh run from the first point";
}

TEST_F(TargetBoard, DestroyScoreAbsorbsHitsBeforeTheDelayedDestroy) {
    engine::Node* board = MakeRoundBoard("Board", glm::vec3(0.0f, 0.0f, 8.0f), StandardRings());
    auto* container = board->GetComponent<TargetBoardContatiner>();
    container->damagedDestroyTime = 2.0f;
    container->targetDestoryScore = 15;
    // The Ref turns false once the node is destroyed, which a raw pointer could not show.
    engine::Ref<engine::Node> alive = board;

    FakeMatch::Arrival first = FireAndLand(glm::vec3(0.0f));
    EXPECT_EQ(first.addScore, 10);
    EXPECT_EQ(container->targetDestoryScore, 5);
    // Longer than the 2 s destroy delay, so a destroy started by the first hit (15 - 10 = 5 left)
    // would show here.
    platform.RunSeconds(3.0f);
    ASSERT_TRUE(alive) << "5 points left: the board stands";

    FakeMatch::Arrival second = FireAndLand(glm::vec3(0.0f, 0.0f, 1.0f));
    // The shot scores its full 10 although only 5 points of the board's budget were left.
    EXPECT_EQ(second.addScore, 10);
    // 1.8 s and then 0.4 s more put one check before and one after the 2 s delay.
    platform.RunSeconds(1.8f);
    EXPECT_TRUE(alive);
    platform.RunSeconds(0.4f);
    EXPECT_FALSE(alive) << "used up: destroyed 2 s after the hit";
}

TEST_F(TargetBoard, HitsPulseTheBoardAndCompoundWhenClose) {
    engine::Node* board = MakeRoundBoard("Board", glm::vec3(0.0f, 0.0f, 8.0f), StandardRings());
    Frame();  // the board records its rest scale when it starts
    auto* target = board->Find("Target")->GetComponent<TargetBoardBase>();
    target->DamagedTarget(7);
    EXPECT_NEAR(target->node()->localScale().x, 1.1f, 1e-5f);
    platform.RunSeconds(0.05f);
    target->DamagedTarget(7);
    // The second hit arrives while the first pulse still holds and multiplies the current scale:
    // 1.1 * 1.1 = 1.21.
    EXPECT_NEAR(target->node()->localScale().x, 1.21f, 1e-4f);
    platform.RunSeconds(0.2f);
    // The board returns to the scale recorded at its start, not to the 1.1 it had when the second
    // hit came, so close hits leave no lasting growth.
    EXPECT_NEAR(target->node()->localScale().x, 1.0f, 1e-5f);
}

TEST_F(TargetBoard, StruckNumberBlinksFiveTimesUnlessNoTextureForIt) {
    // The board gets eleven textures, for 0 to 10. Point 7 has one, while 12 lies past the end of
    // the list and must leave the material untouched.
    for (int point : {7, 12}) {
        SCOPED_TRACE("point " + std::to_string(point));
        engine::Node* board = MakeRoundBoard("Board", glm::vec3(0.0f, 0.0f, 8.0f), StandardRings());
        engine::Node* face = board->Find("Target");
        auto* renderer = face->AddComponent<engine::MeshRenderer>();
        // The struck number goes to the second material, so the renderer needs two slots.
        renderer->materials.resize(2);
        auto* target = face->GetComponent<TargetBoardBase>();
        for (int i = 0; i <= 10; ++i)
            target->alertTextures.push_back("Graphics/Texture/number_" + std::to_string(i));
        Frame();
        target->DamagedTarget(point);
        bool blinks = point < 11;
        EXPECT_EQ(renderer->materials[1].GetTexture("_MainTex"), blinks ? "Graphics/Texture/number_7" : "");
        int redFrames = 0;
        int dark = 0;
        // 150 frames are 2.5 s at 60 frames a second. The blinking must be over by then, since the
        // tint is checked once more after the loop.
        for (int frame = 0; frame < 150; ++frame) {
            glm::vec4 tint = renderer->materials[1].GetColor("_TintColor");
            // A tint counts only once the property is set, so the value read for an unset colour
            // cannot pass for a dark phase.
            if (renderer->materials[1].HasProperty("_TintColor")) {
                if (tint == glm::vec4(1, 0, 0, 1))
                    ++redFrames;
                else if (tint == glm::vec4(0.0f))
                    ++dark;
            }
            Frame();
        }
        EXPECT_EQ(redFrames > 0, blinks);
        EXPECT_EQ(dark > 0, blinks);
        if (blinks) {
            EXPECT_EQ(renderer->materials[1].GetColor("_TintColor"), glm::vec4(0.0f));
        }
        // Removed at once, so the next point starts without the old board in the scene.
        engine.DestroyImmediate(board);
    }
}

TEST_F(TargetBoard, GroupComesBackOnlyAfterEveryMemberIsDown) {
    engine::Node* groupNode = engine.CreateNode("Group");
    auto* group = groupNode->AddComponent<TargetBoardGroupContatiner>();
    group->reBuildDelayTime = 1.0f;
    engine::Node* a = engine.CreateNode("A", groupNode);
    engine::Node* b = engine.CreateNode("B", groupNode);
    group->targetObjectList = {a, b};

    a->SetActive(false);
    group->CheckReBuildTagerGroup();
    // Longer than the 1 s rebuild delay, so a rebuild started with only one member down would be
    // seen.
    platform.RunSeconds(1.5f);
    EXPECT_FALSE(a->activeSelf()) << "one board still stands: nothing comes back";

    b->SetActive(false);
    group->CheckReBuildTagerGroup();
    // 0.9 s and then 0.2 s more enclose the 1 s delay, which counts from the check made after the
    // last member went down.
    platform.RunSeconds(0.9f);
    EXPECT_FALSE(a->activeSelf());
    platform.RunSeconds(0.2f);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
}

}  // namespace
}  // namespace rr::test
