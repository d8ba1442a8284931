/*
 * Builds small scenes, shoots rays into them and checks which collider is struck, how far away and
 * with what normal. A test creates nodes through the fixture's engine, gives them colliders and
 * then calls Raycast, RaycastAll or the fixture's HitName. Most rays start near z = 0 and run
 * along +z, so an expected distance is simply the z of the struck face. The later tests cast a
 * ray, change the scene and cast again, so the order of their lines is part of what they check.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>

#include "engine/EngineComponents.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::DiscCollider;
using engine::Node;
using engine::SphereCollider;
using engine::Physics::Raycast;
using engine::Physics::RaycastAll;

// An unturned disc lies in the xy plane, so a ray this way meets it face on.
constexpr glm::vec3 kForward(0.0f, 0.0f, 1.0f);

// Adds a board builder and a ray that answers with a name to the engine fixture, so that a case
// can be written as an origin and the name expected there.
class PhysicsTest : public EngineTest {
  protected:
    // A round board: scoring rings as nested discs, all children of one board node, named by their points.
    Node* Board(glm::vec3 position, std::initializer_list<std::pair<int, float>> rings,
                float ringStep = 0.0f) {
        Node* board = engine.CreateNode("Board");
        board->SetPosition(position);
        // Grows by ringStep for each ring in list order. With 0.01 the first ring sits at local z
        // 0 and the second at 0.01, which is farther from a shooter looking along +z. The default
        // step of 0 leaves all rings in one plane.
        float depth = 0.0f;
        for (auto [points, radius] : rings) {
            Node* ring = engine.CreateNode(std::to_string(points), board);
            ring->SetLocalPosition({0.0f, 0.0f, depth});
            ring->AddComponent<DiscCollider>()->radius = radius;
            depth += ringStep;
        }
        return board;
    }

    // Turns a miss into the text "miss", so hits and misses compare alike and no node here may
    // bear that name. Targets must lie within 100 units.
    std::string HitName(glm::vec3 origin, glm::vec3 direction = kForward) {
        auto hit = Raycast(origin, direction, 100.0f);
        return hit ? hit->node->name() : std::string("miss");
    }
};

// Discs in one plane are all struck at the same distance, so distance cannot choose between them.
// The smallest disc that still holds the point must win, whatever order the colliders were added
// in.
TEST_F(PhysicsTest, CoplanarNestedDiscsGoToTheSmallestRingAroundThePoint) {
    // Registration order must not matter: largest first on one board, smallest first on the other.
    Board({0, 0, 10}, {{8, 1.5f}, {9, 1.0f}, {10, 0.5f}});
    Board({10, 0, 10}, {{10, 0.5f}, {9, 1.0f}, {8, 1.5f}});
    // The rows follow from the distance to the board's centre. (0.3, 0.3) is 0.42 away and inside
    // the 0.5 ring; 0.8 is outside that but inside 1.0; 1.2 is only inside 1.5; 1.6 is outside
    // them all. On the second board, centred at x = 10, 10.9 is 0.9 off and 8.7 is 1.3 off.
    struct Case {
        glm::vec3 origin;
        const char* expected;
    } cases[] = {
        {{0, 0, 0}, "10"},      {{0.3f, 0.3f, 0}, "10"}, {{0.8f, 0, 0}, "9"},  {{0, -1.2f, 0}, "8"},
        {{0, 1.6f, 0}, "miss"}, {{10, 0, 0}, "10"},      {{10.9f, 0, 0}, "9"}, {{8.7f, 0, 0}, "8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitName(c.origin), c.expected) << "from " << c.origin.x << "," << c.origin.y;
}

// Turning, scaling and distance add rounding to each ring's computed distance, so the tie must
// hold for nearly equal distances and not just for identical ones.
TEST_F(PhysicsTest, CoplanarRingsStillTieOnATurnedScaledBoardFarAway) {
    Node* board = Board({3, 1, 57.3f}, {{8, 1.5f}, {9, 1.0f}, {10, 0.5f}});
    board->SetEulerAngles({0, 0, 33});
    // The radii become 0.85, 1.7 and 2.55 in the world. An offset of 1.2 therefore falls in "9"
    // and one of 2.2 in "8".
    board->SetLocalScale({1.7f, 1.7f, 1.7f});
    EXPECT_EQ(HitName({3, 1, 0}), "10");
    EXPECT_EQ(HitName({3 + 1.2f, 1, 0}), "9");
    EXPECT_EQ(HitName({3, 1 - 2.2f, 0}), "8");

    // The same plane reached through another chain of nodes: the distances differ by rounding only.
    Node* head = engine.CreateNode("Head");
    head->SetPosition({-4, 1.3f, 43.7f});
    head->SetEulerAngles({11, -17, 5});
    Node* plate = engine.CreateNode("8", head);
    plate->AddComponent<DiscCollider>()->radius = 1.5f;
    Node* core = engine.CreateNode("Core", head);
    // A turn about local z leaves the disc in the head's own plane, but its world pose now comes
    // from a longer chain of products than the plate's.
    core->SetLocalEulerAngles({0, 0, 77});
    core->SetLocalScale({0.37f, 0.37f, 0.37f});
    Node* centre = engine.CreateNode("12", core);
    // Dividing by the 0.37 scale of the parent cancels it: the world radius is 0.5, smaller than
    // the plate's 1.5, so this disc must win the tie.
    centre->AddComponent<DiscCollider>()->radius = 0.5f / 0.37f;
    int struck = 0;
    // Fifty slightly different rays, because a rounding error may favour the wrong disc for some
    // aims and not for others.
    for (int i = 0; i < 50; ++i) {
        // i % 7 picks the column and the whole-number division i / 7 the row. The aim stays
        // between -0.03 and 0.024 across and between -0.02 and 0.036 up, well inside both discs.
        glm::vec3 aim =
            head->TransformPoint({0.009f * static_cast<float>(i % 7) - 0.03f, 0.008f * (i / 7) - 0.02f, 0});
        glm::vec3 from(0.3f * static_cast<float>(i % 5), 1.5f, 0);
        if (HitName(from, aim - from) == "12") ++struck;
    }
    EXPECT_EQ(struck, 50) << "the centre piece wins every time, never the plate behind it by a rounding";
}

// Guards the other side of the tie rule: a gap of 0.01 at distance 10 is real depth. If it counted
// as a tie, the smaller "10" would wrongly win on the second board too.
TEST_F(PhysicsTest, StackedDiscsGoToTheNearestFace) {
    // Inner rings standing out toward the shooter win; a ring set behind is hidden by the one in front.
    Board({0, 0, 10}, {{10, 0.5f}, {9, 1.0f}}, 0.01f);  // "10" in front
    Board({5, 0, 10}, {{9, 1.0f}, {10, 0.5f}}, 0.01f);  // "10" behind
    EXPECT_EQ(HitName({0, 0, 0}), "10");
    EXPECT_EQ(HitName({5, 0, 0}), "9");
    auto hit = Raycast({5, 0, 0}, kForward, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 10.0f, 1e-4f);
    // The normal points back at the shooter, against the ray.
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-5f);
}

// Five colliders lie on one line: the sphere, three rings that tie at 10, and the wall. The list
// must be sorted by distance first and by ring size only within the tie.
TEST_F(PhysicsTest, RaycastAllListsEveryHitNearestFirstWithCoplanarTiesSmallestFirst) {
    Board({0, 0, 10}, {{8, 1.5f}, {9, 1.0f}, {10, 0.5f}});
    Node* wall = engine.CreateNode("Wall");
    wall->SetPosition({0, 0, 20});
    wall->AddComponent<BoxCollider>()->size = {10, 10, 1};
    Node* near = engine.CreateNode("Near");
    near->SetPosition({0, 0, 5});
    near->AddComponent<SphereCollider>()->radius = 0.25f;

    auto hits = RaycastAll({0, 0, 0}, kForward, 100.0f);
    std::vector<std::string> names;
    for (const auto& hit : hits)
        names.push_back(hit.node->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "10", "9", "8", "Wall"}));
    // The wall is 1 thick and centred at 20, so its near face is at 19.5.
    EXPECT_NEAR(hits.back().distance, 19.5f, 1e-4f);
    // The nearest surface is the sphere's at 5 - 0.25 = 4.75, just out of reach of a ray of length
    // 4.
    EXPECT_TRUE(RaycastAll({0, 0, 0}, kForward, 4.0f).empty());
}

// Three boxes stand in line, "Ignored" at 2, "Front" at 5 and "Back" at 9. The name that comes
// back is the nearest box whose layer the mask lets through.
TEST_F(PhysicsTest, LayerMaskSkipsOtherLayersAndTheDefaultMaskSkipsIgnoreRaycast) {
    // Define gives the layer's index. A mask holds one bit for each layer, so the index has to be
    // shifted, as in 1u << bonus, before it is used as one.
    int bonus = engine::Layers::Define("BonusGold");
    Node* front = engine.CreateNode("Front");
    front->SetPosition({0, 0, 5});
    front->SetLayer(bonus);
    front->AddComponent<BoxCollider>();
    Node* back = engine.CreateNode("Back");
    back->SetPosition({0, 0, 9});
    back->AddComponent<BoxCollider>();
    Node* ignored = engine.CreateNode("Ignored");
    ignored->SetPosition({0, 0, 2});
    ignored->SetLayer(engine::Layers::NameToLayer("Ignore Raycast"));
    ignored->AddComponent<BoxCollider>();

    auto name = [](const std::optional<engine::RaycastHit>& hit) { return hit ? hit->node->name() : "miss"; };
    EXPECT_EQ(name(Raycast({0, 0, 0}, kForward, 100.0f)), "Front");
    // Clearing a single bit keeps the rest of the default mask, so "Ignored" stays skipped as well
    // and the ray goes on to "Back".
    EXPECT_EQ(
        name(Raycast({0, 0, 0}, kForward, 100.0f, engine::Physics::kDefaultRaycastLayers & ~(1u << bonus))),
        "Back");
    EXPECT_EQ(name(Raycast({0, 0, 0}, kForward, 100.0f, 1u << bonus)), "Front");
    EXPECT_EQ(name(Raycast({0, 0, 0}, kForward, 100.0f, engine::Physics::kAllLayers)), "Ignored");
    // An empty mask lets no layer through; it does not stand for the default.
    EXPECT_EQ(name(Raycast({0, 0, 0}, kForward, 100.0f, 0u)), "miss");
}

// The trigger stands in front of the solid box, so ignoring triggers must let the ray pass through
// to the box behind and not end it in a miss.
TEST_F(PhysicsTest, TriggersAreStruckUnlessTheQueryIgnoresThem) {
    Node* trigger = engine.CreateNode("Trigger");
    trigger->SetPosition({0, 0, 3});
    trigger->AddComponent<BoxCollider>()->isTrigger = true;
    Node* solid = engine.CreateNode("Solid");
    solid->SetPosition({0, 0, 6});
    solid->AddComponent<BoxCollider>();
    EXPECT_EQ(Raycast({0, 0, 0}, kForward)->node, trigger);
    auto hit = Raycast({0, 0, 0}, kForward, 100.0f, engine::Physics::kDefaultRaycastLayers,
                       engine::TriggerQuery::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, solid);
}

// One ray and the result expected from it, for tests that run a table of rays against a single
// shape.
struct ShapeCase {
    const char* label;
    glm::vec3 origin;
    glm::vec3 direction;
    float distance;  // < 0: no hit
    // Compared only when a hit is expected; rows for a miss leave it empty.
    glm::vec3 normal;
};

// A unit box stretched to 4 along its local x and turned 90 degrees about y: it lies along world z.
TEST_F(PhysicsTest, ScaledTurnedBoxGivesDistancePointAndNormalOfTheStruckFace) {
    Node* node = engine.CreateNode("Box");
    node->SetPosition({0, 0, 10});
    node->SetEulerAngles({0, 90, 0});
    node->SetLocalScale({4, 1, 1});
    node->AddComponent<BoxCollider>()->size = {1, 1, 1};
    // The box reaches from z = 8 to 12 and 0.5 to each side in x and y. From z = 20 the far end is
    // 20 - 12 = 8 away. The ray across x at z = 11.5 strikes only because the long side was turned
    // onto z. The slanted ray is already at x = 2.4 when it reaches z = 8, so it passes by.
    const ShapeCase cases[] = {
        {"along z to the near end", {0, 0, 0}, {0, 0, 1}, 8.0f, {0, 0, -1}},
        {"along -z to the far end", {0, 0, 20}, {0, 0, -1}, 8.0f, {0, 0, 1}},
        {"across x, thin side", {-5, 0, 11.5f}, {1, 0, 0}, 4.5f, {-1, 0, 0}},
        {"down onto the top", {0, 5, 9}, {0, -1, 0}, 4.5f, {0, 1, 0}},
        {"past the far end", {0, 0, 0}, {0.3f, 0, 1}, -1.0f, {}},
        {"beside it", {0.6f, 0, 0}, {0, 0, 1}, -1.0f, {}},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, -1.0f, {}},
    };
    for (const ShapeCase& c : cases) {
        auto hit = Raycast(c.origin, c.direction, 100.0f);
        if (c.distance < 0.0f) {
            EXPECT_FALSE(hit) << c.label;
            // A miss has no distance, point or normal to compare.
            continue;
        }
        ASSERT_TRUE(hit) << c.label;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.label;
        // Distances are lengths in the world, so the direction is brought to length 1 before it is
        // multiplied.
        glm::vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::distance(hit->point, expectedPoint), 0.0f, 1e-4f) << c.label;
        EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0.0f, 1e-4f) << c.label;
    }
}

// Uneven scale does not turn a sphere into an ellipsoid: the largest factor, 3, applies all round
// and makes the radius 0.5 * 3 = 1.5. The centre offset still follows the scale of its own axis.
TEST_F(PhysicsTest, SphereStaysRoundWithItsRadiusScaledByTheLargestAxis) {
    Node* node = engine.CreateNode("Ball");
    node->SetPosition({0, 0, 10});
    node->SetLocalScale({1, 3, 1});
    auto* sphere = node->AddComponent<SphereCollider>();
    sphere->radius = 0.5f;
    sphere->center = {0, 0, 1.0f / 3.0f};  // off-centre along local z, where the scale is 1
    const float r = 1.5f;
    const glm::vec3 c(0, 0, 10 + 1.0f / 3.0f);
    auto hit = Raycast({-10, 0, c.z}, {1, 0, 0}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 10.0f - r, 1e-4f);
    EXPECT_NEAR(glm::distance(hit->normal, glm::vec3(-1, 0, 0)), 0.0f, 1e-5f);
    // Off the axis by 0.9: enters at sqrt(r^2 - 0.81) before the centre.
    hit = Raycast({-10, 0.9f, c.z}, {1, 0, 0}, 100.0f);
    ASSERT_TRUE(hit);
    // sqrt(2.25 - 0.81) = 1.2, so the ray enters at 10 - 1.2 = 8.8 and the normal is (-1.2, 0.9,
    // 0) / 1.5 = (-0.8, 0.6, 0).
    float half = std::sqrt(r * r - 0.81f);
    EXPECT_NEAR(hit->distance, 10.0f - half, 1e-4f);
    EXPECT_NEAR(glm::distance(hit->normal, glm::normalize(glm::vec3(-half, 0.9f, 0))), 0.0f, 1e-4f);
    EXPECT_FALSE(Raycast({-10, 1.6f, c.z}, {1, 0, 0}, 100.0f));
    // The surface is 8.5 away, so a limit of 8 ends the ray before it.
    EXPECT_FALSE(Raycast({-10, 0, c.z}, {1, 0, 0}, 8.0f)) << "beyond maxDistance";
}

// A shot may start inside the bullet's own colliders. They must not block it, whichever of the
// three shapes holds the origin.
TEST_F(PhysicsTest, RayStartingInsideAShapeIgnoresItAndStrikesWhatLiesBeyond) {
    Node* bullet = engine.CreateNode("Bullet");
    bullet->AddComponent<SphereCollider>()->radius = 0.2f;
    bullet->AddComponent<BoxCollider>()->size = {0.1f, 0.1f, 0.6f};
    bullet->AddComponent<CapsuleCollider>()->direction = 2;
    Node* target = engine.CreateNode("Target");
    target->SetPosition({0, 0, 7});
    target->AddComponent<BoxCollider>();
    auto hit = Raycast({0, 0, 0}, kForward, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, target);
    EXPECT_NEAR(hit->distance, 6.5f, 1e-4f);
    // Backwards there is nothing but the bullet itself, and leaving a shape from within does not
    // count as striking it.
    EXPECT_FALSE(Raycast({0, 0, 0}, -kForward, 100.0f));
}

TEST_F(PhysicsTest, CapsuleIsStruckOnItsSideAndOnItsRoundEnd) {
    Node* node = engine.CreateNode("Capsule");
    node->SetPosition({0, 0, 10});
    auto* capsule = node->AddComponent<CapsuleCollider>();
    capsule->direction = 2;  // lies along z
    capsule->radius = 0.5f;
    // The height includes both round ends. The capsule reaches from z = 8.5 to 11.5, with a
    // straight part from 9 to 11, so the side ray at 10.8 meets the cylinder and the one at 11.9
    // passes by.
    capsule->height = 3.0f;
    auto end = Raycast({0, 0, 0}, kForward, 100.0f);
    ASSERT_TRUE(end);
    EXPECT_NEAR(end->distance, 8.5f, 1e-4f);
    EXPECT_NEAR(end->normal.z, -1.0f, 1e-4f);
    auto side = Raycast({-5, 0, 10.8f}, {1, 0, 0}, 100.0f);
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->distance, 4.5f, 1e-4f);
    EXPECT_NEAR(side->normal.x, -1.0f, 1e-4f);
    EXPECT_FALSE(Raycast({-5, 0, 11.9f}, {1, 0, 0}, 100.0f)) << "past the rounded end";
}

// The scale makes half-axes of 2 along x and 1 along y. x = 1.8 is inside and y = 1.2 outside,
// while (1, 0.5) gives 1/4 + 1/4 = 0.5, below 1 and so inside.
TEST_F(PhysicsTest, DiscStretchedByScaleBecomesAnEllipseAndIsStruckFromBothFaces) {
    Node* node = engine.CreateNode("Disc");
    node->SetPosition({0, 0, 10});
    node->SetLocalScale({2, 1, 1});
    node->AddComponent<DiscCollider>()->radius = 1.0f;
    EXPECT_TRUE(Raycast({1.8f, 0, 0}, kForward, 100.0f));
    EXPECT_FALSE(Raycast({0, 1.2f, 0}, kForward, 100.0f));
    auto back = Raycast({1.0f, 0.5f, 20}, -kForward, 100.0f);
    ASSERT_TRUE(back);
    // Struck from behind, the normal turns to face that shooter.
    EXPECT_NEAR(back->normal.z, 1.0f, 1e-5f);
    // This ray runs within the disc's plane and has no single crossing point.
    EXPECT_FALSE(Raycast({-5, 0, 10}, {1, 0, 0}, 100.0f)) << "edge-on";
}

TEST_F(PhysicsTest, QueriesFollowMovesActivationAndDestruction) {
    Node* node = engine.CreateNode("Target");
    node->SetPosition({0, 0, 5});
    auto* box = node->AddComponent<BoxCollider>();
    ASSERT_TRUE(Raycast({0, 0, 0}, kForward));
    // A default box is 1 wide, so its near face is half a unit before the node.
    EXPECT_NEAR(Raycast({0, 0, 0}, kForward)->distance, 4.5f, 1e-5f);

    node->SetPosition({0, 0, 8});  // a cached pose must not survive a move
    EXPECT_NEAR(Raycast({0, 0, 0}, kForward)->distance, 7.5f, 1e-5f);
    node->SetPosition({3, 0, 8});
    EXPECT_FALSE(Raycast({0, 0, 0}, kForward));
    node->SetPosition({0, 0, 8});

    // The collider and its node have separate switches. Each is turned back on before the next is
    // tried, so every miss has one cause.
    box->SetEnabled(false);
    EXPECT_FALSE(Raycast({0, 0, 0}, kForward));
    box->SetEnabled(true);
    node->SetActive(false);
    EXPECT_FALSE(Raycast({0, 0, 0}, kForward));
    node->SetActive(true);
    EXPECT_TRUE(Raycast({0, 0, 0}, kForward));

    engine.Destroy(node);
    // The checks come after a frame has run; by then the collider has also left the world's count.
    Frame();
    EXPECT_FALSE(Raycast({0, 0, 0}, kForward));
    EXPECT_EQ(engine.Service<engine::PhysicsWorld>().colliderCount(), 0);
}

// The collider sits on the child while only the parent is moved. The ray before the move matters,
// since it gives the world a chance to keep the old pose.
TEST_F(PhysicsTest, MovingAParentMovesTheChildCollider) {
    Node* board = Board({0, 0, 10}, {{10, 0.5f}});
    ASSERT_EQ(HitName({0, 0, 0}), "10");
    board->SetPosition({4, 0, 10});
    EXPECT_EQ(HitName({0, 0, 0}), "miss");
    EXPECT_EQ(HitName({4, 0, 0}), "10");
}

// A zero direction cannot be brought to length 1 and a zero scale cannot be inverted. Both must
// end in a plain miss.
TEST_F(PhysicsTest, ZeroDirectionOrZeroScaleStrikesNothing) {
    Node* node = engine.CreateNode("Flat");
    node->SetPosition({0, 0, 5});
    node->AddComponent<BoxCollider>();
    EXPECT_FALSE(Raycast({0, 0, 0}, glm::vec3(0.0f)));
    node->SetLocalScale({0, 1, 1});
    EXPECT_FALSE(Raycast({0, 0, 0}, kForward));
}

TEST_F(PhysicsTest, SceneFileDeclaresCollidersAndRigidBody) {
    engine::RegisterEngineComponents();
    engine::RegisterEngineComponents();  // idempotent
    auto scene = engine::Json::parse(R"({"nodes": [{
        "name": "Stage", "children": [{
            "name": "12", "tag": "ScoreHitPoint", "layer": "BonusCash", "position": [0, 0, 20],
            "components": [{"type": "DiscCollider", "radius": 0.4, "isTrigger": true, "center": [0, 0, 0.5]}]
        }, {
            "name": "Bullet", "components": [{"type": "Rigidbody", "isKinematic": true, "velocity": [0, 0, 30]},
                                             {"type": "CapsuleCollider", "radius": 0.1, "height": 0.5, "direction": 2}]
        }]}]})");
    ASSERT_TRUE(engine.LoadSceneFromJson(scene, "PhysicsScene"));
    // The bullet's capsule surrounds the origin and is passed over. The disc is a trigger, which
    // the default query strikes.
    auto hit = Raycast({0, 0, 0}, kForward, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node->name(), "12");
    EXPECT_EQ(hit->node->tag(), "ScoreHitPoint");
    EXPECT_EQ(hit->node->layer(), engine::Layers::NameToLayer("BonusCash"));
    // The node's z of 20 plus the collider's centre offset of 0.5.
    EXPECT_NEAR(hit->distance, 20.5f, 1e-4f);
    auto* body = engine.FindNode("Stage/Bullet")->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FLOAT_EQ(body->velocity.z, 30.0f);
}

// The world keeps each collider's bounds between rays: whatever changes between two rays is seen by the
// second.
TEST_F(PhysicsTest, RaysSeeWhatMovedOrChangedSinceTheLastRay) {
    Node* board = Board({0, 0, 10}, {{10, 0.2f}, {9, 0.4f}, {8, 0.6f}});
    Node* box = engine.CreateNode("Box");
    box->SetPosition({5, 0, 8});
    auto* boxCollider = box->AddComponent<BoxCollider>();
    EXPECT_EQ(HitName({0, 0, 0}), "10");
    EXPECT_EQ(HitName({5, 0, 0}), "Box");

    board->SetPosition({0, 3, 10});  // the parent moves: every ring moves with it
    EXPECT_EQ(HitName({0, 0, 0}), "miss");
    // 0.3 from the board's new centre: outside the 0.2 ring and inside the 0.4 one.
    EXPECT_EQ(HitName({0, 3.3f, 0}), "9");

    boxCollider->size = {0.2f, 0.2f, 0.2f};  // the shape shrinks without the node moving
    EXPECT_EQ(HitName({5, 0.3f, 0}), "miss");
    // The box now covers y from 0.2 to 0.4, so the ray at 0.3 that just missed it strikes.
    boxCollider->center = {0, 0.3f, 0};
    EXPECT_EQ(HitName({5, 0.3f, 0}), "Box");

    // One ring of the board moves on its own: it no longer shares the others' plane.
    Node* nine = board->Find("9");
    ASSERT_NE(nine, nullptr);
    // Puts the ring at (2, 3, 9) in the world, so it must be found at its new place and be gone
    // from the old one. A ray 0.5 above the board's centre still meets only "8".
    nine->SetLocalPosition({2, 0, -1});
    EXPECT_EQ(HitName({2, 3.3f, 0}), "9");
    EXPECT_EQ(HitName({0, 3.5f, 0}), "8");
    EXPECT_EQ(HitName({0, 3.1f, 0}), "10");

    // A collider switched off and on again, and one destroyed, between rays.
    boxCollider->SetEnabled(false);
    EXPECT_EQ(HitName({5, 0.3f, 0}), "miss");
    boxCollider->SetEnabled(true);
    EXPECT_EQ(HitName({5, 0.3f, 0}), "Box");
    engine::Destroy(board->Find("10"));
    Frame();
    // With "10" destroyed and "9" moved away, only the largest ring is left at this point.
    EXPECT_EQ(HitName({0, 3.1f, 0}), "8");
}

}  // namespace
}  // namespace rr::test
