#pragma once
#include <epoxy/gl.h>

#include <cstddef>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Rendering.h"
#include "platform/sdl/TextRenderer.h"

namespace rr::ui {
class Label;
class Widget;
class UiRoot;
}  // namespace rr::ui

namespace rr::platform {

// Draws the current scene with OpenGL 3.3: a 3D pass for the nodes with mesh renderers seen from the main
// camera, the scope view when that camera is zoomed in, then the interface of every UI root in its virtual
// resolution.
//
// The scope view follows from the camera alone: a camera's rest field of view is the widest it has been
// seen with, and while the main camera is narrowed to kScopeZoomRatio of that or less the view is darkened
// outside a circle as wide as the screen ("Graphics/Sprite/scope_vignette") and crossed by the reticle
// ("Graphics/Sprite/scope_reticle"). The reticle is left to the interface when it has a sprite of that
// picture (shown or not): the interface decides when its sight appears, and two reticles never overlap.
class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool Initialise(std::string& error);
    void Render(engine::Engine& engine, int width, int height);
    // The last frame's pixels, top row first, RGBA.
    std::vector<unsigned char> ReadPixels(int width, int height) const;
    TextRenderer& text() { return text_; }

    // A main camera narrowed to this share of its rest field of view or less is looking through the scope.
    static constexpr float kScopeZoomRatio = 0.6f;
    // Texts kept uploaded before those not drawn lately are let go.
    static constexpr std::size_t kTextCacheLimit = 256;

    // Vertices of interface meshes: position and picture coordinates, both as shares of the rect drawn.
    struct FlatVertex {
        glm::vec2 position;
        glm::vec2 uv;
    };
    // A picture that is one colour around a clear round hole (a scope's dark edge): drawn as a ring, the hole
    // left out. Radii are shares of half the width.
    struct RoundFrame {
        bool valid = false;
        glm::vec3 color{0.0f};  // of its corners
        float clear = 0.0f;     // every texel nearer the centre is fully clear
        float solid = 1.0f;     // every texel further out is fully opaque and of `color`
        float stray = 0.0f;     // the most a texel strays from `color`, times its alpha (0-255)
    };

    struct Stats {
        int meshes = 0;
        int overlays = 0;         // extra materials drawn over their mesh
        int missingTextures = 0;  // pictures named by the scene that could not be read (drawn magenta)
        bool scope = false;
        bool scopeReticle = false;  // drawn by the renderer rather than the interface
        int widgets = 0;
        int textCacheEntries = 0;
        // Every label drawn this frame: its box and the rectangle its text covered (UI units of its root).
        struct DrawnLabel {
            const ui::Label* label = nullptr;
            engine::Rect box;
            engine::Rect ink;
        };
        std::vector<DrawnLabel> labels;
        int clippedWidgets = 0;   // drawn cut to a scroll view's window
        int hiddenByClip = 0;     // left out: wholly outside their scroll view's window
        int interfaceMeshes = 0;  // model meshes drawn inside the interface (the equipment view's model)
    };
    const Stats& stats() const { return stats_; }

    // For finding where the shading goes: each draw of the next frames counted by an occlusion query, the
    // fragments that passed the depth test (so were shaded and written). Slows every draw; off in play.
    struct DrawCost {
        std::string what;
        long long fragments = 0;
    };
    void SetCountFragments(bool on) { countFragments_ = on; }
    // The last frame's draws in the order drawn.
    const std::vector<DrawCost>& drawCosts() const { return drawCosts_; }

  private:
    struct GpuTexture {
        GLuint id = 0;
        int width = 0;
        int height = 0;
        bool opaque = false;  // every texel fully opaque
        RoundFrame frame;
        std::vector<FlatVertex> cells;  // where a mostly clear picture has ink, or empty
        unsigned lastDrawn = 0;         // texts: the frame that last drew it
    };
    struct Mesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
    };

  public:
    struct UiUniforms {
        GLint projection = -1, rect = -1, uv = -1, fillRect = -1, depth = -1, texture = -1, color = -1,
              fillMode = -1, fillAmount = -1, fillInvert = -1, outlineColor = -1, outlineStep = -1;
    };
    struct MeshUniforms {
        GLint model = -1, normalMatrix = -1, viewProjection = -1, texture = -1, color = -1, emission = -1,
              lightDir = -1, cameraPos = -1, fogColor = -1, fogDensity = -1, unlit = -1, lightColor = -1,
              ambientSky = -1, ambientGround = -1, gloss = -1;
    };

  private:
    enum class Blend { Off, On };

    const GpuTexture* Texture(const std::string& resourcePath);
    GLuint PictureOrMissing(const std::string& resourcePath);
    const GpuTexture* Text(const std::string& text, int size, int outline);
    void ForgetUndrawnTexts();
    GpuTexture Upload(SDL_Surface* surface, bool mipmaps);
    void PrepareScene(engine::Engine& engine);
    void DrawFrame(engine::Engine& engine, int width, int height, bool scope);
    void DrawScene(engine::Engine& engine, int width, int height);
    void BeginFlatPass();
    void UseUi(int variant);
    void SetUiProjection(const glm::mat4& projection);
    void SetUiDepth(float depth);
    void DrawInterface(engine::Engine& engine, int width, int height);
    bool ScopeActive(engine::Camera& camera);
    void DrawScopeMask(int width, int height);
    void DrawScope(engine::Engine& engine, int width, int height);
    bool InterfaceHasSprite(engine::Engine& engine, const std::string& spriteName) const;
    bool ScopeCoveredBy(const glm::vec4& rect, const RoundFrame& frame, const ui::UiRoot& root,
                        int textureSize) const;
    void DrawQuad(const glm::vec4& rect, const glm::vec4& uv, const glm::vec4& color, GLuint texture);
    void DrawFlat(const std::vector<FlatVertex>& vertices, GLenum mode, const glm::vec4& rect,
                  const glm::vec4& color, GLuint texture);
    void DrawRoundFrame(const RoundFrame& frame, const glm::vec4& rect, const glm::vec4& color,
                        GLuint texture, float pixelsPerUnit, int textureSize);
    void DrawWidget(const ui::Widget& widget, const ui::UiRoot& root);
    // Cuts the drawing to the scroll views' windows above a widget; false when none of it can show.
    bool ClipToScrollViews(const ui::Widget& widget, const ui::UiRoot& root);
    void EndClip();
    void FindInterfaceModels(const ui::UiRoot& root);
    void DrawInterfaceModel(const ui::Widget& space, const ui::UiRoot& root);
    void InstallTextMeasure(engine::Engine& engine);
    void BindTexture(GLuint texture);
    void BeginCount();
    void EndCount();
    void CollectCounts();
    void SetBlend(Blend blend);
    // 0: both faces drawn; else back faces culled, this winding (GL_CW or GL_CCW) facing the camera.
    void SetCulling(GLenum frontFace);
    Mesh& MeshFor(int primitive, int detail = 0);
    int SphereDetail(const glm::mat4& model, const glm::vec3& cameraPosition, float pixelsPerRadian) const;

    // Interface program variants, by what a draw needs (bits: filled 1, sliced 2; outlined text alone).
    enum UiVariant { kUiPlain = 0, kUiFilled = 1, kUiSliced = 2, kUiOutlined = 4, kUiVariants = 5 };
    GLuint uiPrograms_[kUiVariants] = {};
    UiUniforms uis_[kUiVariants];
    const UiUniforms* ui_ = &uis_[0];
    int uiVariant_ = -1;
    glm::mat4 uiProjection_{1.0f};
    float uiDepth_ = 0.0f;
    unsigned uiProjectionStale_ = 0, uiDepthStale_ = 0;  // variants that have not been given the value yet
    GLuint meshProgram_ = 0, puffProgram_ = 0;
    MeshUniforms mesh_, puff_;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    GLuint flatVao_ = 0, flatVbo_ = 0;  // interface meshes made on the fly (nine slices, rings)
    GLuint boundTexture_ = 0;
    int blend_ = -1;  // -1: not known
    GLenum culling_ = 0;
    bool scopeThisFrame_ = false;
    float scopeMaskRadius_ = 0.0f;  // pixels from the screen's centre beyond which the scope made it dark
    float scopeOuter_ = 0.0f;       // the plain-colour mask's inner polygon (share of the square), or 0
    const glm::vec4 scopeRim_{8.0f / 255.0f, 10.0f / 255.0f, 16.0f / 255.0f, 1.0f};
    int frameWidth_ = 0, frameHeight_ = 0;
    bool warming_ = false;  // drawing a scene's first, hidden frame: every picture, every state
    const void* preparedScene_ = nullptr;
    std::string preparedSceneName_;
    std::vector<FlatVertex> flatScratch_;
    GLuint whiteTexture_ = 0, missingTexture_ = 0;
    std::map<std::string, GpuTexture> textures_;
    std::map<std::tuple<std::string, int, int>, GpuTexture> texts_;
    unsigned frameCount_ = 0, textsForgottenAt_ = 0;
    std::map<int, Mesh> meshes_;  // by primitive and detail
    struct CameraRest {
        engine::Ref<engine::Camera> camera;
        float fieldOfView = 0.0f;
    };
    std::vector<CameraRest> cameraRests_;
    struct Drawn {
        float distance;
        engine::MeshRenderer* renderer;
        float inside = 0.0f;  // solid meshes about the camera: how near their box comes
    };
    std::vector<Drawn> opaque_, transparent_;
    std::vector<engine::MeshRenderer*> cutouts_;
    std::vector<ui::Widget*> widgets_;
    // This frame's scroll-view windows by the node whose children they hold in (false: none), and the
    // scissor box now set (pixels; width -1 while cutting is off).
    std::unordered_map<const engine::Node*, std::pair<bool, engine::Rect>> clips_;
    glm::ivec4 scissor_{0, 0, -1, -1};
    // The interface's models by the widget that gives each its space.
    std::unordered_map<const ui::Widget*, std::vector<engine::MeshRenderer*>> uiModels_;
    std::vector<std::pair<std::tuple<int, int, std::size_t>, ui::Widget*>> ordered_;
    TextRenderer text_;
    Stats stats_;
    bool countFragments_ = false;
    std::string countWhat_;  // what the draws being counted belong to
    std::vector<std::pair<GLuint, std::string>> countQueries_;
    std::vector<DrawCost> drawCosts_;
};

}  // namespace rr::platform
