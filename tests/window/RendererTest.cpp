#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"
#include "ui/UiComponents.h"

namespace rr::test {
namespace {

// Renders a small range with a round board and an interface into a hidden window and reads the pixels back.
class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::RegisterEngineComponents();
        ui::RegisterUiComponents();
        platform::SdlWindow::Options options;
        options.visible = false;
        std::string error;
        ASSERT_TRUE(window.Open(options, error)) << error;
        ASSERT_TRUE(renderer.Initialise(error)) << error;
        width = window.drawableWidth();
        height = window.drawableHeight();
        engine.input().SetScreenSize(width, height);
    }

    glm::ivec4 Pixel(int x, int yFromTop) const {
        const unsigned char* p = &pixels[(static_cast<std::size_t>(yFromTop) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    void Render() {
        engine.Step(1.0f / 60.0f);
        renderer.Render(engine, width, height);
        pixels = renderer.ReadPixels(width, height);
    }

    engine::Node* Root(const std::string& name) const {
        for (const auto& root : engine.roots())
            if (root->name() == name) return root.get();
        return nullptr;
    }

    static bool Dark(glm::ivec4 p) { return p.r < 40 && p.g < 40 && p.b < 50; }

    void RenderScene(const std::string& name) {
        // Scene files come from the test's fixtures; pictures from the game's assets.
        ASSERT_TRUE(engine.LoadSceneFromJson(
            *engine::SceneFormat::ParseFile(
                std::filesystem::path(RR_TESTS_DIR) / "window/fixtures/Scenes" / (name + ".json"), name),
            name));
        engine.Step(1.0f / 60.0f);
        renderer.Render(engine, width, height);
        pixels = renderer.ReadPixels(width, height);
    }

    engine::Engine engine;
    platform::SdlWindow window;
    platform::GlRenderer renderer;
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

TEST_F(RendererTest, BoardRingsScoreAreaAndPicturesAreDrawn) {
    RenderScene("RenderRange");
    ASSERT_EQ(static_cast<int>(pixels.size()), width * height * 4);
    // The camera looks straight at the board's centre: the gold 10 ring fills the middle of the screen.
    glm::ivec4 centre = Pixel(width / 2, height / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.g, 150);
    EXPECT_LT(centre.b, 120);
    // A little further out, the red 7/8 band.
    int redAt = -1;
    for (int dx = 0; dx < width / 2; ++dx) {
        glm::ivec4 p = Pixel(width / 2 + dx, height / 2);
        if (p.r > 180 && p.g < 90 && p.b < 90) {
            redAt = dx;
            break;
        }
    }
    EXPECT_GT(redAt, 0) << "no red ring right of the centre";
    // Text in the score area: bright pixels against the sky near the top.
    int textPixels = 0;
    for (int y = 0; y < height / 8; ++y)
        for (int x = 0; x < width; ++x) {
            glm::ivec4 p = Pixel(x, y);
            if (p.r > 240 && p.g > 240 && p.b > 240) ++textPixels;
        }
    EXPECT_GT(textPixels, 200);
    // The coin sprite's gold in the bottom-left corner.
    int gold = 0;
    for (int y = height * 7 / 8; y < height; ++y)
        for (int x = 0; x < width / 4; ++x) {
            glm::ivec4 p = Pixel(x, y);
            if (p.r > 200 && p.g > 140 && p.b < 110) ++gold;
        }
    EXPECT_GT(gold, 100);
    // No missing-texture magenta anywhere.
    int magenta = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            glm::ivec4 p = Pixel(x, y);
            if (p.r > 230 && p.b > 230 && p.g < 40) ++magenta;
        }
    EXPECT_EQ(magenta, 0);
    EXPECT_EQ(renderer.stats().missingTextures, 0);
    EXPECT_GE(renderer.stats().meshes, 11);
}

// A small board straight ahead of the camera, lit by the scene's sun (or by the renderer's default light).
struct SunCase {
    const char* what;
    bool sun;
    glm::vec3 sunRotation;  // Euler degrees; (0, 0, 0) shines down the range onto the board's face
    glm::vec3 sunColor;
    glm::vec3 ambient;  // sky and ground alike
    float gloss;
    glm::ivec3 low, high;  // the centre pixel's channels lie within these
};

TEST_F(RendererTest, MapSunColoursTheBoardItFacesAndLeavesTheTurnedAwayOneToTheAmbient) {
    const SunCase cases[] = {
        {"red sun on the face", true, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 0, {200, 0, 0}, {255, 30, 30}},
        {"sun from behind the board", true, {0, 180, 0}, {1, 0, 0}, {0, 0, 0}, 0, {0, 0, 0}, {30, 30, 30}},
        {"blue sky ambient in the shade",
         true,
         {0, 180, 0},
         {1, 0, 0},
         {0, 0, 0.4f},
         0,
         {0, 0, 80},
         {30, 30, 140}},
        {"matte grey", true, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, 0, {35, 35, 35}, {70, 70, 70}},
        {"glossy grey catches the sun",
         true,
         {0, 0, 0},
         {0.5f, 0.5f, 0.5f},
         {0, 0, 0},
         1,
         {110, 110, 110},
         {255, 255, 255}},
        {"no sun: soft grey default",
         false,
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0},
         0,
         {70, 70, 70},
         {140, 140, 140}},
    };
    for (const SunCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto vec = [](glm::vec3 v) { return engine::Json::array({v.x, v.y, v.z, 1.0f}); };
        engine::Json board = {{"name", "Board"},
                              {"position", {0, 0, 3}},
                              {"scale", 0.5},
                              {"components",
                               {{{"type", "MeshRenderer"},
                                 {"mesh", "quad"},
                                 {"materials",
                                  {{{"name", "Face"},
                                    {"colors", {{"_Color", vec(glm::vec3(0.4f))}}},
                                    {"floats", {{"_Glossiness", c.gloss}}}}}}}}}};
        engine::Json camera = {
            {"name", "Camera"},
            {"components",
             {{{"type", "Camera"}, {"fieldOfView", 30}, {"backgroundColor", vec(glm::vec3(0.0f))}}}}};
        engine::Json sun = {{"name", "Sun"},
                            {"active", c.sun},
                            {"rotation", {c.sunRotation.x, c.sunRotation.y, c.sunRotation.z}},
                            {"components",
                             {{{"type", "Light"},
                               {"color", vec(c.sunColor)},
                               {"intensity", 1},
                               {"ambientSkyColor", vec(c.ambient)},
                               {"ambientGroundColor", vec(c.ambient)},
                               {"fogDensity", 0}}}}};
        // The red cases need a white face to show the light's own colour.
        if (c.sunColor == glm::vec3(1, 0, 0) || c.ambient != glm::vec3(0.0f))
            board["components"][0]["materials"][0]["colors"]["_Color"] = vec(glm::vec3(1.0f));
        engine::Json scene = {{"nodes", {board, camera, sun}}};
        ASSERT_TRUE(engine.LoadSceneFromJson(scene, "SunScene"));
        Render();
        const glm::ivec4 p = Pixel(width / 2, height / 2);
        EXPECT_TRUE(p.r >= c.low.r && p.r <= c.high.r && p.g >= c.low.g && p.g <= c.high.g &&
                    p.b >= c.low.b && p.b <= c.high.b)
            << "centre pixel " << p.r << ", " << p.g << ", " << p.b;
    }
}

// Back faces of closed solids are left out when the camera is outside them: the lit face the camera looks
// at must still show, for a mirrored model too, and from inside a solid its far inner wall must show. A red
// sun from behind the camera lights the near face; the inner walls face away from it and get the grey
// ambient only; the sky is blue.
TEST_F(RendererTest, ClosedSolidsShowTheirFacingSideMirroredOrNotAndTheirInsideAroundTheCamera) {
    struct SolidCase {
        const char* what;
        const char* mesh;
        glm::vec3 position, scale;
        bool lit;  // the near outer face (red) rather than an inner wall (grey)
    };
    const SolidCase cases[] = {
        {"box ahead", "box", {0, 0, 4}, {1, 1, 1}, true},
        {"box ahead, mirrored", "box", {0, 0, 4}, {-1, 1, 1}, true},
        {"cylinder ahead, top cap towards the camera", "cylinder", {0, 0, 4}, {1, 1, 1}, true},
        {"cylinder ahead, mirrored", "cylinder", {0, 0, 4}, {1, -1, 1}, true},
        {"sphere ahead", "sphere", {0, 0, 4}, {1, 1, 1}, true},
        {"sphere ahead, mirrored", "sphere", {0, 0, 4}, {1, 1, -1}, true},
        {"inside a box", "box", {0, 0, 0}, {20, 20, 20}, false},
        {"inside a sphere", "sphere", {0, 0, 0}, {20, 20, 20}, false},
        {"inside a cylinder", "cylinder", {0, 0, 0}, {20, 20, 20}, false},
    };
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto colour = [](float r, float g, float b) { return engine::Json::array({r, g, b, 1.0f}); };
        // The cylinder stands along y: turned to lie along the view, its top cap faces the camera.
        const bool cylinder = std::string(c.mesh) == "cylinder";
        engine::Json solid = {
            {"name", "Solid"},
            {"position", {c.position.x, c.position.y, c.position.z}},
            {"rotation", {cylinder ? 90 : 0, 0, 0}},
            {"scale", {c.scale.x, c.scale.y, c.scale.z}},
            {"components",
             {{{"type", "MeshRenderer"},
               {"mesh", c.mesh},
               {"materials", {{{"name", "Solid"}, {"colors", {{"_Color", colour(1, 1, 1)}}}}}}}}}};
        engine::Json camera = {
            {"name", "Camera"},
            {"components",
             {{{"type", "Camera"}, {"fieldOfView", 30}, {"backgroundColor", colour(0, 0, 1)}}}}};
        engine::Json sun = {{"name", "Sun"},
                            {"components",
                             {{{"type", "Light"},
                               {"color", colour(1, 0, 0)},
                               {"intensity", 1},
                               {"ambientSkyColor", colour(0.3f, 0.3f, 0.3f)},
                               {"ambientGroundColor", colour(0.3f, 0.3f, 0.3f)},
                               {"fogDensity", 0}}}}};
        ASSERT_TRUE(engine.LoadSceneFromJson(engine::Json{{"nodes", {solid, camera, sun}}}, "SolidScene"));
        Render();
        const glm::ivec4 p = Pixel(width / 2, height / 2);
        if (c.lit) {
            EXPECT_GT(p.r, 200) << p.r << ", " << p.g << ", " << p.b;
            EXPECT_LT(p.b, 110) << p.r << ", " << p.g << ", " << p.b;
        } else {
            EXPECT_TRUE(p.r > 40 && p.r < 110 && std::abs(p.r - p.b) < 10)
                << p.r << ", " << p.g << ", " << p.b;
        }
    }
}

// The occlusion-query tally sees each draw's shaded fragments: a sphere shades only the side it shows, about
// as many fragments as the pixels it covers (both its halves would be about half as many again).
TEST_F(RendererTest, FragmentTallyOfASphereIsTheAreaItCovers) {
    auto colour = [](float r, float g, float b) { return engine::Json::array({r, g, b, 1.0f}); };
    engine::Json sphere = {
        {"name", "Ball"},
        {"position", {0, 0, 4}},
        {"components",
         {{{"type", "MeshRenderer"},
           {"mesh", "sphere"},
           {"materials", {{{"name", "Ball"}, {"colors", {{"_TintColor", colour(1, 0, 0)}}}}}}}}}};
    engine::Json camera = {
        {"name", "Camera"},
        {"components", {{{"type", "Camera"}, {"fieldOfView", 30}, {"backgroundColor", colour(0, 0, 1)}}}}};
    ASSERT_TRUE(engine.LoadSceneFromJson(engine::Json{{"nodes", {sphere, camera}}}, "BallScene"));
    renderer.SetCountFragments(true);
    Render();
    renderer.SetCountFragments(false);
    long long red = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            red += Pixel(x, y).r > 200 ? 1 : 0;
    long long ball = 0;
    for (const auto& cost : renderer.drawCosts())
        if (cost.what == "mesh Ball") ball += cost.fragments;
    ASSERT_GT(red, 1000);
    EXPECT_GE(ball, red * 99 / 100);
    EXPECT_LE(ball, red * 102 / 100);
}

TEST_F(RendererTest, SecondMaterialIsBlendedOverTheFirst) {
    RenderScene("ScopePanel");
    EXPECT_EQ(renderer.stats().overlays, 1);
    // Blue base under a half-clear red alert: purple, not the base's blue alone.
    glm::ivec4 p = Pixel(width / 4, height / 4);
    EXPECT_GT(p.r, 100);
    EXPECT_GT(p.b, 80);
    EXPECT_LT(p.g, 60);
}

TEST_F(RendererTest, ScopeViewFollowsTheCameraNarrowingFromItsRest) {
    RenderScene("ScopePanel");
    // An interface without a sight of its own: the renderer draws the reticle.
    Root("UI Root")->Find("Sight")->GetComponent<ui::Sprite>()->spriteName = "coin";
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(renderer.stats().scope);
    EXPECT_FALSE(Dark(Pixel(2, 2)));

    struct Case {
        float fieldOfView;
        bool scope;
    };
    for (Case c :
         {Case{40.0f, false}, Case{36.0f, true}, Case{30.0f, true}, Case{15.0f, true}, Case{60.0f, false}}) {
        camera->fieldOfView = c.fieldOfView;
        Render();
        SCOPED_TRACE(c.fieldOfView);
        EXPECT_EQ(renderer.stats().scope, c.scope);
        EXPECT_EQ(Dark(Pixel(2, 2)), c.scope) << "corner";
        EXPECT_EQ(Dark(Pixel(width / 2, 4)), c.scope) << "top edge";
        // Inside the sight, off the reticle's hairs, the range stays in view.
        EXPECT_FALSE(Dark(Pixel(width / 2 + width / 5, height / 2 + width / 5))) << "inside the circle";
        EXPECT_EQ(renderer.stats().scopeReticle, c.scope);
        if (c.scope) {
            // The reticle's hair crosses the middle of the screen.
            int hair = 0;
            for (int x = width / 4; x < width / 2 - 20; ++x)
                hair += Dark(Pixel(x, height / 2)) ? 1 : 0;
            EXPECT_GT(hair, width / 8);
        }
    }
}

TEST_F(RendererTest, ScopeLeavesTheReticleToAnInterfaceThatHasOne) {
    RenderScene("ScopePanel");
    engine::Node* sight = Root("UI Root")->Find("Sight");
    ASSERT_NE(sight, nullptr);
    engine::Camera::Main()->fieldOfView = 30.0f;
    for (bool shown : {false, true}) {
        sight->SetActive(shown);
        Render();
        EXPECT_TRUE(renderer.stats().scope);
        EXPECT_FALSE(renderer.stats().scopeReticle) << "interface sight shown: " << shown;
    }
}

TEST_F(RendererTest, MissingPictureIsDrawnMagenta) {
    RenderScene("ScopePanel");
    EXPECT_EQ(renderer.stats().missingTextures, 0);
    Root("UI Root")->Find("Lost")->SetActive(true);
    Render();
    EXPECT_GE(renderer.stats().missingTextures, 1);
    glm::ivec4 p = Pixel(width / 2, height / 2 + height * 500 / 1280);
    EXPECT_GT(p.r, 230);
    EXPECT_LT(p.g, 40);
    EXPECT_GT(p.b, 230);
}

// A label whose text changes every frame (a timer) leaves its old readings behind: the uploaded texts stay
// within the cache's bound while the current one is still drawn.
TEST_F(RendererTest, TextsOfAChangingLabelStayWithinTheCacheBound) {
    RenderScene("RenderRange");
    auto* score = Root("UI Root")->Find("Score")->GetComponent<ui::Label>();
    ASSERT_NE(score, nullptr);
    const int frames = static_cast<int>(platform::GlRenderer::kTextCacheLimit) * 3;
    int most = 0;
    for (int i = 0; i < frames; ++i) {
        score->SetText("TIME " + std::to_string(1000 + i));
        engine.Step(1.0f / 60.0f);
        renderer.Render(engine, width, height);
        most = std::max(most, renderer.stats().textCacheEntries);
    }
    EXPECT_LE(most, static_cast<int>(platform::GlRenderer::kTextCacheLimit) + 1);
    const auto& labels = renderer.stats().labels;
    auto drawn = std::find_if(labels.begin(), labels.end(), [&](const auto& l) { return l.label == score; });
    ASSERT_NE(drawn, labels.end());
    EXPECT_GT(drawn->ink.width, 0.0f);
}

TEST_F(RendererTest, SlicedPanelKeepsItsPictureCornersWhenLarge) {
    RenderScene("SlicedPanel");
    auto* window = Root("UI Root")->Find("Window")->GetComponent<ui::Sprite>();
    ASSERT_NE(window, nullptr);
    // The 600 x 800 panel is centred; its top-left corner sits at UI (-300, 400).
    const float scale = static_cast<float>(width) / 720.0f;
    auto at = [&](float right, float down) {
        return Pixel(static_cast<int>(static_cast<float>(width) * 0.5f + (-300.0f + right) * scale),
                     static_cast<int>(static_cast<float>(height) * 0.5f - (400.0f - down) * scale));
    };
    auto panel = [](glm::ivec4 p) { return p.r > 200 && p.b < 110; };
    auto background = [](glm::ivec4 p) { return p.b > 150; };
    struct Probe {
        const char* what;
        float right, down;
        bool slicedPanel, wholePanel;
    };
    const Probe probes[] = {
        {"just inside the rounded corner", 8, 8, false, false},
        {"diagonally past the corner's curve", 40, 40, true, false},
        {"a few units in from the left edge", 12, 400, true, false},
        {"a few units down from the top edge", 300, 12, true, false},
        {"middle", 300, 400, true, true},
    };
    for (const float border : {24.0f, 0.0f}) {
        window->border = glm::vec4(border);
        Render();
        for (const Probe& probe : probes) {
            const glm::ivec4 p = at(probe.right, probe.down);
            const bool expected = border > 0.0f ? probe.slicedPanel : probe.wholePanel;
            EXPECT_EQ(panel(p), expected)
                << probe.what << " border " << border << " rgb " << p.r << "," << p.g << "," << p.b;
            if (!expected) {
                EXPECT_TRUE(background(p)) << probe.what << " border " << border;
            }
        }
    }

    // A horizontal fill still cuts across the whole sliced widget, not each piece.
    window->border = glm::vec4(24.0f);
    window->fillDirection = ui::FillDirection::Horizontal;
    window->SetFillAmount(0.5f);
    Render();
    EXPECT_TRUE(panel(at(150, 400)));
    EXPECT_TRUE(panel(at(290, 400)));
    EXPECT_TRUE(background(at(310, 400)));
    EXPECT_TRUE(background(at(588, 400))) << "the right edge piece is past the fill";
}

TEST_F(RendererTest, ScrollViewContentIsCutToItsWindowAndNestedWindowsIntersect) {
    RenderScene("ScrollClip");
    // The list's 400 x 400 window is centred; its red rows run 1200 units tall, a wide white caption
    // crosses it, and a green tile sits in a 200 x 60 window at (250, 100) that reaches out of the list.
    const float scale = static_cast<float>(width) / 720.0f;
    auto at = [&](float x, float y) {
        return Pixel(static_cast<int>(static_cast<float>(width) * 0.5f + x * scale),
                     static_cast<int>(static_cast<float>(height) * 0.5f - y * scale));
    };
    auto red = [](glm::ivec4 p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    auto green = [](glm::ivec4 p) { return p.g > 200 && p.r < 60 && p.b < 60; };
    auto sky = [](glm::ivec4 p) { return p.b > 200 && p.r < 60 && p.g < 80; };
    auto white = [](glm::ivec4 p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    struct Probe {
        const char* what;
        float x, y;
        bool (*expected)(glm::ivec4);
    };
    const Probe probes[] = {
        {"rows inside the window", 0, 150, red},
        {"rows above the window", 0, 300, sky},
        {"rows below the window", 0, -300, sky},
        {"tile inside both windows", 175, 100, green},
        {"tile inside its window, outside the list's", 300, 100, sky},
        {"tile outside its own window, over the rows", 175, 160, red},
    };
    for (const Probe& probe : probes) {
        const glm::ivec4 p = at(probe.x, probe.y);
        EXPECT_TRUE(probe.expected(p)) << probe.what << ": rgb " << p.r << "," << p.g << "," << p.b;
    }
    // The caption's text reaches past the window's sides but is drawn only within them.
    int whiteInside = 0, whiteOutside = 0;
    for (float x = -350; x <= 350; x += 2) {
        for (float y = -30; y <= 30; y += 2) {
            // A pixel's width either side of the window's edges may go either way.
            if (std::abs(x) > 196.0f && std::abs(x) < 206.0f) continue;
            if (white(at(x, y))) ++(std::abs(x) < 200.0f ? whiteInside : whiteOutside);
        }
    }
    EXPECT_GT(whiteInside, 50);
    EXPECT_EQ(whiteOutside, 0);
    EXPECT_GE(renderer.stats().clippedWidgets, 3);

    // Scrolled so the rows' top end lies in the window: sky above it, rows below, nothing past the window.
    auto* list = Root("UI Root")->Find("List")->GetComponent<ui::ScrollView>();
    ASSERT_NE(list, nullptr);
    list->SetDragAmount(0.0f, 0.0f);
    list->SetContentOffset({0.0f, -500.0f});  // rows now span -1100 .. 100
    Render();
    EXPECT_TRUE(sky(at(0, 150))) << "above the rows' end, in the window";
    EXPECT_TRUE(red(at(0, 0)));
    EXPECT_TRUE(sky(at(0, -300))) << "below the window";
    // The tile's window moved out of the list's: the tile is left out altogether.
    EXPECT_GE(renderer.stats().hiddenByClip, 1);
    EXPECT_TRUE(sky(at(175, -400)));
}

TEST_F(RendererTest, InterfaceModelIsDrawnInItsSpaceBetweenTheWidgetsAroundIt) {
    RenderScene("ModelSpace");
    // A red box 400 x 100 units, turned and tipped a little, hangs below a 300 x 200 model space at the
    // centre; a grey sprite lies under the space and a green badge over its middle. The box stands in front
    // of the main camera too, where the range would draw it as a wall across the screen.
    const float scale = static_cast<float>(width) / 720.0f;
    auto at = [&](float x, float y) {
        return Pixel(static_cast<int>(static_cast<float>(width) * 0.5f + x * scale),
                     static_cast<int>(static_cast<float>(height) * 0.5f - y * scale));
    };
    auto red = [](glm::ivec4 p) { return p.r > 90 && p.g < 40 && p.b < 40; };
    auto green = [](glm::ivec4 p) { return p.g > 200 && p.r < 60 && p.b < 60; };
    auto grey = [](glm::ivec4 p) { return std::abs(p.r - 128) < 12 && std::abs(p.g - 128) < 12; };
    auto sky = [](glm::ivec4 p) { return p.b > 200 && p.r < 60 && p.g < 80; };
    struct Probe {
        const char* what;
        float x, y;
        bool (*expected)(glm::ivec4);
    };
    const Probe probes[] = {
        {"the badge over the model", 0, 0, green},
        {"the model over the sprite under it", 100, 0, red},
        {"the sprite where the model is not", 0, 80, grey},
        {"the model cut at its space's side", 170, 0, sky},
        {"no wall of the range's drawing", 300, 0, sky},
        {"nor above the space", 0, 200, sky},
    };
    for (const Probe& probe : probes) {
        const glm::ivec4 p = at(probe.x, probe.y);
        EXPECT_TRUE(probe.expected(p)) << probe.what << ": rgb " << p.r << "," << p.g << "," << p.b;
    }
    EXPECT_EQ(renderer.stats().interfaceMeshes, 1);
    EXPECT_EQ(renderer.stats().meshes, 0) << "the model is not part of the range";
    // Lit, not flat.
    EXPECT_TRUE(red(at(100, -45))) << "the underside, tipped towards the camera";
    EXPECT_GT(at(100, 20).r, at(100, -45).r + 40) << "the light from above leaves the underside darker";
}

}  // namespace
}  // namespace rr::test
