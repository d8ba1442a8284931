/*
 * Checks cameras, lights, mesh renderers, particles and trails through the state of their
 * components, not through pixels. Components are added in code or loaded from scene JSON, then
 * switched, destroyed or left to run. Time passes only through Frame and Frames, and the expected
 * counts fit frames of a sixtieth of a second. The static Main lookups of Camera and Light are
 * asked again after each change, since the answer must follow what is switched on at that moment.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/EngineComponents.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using engine::Camera;
using engine::MeshRenderer;
using engine::Node;
using engine::ParticleSystem;

class RenderingTest : public EngineTest {
  protected:
    // Runs before each test body, because the JSON scenes name their component types by string.
    RenderingTest() { engine::RegisterEngineComponents(); }

    // Gives each camera its own node, so a test can switch off the node or the component
    // separately.
    Camera* AddCamera(const char* name, float depth) {
        Node* node = engine.CreateNode(name);
        auto* camera = node->AddComponent<Camera>();
        camera->depth = depth;
        return camera;
    }
};

// The highest depth wins, here 1, then 0, then -1. A camera drops out when its node is inactive or
// when it is disabled itself.
TEST_F(RenderingTest, MainCameraIsTheDeepestEnabledCameraOnAnActiveNode) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* player = AddCamera("PlayerCamera", 0);
    Camera* follow = AddCamera("BulletFollowCamera", 1);
    Camera* ui = AddCamera("UICamera", -1);
    EXPECT_EQ(Camera::Main(), follow);
    follow->node()->SetActive(false);
    EXPECT_EQ(Camera::Main(), player);
    // The player camera stays disabled from here on, which is why the last check falls back to the
    // UI camera and not to this one.
    player->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), ui);
    follow->node()->SetActive(true);
    EXPECT_EQ(Camera::Main(), follow);
    engine.Destroy(follow->node());
    Frame();
    EXPECT_EQ(Camera::Main(), ui);
}

// Intensity decides: the sun's 0.7 beats the fill light's 0.2. With the sun out of play the fill
// light takes over, and with no light left the answer is null.
TEST_F(RenderingTest, SceneSunIsTheBrightestEnabledLightReadFromTheFile) {
    EXPECT_EQ(engine::Light::Main(), nullptr) << "a scene without a light leaves the renderer its default";
    auto scene = engine::Json::parse(R"({"nodes": [
        {"name": "Sun", "rotation": [30, 45, 0], "components": [{"type": "Light", "color": [1, 0.8, 0.6, 1],
         "intensity": 0.7, "ambientSkyColor": [0.5, 0.6, 0.7, 1], "ambientGroundColor": [0.3, 0.2, 0.1, 1],
         "fogDensity": 0.01}]},
        {"name": "Fill", "components": [{"type": "Light", "intensity": 0.2}]}]})");
    ASSERT_TRUE(engine.LoadSceneFromJson(scene, "LitScene"));
    engine::Light* sun = engine.FindNode("Sun")->GetComponent<engine::Light>();
    engine::Light* fill = engine.FindNode("Fill")->GetComponent<engine::Light>();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(engine::Light::Main(), sun);
    EXPECT_EQ(sun->color, glm::vec4(1.0f, 0.8f, 0.6f, 1.0f));
    EXPECT_EQ(sun->ambientGroundColor, glm::vec4(0.3f, 0.2f, 0.1f, 1.0f));
    EXPECT_FLOAT_EQ(sun->fogDensity, 0.01f);
    // It shines along its node's forward axis: pitched down 30 degrees, turned 45 to the right.
    const glm::vec3 way = sun->node()->forward();
    // A pitch of 30 degrees gives y = -sin 30 = -0.5. The 45 degree turn splits the rest evenly,
    // so x and z are both about 0.61.
    EXPECT_NEAR(way.y, -0.5f, 1e-4f);
    EXPECT_NEAR(way.x, way.z, 1e-4f);
    EXPECT_GT(way.z, 0.0f);

    // An inactive node and a disabled component must each hand over to the fill light, so the sun
    // is restored between the two.
    sun->node()->SetActive(false);
    EXPECT_EQ(engine::Light::Main(), fill);
    sun->node()->SetActive(true);
    sun->SetEnabled(false);
    EXPECT_EQ(engine::Light::Main(), fill);
    sun->SetEnabled(true);
    engine.Destroy(sun->node());
    engine.Destroy(fill->node());
    Frame();
    EXPECT_EQ(engine::Light::Main(), nullptr);
}

TEST_F(RenderingTest, RendererMaterialsComeFromTheFileAndBlinkPropertiesCanBeSet) {
    auto scene = engine::Json::parse(R"({"nodes": [{"name": "Board", "components": [{"type": "MeshRenderer",
        "mesh": "disc", "castShadows": false, "materials": [
            {"name": "Face", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Graphics/Texture/board"}},
            {"name": "Number", "colors": {"_TintColor": [0, 0, 0, 0]}, "floats": {"_Glow": 0.5}}]}]},
        {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 30, "motionBlur": true}]}]})");
    ASSERT_TRUE(engine.LoadSceneFromJson(scene, "RenderScene"));
    auto* renderer = engine.FindNode("Board")->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, engine::MeshPrimitive::disc);
    EXPECT_FALSE(renderer->castShadows);
    // Materials keep the order of the file: index 0 is "Face" and index 1 "Number".
    ASSERT_EQ(renderer->materialCount(), 2);
    EXPECT_EQ(renderer->materials[0].GetTexture("_MainTex"), "Graphics/Texture/board");
    // Held by reference, so the setters below change the renderer's own material and not a copy.
    engine::Material& number = renderer->materials[1];
    EXPECT_TRUE(number.HasProperty("_TintColor"));
    EXPECT_FALSE(number.HasProperty("_MainTex"));
    EXPECT_FLOAT_EQ(number.GetFloat("_Glow"), 0.5f);
    // This material had no such texture in the file; setting it adds the property.
    number.SetTexture("_MainTex", "Graphics/Texture/alert_10");
    number.SetColor("_TintColor", {1, 0, 0, 1});
    EXPECT_EQ(number.GetTexture("_MainTex"), "Graphics/Texture/alert_10");
    EXPECT_FLOAT_EQ(number.GetColor("_TintColor").r, 1.0f);
    EXPECT_EQ(renderer->materials[0].GetColor("_TintColor"), glm::vec4(1.0f)) << "unset colours read white";

    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30.0f);
    EXPECT_TRUE(camera->motionBlur);

    // The capture has to exist before the bad scene is loaded, or the message would go unseen.
    engine::LogCapture log;
    // A colour needs four parts. One with three fails the whole load, and the log names the
    // property.
    auto bad = engine::Json::parse(R"({"nodes": [{"name": "Board", "components": [{"type": "MeshRenderer",
        "materials": [{"colors": {"_Color": [1, 1, 1]}}]}]}]})");
    EXPECT_FALSE(engine.LoadSceneFromJson(bad, "BadRenderScene"));
    EXPECT_TRUE(log.Contains("_Color"));
}

// The camera stands at z = -5 and looks along +z, so a point at z = 5 is 10 ahead. A right-handed
// view would give -10 here. A point 2 to the right must keep a positive x.
TEST_F(RenderingTest, CameraLooksAlongItsForwardAxisInALeftHandedView) {
    Camera* camera = AddCamera("Camera", 0);
    camera->node()->SetPosition({0, 1, -5});
    glm::vec4 ahead = camera->ViewMatrix() * glm::vec4(0, 1, 5, 1);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-5f) << "in front of the camera is +z in view space";
    glm::vec4 right = camera->ViewMatrix() * glm::vec4(2, 1, -5, 1);
    EXPECT_NEAR(right.x, 2.0f, 1e-5f);
}

TEST_F(RenderingTest, LoopingParticlesReachASteadyCountAndFadeOutAfterStop) {
    Node* node = engine.CreateNode("Smoke");
    auto* particles = node->AddComponent<ParticleSystem>();
    particles->emissionRate = 30.0f;
    particles->startLifetime = 1.0f;
    particles->startSpeed = 2.0f;
    // Pushes the particles sideways along y only, so the checks on z below depend on the start
    // speed alone.
    particles->velocityOverLifetime = {0, 1, 0};
    EXPECT_FALSE(particles->isPlaying());
    // Playing on awake begins with the first frame, not when the component is added.
    Frame();
    EXPECT_TRUE(particles->isPlaying()) << "plays on awake";
    // Two seconds, twice the lifetime, so the first particles have died and the count has levelled
    // off at 30 a second * 1 second = 30.
    Frames(120);
    EXPECT_NEAR(particles->particleCount(), 30, 2);
    float farthest = 0.0f;
    for (const engine::Particle& p : particles->particles()) {
        EXPECT_GE(p.position.z, 0.0f) << "emitted forward";
        EXPECT_LE(p.age, p.lifetime);
        farthest = std::max(farthest, p.position.z);
    }
    // At the edge of the cone a particle gets 2 * cos 25 = 1.8 forward in its second of life,
    // which leaves room above 1.5.
    EXPECT_GT(farthest, 1.5f) << "a second at speed 2 within 25 degrees of forward";
    particles->Stop();
    EXPECT_FALSE(particles->isPlaying());
    Frames(10);
    EXPECT_GT(particles->particleCount(), 0) << "live particles stay after Stop";
    // Together with the 10 frames before, this is longer than the one second lifetime, so even the
    // youngest particle has gone.
    Frames(60);
    EXPECT_EQ(particles->particleCount(), 0);
}

TEST_F(RenderingTest, OneShotBurstEndsByItselfAndClearEmptiesAtOnce) {
    Node* node = engine.CreateNode("Hit");
    auto* particles = node->AddComponent<ParticleSystem>();
    // Set before the first frame, so that nothing plays until Play is called.
    particles->playOnAwake = false;
    particles->loop = false;
    particles->duration = 0.5f;
    particles->emissionRate = 0.0f;
    particles->burstCount = 12;
    particles->startLifetime = 0.8f;
    EXPECT_FALSE(particles->isPlaying());
    particles->Play();
    // The burst comes out within Play itself; no frame has run yet.
    EXPECT_EQ(particles->particleCount(), 12);
    // After half a second the duration is over and emission ends, but the particles live for 0.8
    // seconds, so the system still counts as playing. Thirty more frames outlast them and it stops
    // by itself.
    Frames(30);
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_FALSE(particles->isEmitting());
    Frames(30);
    EXPECT_EQ(particles->particleCount(), 0);
    EXPECT_FALSE(particles->isPlaying());
    particles->Play();
    particles->Clear();
    EXPECT_EQ(particles->particleCount(), 0);
}

TEST_F(RenderingTest, TrailKeepsTheRecentPathOfItsNode) {
    Node* bullet = engine.CreateNode("Bullet");
    auto* trail = bullet->AddComponent<engine::TrailRenderer>();
    trail->time = 0.25f;
    trail->minVertexDistance = 0.05f;
    for (int i = 0; i < 60; ++i) {
        // Each step of 0.3 is longer than minVertexDistance, so no point is left out for being too
        // close. A quarter second is 15 frames, which with both ends makes 16 points.
        bullet->SetPosition({0, 0, 0.3f * static_cast<float>(i)});
        Frame();
    }
    ASSERT_FALSE(trail->points().empty());
    EXPECT_NEAR(trail->points().size(), 16u, 1u);  // a quarter second of frames
    EXPECT_FLOAT_EQ(trail->points().back().position.z, 0.3f * 59);
    // No frame runs between the two calls, so the switching itself must clear the trail.
    bullet->SetActive(false);
    bullet->SetActive(true);
    EXPECT_TRUE(trail->points().empty()) << "shown again, it starts afresh";
}

}  // namespace
}  // namespace rr::test
