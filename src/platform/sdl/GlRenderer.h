#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <tuple>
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
    };
    const Stats& stats() const { return stats_; }

  private:
    struct GpuTexture {
        GLuint id = 0;
        int width = 0;
        int height = 0;
    };
    struct Mesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
    };

    const GpuTexture* Texture(const std::string& resourcePath);
    GLuint PictureOrMissing(const std::string& resourcePath);
    const GpuTexture* Text(const std::string& text, int size, int outline);
    GpuTexture Upload(SDL_Surface* surface);
    void DrawScene(engine::Engine& engine, int width, int height);
    void BeginFlatPass();
    void DrawInterface(engine::Engine& engine, int width, int height);
    bool ScopeActive(engine::Camera& camera);
    void DrawScope(engine::Engine& engine, int width, int height);
    bool InterfaceHasSprite(engine::Engine& engine, const std::string& spriteName) const;
    void DrawQuad(const glm::vec4& rect, const glm::vec4& uv, const glm::vec4& color, GLuint texture);
    void DrawWidget(const ui::Widget& widget, const ui::UiRoot& root);
    void InstallTextMeasure(engine::Engine& engine);
    Mesh& MeshFor(int primitive);

    GLuint uiProgram_ = 0, meshProgram_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    GLuint whiteTexture_ = 0, missingTexture_ = 0;
    glm::mat4 uiProjection_{1.0f};
    std::map<std::string, GpuTexture> textures_;
    std::map<std::tuple<std::string, int, int>, GpuTexture> texts_;
    std::map<int, Mesh> meshes_;
    struct CameraRest {
        engine::Ref<engine::Camera> camera;
        float fieldOfView = 0.0f;
    };
    std::vector<CameraRest> cameraRests_;
    TextRenderer text_;
    Stats stats_;
};

}  // namespace rr::platform
