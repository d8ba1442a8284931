#include "platform/sdl/GlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>

#include "engine/PngHeader.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Sprite.h"
#include "ui/TextureWidget.h"
#include "ui/UiRoot.h"
#include "ui/Widget.h"

namespace rr::platform {
namespace {

// The font's pixel size for a label's size on a root of this scale.
int PixelSize(int fontSize, float scale) {
    return std::max(6, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
}

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform mat4 uProjection;
uniform vec4 uRect;   // x, y, width, height in UI units
uniform vec4 uUv;     // u0, v0, u1, v1
uniform vec4 uFillRect;  // where this quad lies in its widget (x, y, width, height as shares), for the fill
out vec2 vUv;
out vec2 vLocal;
void main() {
    vLocal = uFillRect.xy + aPos * uFillRect.zw;
    vUv = mix(uUv.xy, uUv.zw, aUv);
    gl_Position = uProjection * vec4(uRect.xy + aPos * uRect.zw, 0.0, 1.0);
}
)";

// Fill modes cut a sprite to its fill amount: 1 horizontal, 2 vertical, 3 radial from the top, clockwise.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uFillMode;
uniform float uFillAmount;
uniform int uFillInvert;
uniform int uSliced;
out vec4 fragColor;
vec4 Picture() {
    if (uSliced == 0) return texture(uTexture, vUv);
    // A slice's edge and centre pieces squeeze the picture along the axis the picture does not vary on;
    // taking the detail from the other axis keeps their rims as sharp as the corners beside them.
    vec2 texels = vUv * vec2(textureSize(uTexture, 0));
    float alongU = length(vec2(dFdx(texels.x), dFdy(texels.x)));
    float alongV = length(vec2(dFdx(texels.y), dFdy(texels.y)));
    return textureLod(uTexture, vUv, max(0.0, log2(max(min(alongU, alongV), 1e-6))));
}
void main() {
    vec4 picture = Picture();  // before any discard, while every pixel's neighbours still give derivatives
    if (uFillMode == 1) {
        float x = uFillInvert == 1 ? 1.0 - vLocal.x : vLocal.x;
        if (x > uFillAmount) discard;
    } else if (uFillMode == 2) {
        float y = uFillInvert == 1 ? 1.0 - vLocal.y : vLocal.y;
        if (y > uFillAmount) discard;
    } else if (uFillMode == 3) {
        vec2 d = vLocal - vec2(0.5);
        float a = atan(d.x, d.y) / 6.2831853;
        if (a < 0.0) a += 1.0;
        if (uFillInvert == 1) a = 1.0 - a;
        if (a > uFillAmount) discard;
    }
    fragColor = picture * uColor;
}
)";

// Lighting is worked out per vertex: the primitives are flat faces and fine rings, where that looks the same,
// and the software rasteriser pays for every instruction per pixel.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;  // inverse transpose of the model's 3 x 3, worked out once per mesh
uniform mat4 uViewProjection;
uniform vec3 uLightDir;
uniform vec3 uLightColor;  // the sun's colour times its intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uGloss;  // "_Glossiness": 0 matte, 1 a small bright highlight
uniform vec3 uCameraPos;
uniform int uUnlit;
out vec2 vUv;
out vec3 vWorld;
out vec3 vLight;     // multiplies the surface colour
out vec3 vSpecular;  // added on top
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vUv = aUv;
    vLight = vec3(1.0);
    vSpecular = vec3(0.0);
    if (uUnlit == 0) {
        vec3 n = normalize(uNormalMatrix * aNormal);
        float diffuse = max(dot(n, -uLightDir), 0.0);
        vLight = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uLightColor * diffuse;
        if (uGloss > 0.0) {
            vec3 h = normalize(normalize(uCameraPos - world.xyz) - uLightDir);
            vSpecular = uLightColor * uGloss * pow(max(dot(n, h), 0.0), 8.0 + 56.0 * uGloss);
        }
    }
    gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec2 vUv;
in vec3 vWorld;
in vec3 vLight;
in vec3 vSpecular;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uRound;  // billboards: a soft round puff instead of a square
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * uColor;
    if (uRound == 1) {
        base.a *= 1.0 - smoothstep(0.25, 0.5, length(vUv - vec2(0.5)));
        if (base.a <= 0.003) discard;
    }
    vec3 rgb = base.rgb * vLight + vSpecular + uEmission.rgb;
    float distance = length(vWorld - uCameraPos);
    float fog = 1.0 - exp(-uFogDensity * distance);
    fragColor = vec4(mix(rgb, uFogColor, clamp(fog, 0.0, 0.6)), base.a);
}
)";

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (vs == 0) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (fs == 0) return 0;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = log;
        return 0;
    }
    return program;
}

GLint U(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    // Labels of an engine that outlives this renderer fall back to the estimate.
    if (engine::Engine::HasCurrent())
        if (auto* measure = engine::Engine::Current().FindService<ui::TextMeasure>();
            measure != nullptr && measure->owner == this) {
            measure->Set({}, {});
            measure->owner = nullptr;
        }
    for (auto& [path, texture] : textures_)
        glDeleteTextures(1, &texture.id);
    for (auto& [key, texture] : texts_)
        glDeleteTextures(1, &texture.id);
    for (auto& [kind, mesh] : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ebo);
    }
    if (quadVao_ != 0) glDeleteVertexArrays(1, &quadVao_);
    if (quadVbo_ != 0) glDeleteBuffers(1, &quadVbo_);
    if (whiteTexture_ != 0) glDeleteTextures(1, &whiteTexture_);
    if (missingTexture_ != 0) glDeleteTextures(1, &missingTexture_);
    if (uiProgram_ != 0) glDeleteProgram(uiProgram_);
    if (meshProgram_ != 0) glDeleteProgram(meshProgram_);
}

bool GlRenderer::Initialise(std::string& error) {
    if (!text_.ok()) {
        error = text_.error();
        return false;
    }
    uiProgram_ = Link(kUiVertex, kUiFragment, error);
    if (uiProgram_ == 0) return false;
    meshProgram_ = Link(kMeshVertex, kMeshFragment, error);
    if (meshProgram_ == 0) return false;

    const float quad[] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);

    // Plain white under untextured surfaces; loud magenta where a named picture cannot be read, so a
    // missing file shows on screen (and in the tests' pixels) instead of vanishing.
    const unsigned char white[4] = {255, 255, 255, 255};
    const unsigned char magenta[4] = {255, 0, 255, 255};
    for (auto [id, rgba] : {std::pair{&whiteTexture_, white}, std::pair{&missingTexture_, magenta}}) {
        glGenTextures(1, id);
        glBindTexture(GL_TEXTURE_2D, *id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return true;
}

namespace {
// Decodes the very bytes whose header was checked, so a file changed on disk meanwhile cannot slip past
// the size limit.
SDL_Surface* DecodePicture(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (!engine::ReadPngHeader(bytes, error)) {
        engine::Log::Error("Cannot read picture " + file.string() + ": " + error);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = stream != nullptr ? IMG_LoadPNG_RW(stream) : nullptr;
    if (stream != nullptr) SDL_RWclose(stream);
    if (surface == nullptr)
        engine::Log::Error("Cannot read picture " + file.string() + ": " + IMG_GetError());
    return surface;
}
}  // namespace

GlRenderer::GpuTexture GlRenderer::Upload(SDL_Surface* surface) {
    GpuTexture texture;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) return texture;
    // GL rows go bottom-up; quads sample with v = 1 at the top.
    std::vector<unsigned char> flipped(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        const unsigned char* src =
            static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
        std::copy(src, src + rgba->w * 4,
                  flipped.begin() + static_cast<std::ptrdiff_t>((rgba->h - 1 - y)) * rgba->w * 4);
    }
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    texture.width = rgba->w;
    texture.height = rgba->h;
    SDL_FreeSurface(rgba);
    return texture;
}

const GlRenderer::GpuTexture* GlRenderer::Texture(const std::string& resourcePath) {
    if (resourcePath.empty()) return nullptr;
    if (auto it = textures_.find(resourcePath); it != textures_.end())
        return it->second.id != 0 ? &it->second : nullptr;
    GpuTexture texture;
    const engine::Texture* asset = engine::Engine::Current().resources().LoadTexture(resourcePath);
    if (asset != nullptr) {
        if (SDL_Surface* surface = DecodePicture(asset->file)) {
            texture = Upload(surface);
            SDL_FreeSurface(surface);
        }
    }
    auto& slot = textures_[resourcePath];
    slot = texture;
    return slot.id != 0 ? &slot : nullptr;
}

GLuint GlRenderer::PictureOrMissing(const std::string& resourcePath) {
    if (const GpuTexture* texture = Texture(resourcePath)) return texture->id;
    ++stats_.missingTextures;
    return missingTexture_;
}

const GlRenderer::GpuTexture* GlRenderer::Text(const std::string& text, int size, int outline) {
    auto key = std::make_tuple(text, size, outline);
    if (auto it = texts_.find(key); it != texts_.end()) return &it->second;
    // A label changing every frame (a timer) would grow the cache without end: start over past a bound.
    if (texts_.size() > 2048) {
        for (auto& [k, t] : texts_)
            glDeleteTextures(1, &t.id);
        texts_.clear();
    }
    SDL_Surface* surface = text_.Render(text, size, outline);
    if (surface == nullptr) return nullptr;
    GpuTexture texture = Upload(surface);
    SDL_FreeSurface(surface);
    auto& slot = texts_[key];
    slot = texture;
    return &slot;
}

void GlRenderer::Render(engine::Engine& engine, int width, int height) {
    stats_ = {};
    InstallTextMeasure(engine);
    glViewport(0, 0, width, height);
    // One clear a frame, in the sky of the camera that looks (a plain sky without one).
    engine::Camera* camera = engine::Camera::Main();
    glm::vec4 sky = camera != nullptr ? camera->backgroundColor : glm::vec4(0.55f, 0.72f, 0.9f, 1.0f);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawScene(engine, width, height);
    DrawScope(engine, width, height);
    DrawInterface(engine, width, height);
    stats_.textCacheEntries = static_cast<int>(texts_.size());
}

std::vector<unsigned char> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::copy(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width * 4,
                  pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * width * 4,
                  flipped.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width * 4);
    return flipped;
}

void GlRenderer::DrawQuad(const glm::vec4& rect, const glm::vec4& uv, const glm::vec4& color,
                          GLuint texture) {
    glUniform4fv(U(uiProgram_, "uRect"), 1, glm::value_ptr(rect));
    glUniform4fv(U(uiProgram_, "uUv"), 1, glm::value_ptr(uv));
    glUniform4fv(U(uiProgram_, "uColor"), 1, glm::value_ptr(color));
    glBindTexture(GL_TEXTURE_2D, texture != 0 ? texture : whiteTexture_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void GlRenderer::DrawWidget(const ui::Widget& widget, const ui::UiRoot& root) {
    engine::Rect r = widget.RootRect();
    glm::vec4 rect(r.x, r.y, r.width, r.height);
    glm::vec4 color = widget.FinalColor();
    if (color.a <= 0.0f) return;
    glUniform1i(U(uiProgram_, "uFillMode"), 0);
    glUniform4f(U(uiProgram_, "uFillRect"), 0.0f, 0.0f, 1.0f, 1.0f);
    glUniform1i(U(uiProgram_, "uSliced"), 0);
    if (const auto* sprite = dynamic_cast<const ui::Sprite*>(&widget)) {
        const std::string path = sprite->ResourcePath();
        if (path.empty()) return;
        const GpuTexture* picture = Texture(path);
        if (picture == nullptr) ++stats_.missingTextures;
        const GLuint texture = picture != nullptr ? picture->id : missingTexture_;
        int mode = 0;
        switch (sprite->fillDirection) {
            case ui::FillDirection::Horizontal:
                mode = 1;
                break;
            case ui::FillDirection::Vertical:
                mode = 2;
                break;
            case ui::FillDirection::Radial90:
            case ui::FillDirection::Radial180:
            case ui::FillDirection::Radial360:
                mode = 3;
                break;
            default:
                break;
        }
        glUniform1i(U(uiProgram_, "uFillMode"), mode);
        glUniform1f(U(uiProgram_, "uFillAmount"), sprite->fillAmount);
        glUniform1i(U(uiProgram_, "uFillInvert"), sprite->invert ? 1 : 0);
        if (picture != nullptr && sprite->Sliced() && r.width > 0.0f && r.height > 0.0f) {
            const glm::vec2 size(static_cast<float>(picture->width), static_cast<float>(picture->height));
            glUniform1i(U(uiProgram_, "uSliced"), 1);
            for (const ui::SliceRect& piece : ui::NineSliceRects(r, size, sprite->border)) {
                if (piece.dest.width <= 0.0f || piece.dest.height <= 0.0f) continue;
                // The fill is measured across the whole widget, not each piece.
                glUniform4f(U(uiProgram_, "uFillRect"), (piece.dest.x - r.x) / r.width,
                            (piece.dest.y - r.y) / r.height, piece.dest.width / r.width,
                            piece.dest.height / r.height);
                DrawQuad({piece.dest.x, piece.dest.y, piece.dest.width, piece.dest.height}, piece.uv, color,
                         texture);
            }
            glUniform1i(U(uiProgram_, "uSliced"), 0);
        } else {
            DrawQuad(rect, {0, 0, 1, 1}, color, texture);
        }
        ++stats_.widgets;
    } else if (const auto* picture = dynamic_cast<const ui::TextureWidget*>(&widget)) {
        const engine::Texture* asset = picture->texture();
        if (asset == nullptr) return;
        DrawQuad(rect, {0, 0, 1, 1}, color, PictureOrMissing(asset->path));
        ++stats_.widgets;
    } else if (const auto* label = dynamic_cast<const ui::Label*>(&widget)) {
        float scale = root.PixelScale();
        const ui::LabelFit& fit = label->Fit(scale);
        int pixelSize = PixelSize(fit.fontSize, scale);
        const auto& lines = fit.lines;
        // Lines stand as far apart as the tallest script needs, as the fit measured them.
        float lineHeight = static_cast<float>(text_.TallestLineHeight(pixelSize)) / scale;
        float top = r.y + r.height * 0.5f + lineHeight * static_cast<float>(lines.size()) * 0.5f;
        float parentAlpha = color.a / std::max(label->color.a, 1e-4f);
        glm::vec2 inkLo(1e30f), inkHi(-1e30f);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::vector<const GpuTexture*> parts;
            float lineWidth = 0.0f;
            for (const auto& run : lines[i].runs) {
                const GpuTexture* t = run.text.empty() ? nullptr : Text(run.text, pixelSize, 0);
                parts.push_back(t);
                if (t != nullptr) lineWidth += static_cast<float>(t->width) / scale;
            }
            float x = r.x + (r.width - lineWidth) * 0.5f;
            float y = top - lineHeight * static_cast<float>(i + 1);
            for (std::size_t k = 0; k < parts.size(); ++k) {
                const GpuTexture* t = parts[k];
                if (t == nullptr) continue;
                float w = static_cast<float>(t->width) / scale, h = static_cast<float>(t->height) / scale;
                glm::vec4 runColor = lines[i].runs[k].color;
                runColor.a *= parentAlpha;
                if (label->outline) {
                    glm::vec4 oc = label->outlineColor;
                    oc.a *= runColor.a;
                    float o = 1.5f / scale * std::max(1.0f, scale);
                    for (glm::vec2 d : {glm::vec2(-o, 0), glm::vec2(o, 0), glm::vec2(0, -o), glm::vec2(0, o)})
                        DrawQuad({x + d.x, y + d.y, w, h}, {0, 0, 1, 1}, oc, t->id);
                }
                DrawQuad({x, y, w, h}, {0, 0, 1, 1}, runColor, t->id);
                inkLo = glm::min(inkLo, glm::vec2(x, y));
                inkHi = glm::max(inkHi, glm::vec2(x + w, y + h));
                x += w;
            }
        }
        if (inkLo.x <= inkHi.x)
            stats_.labels.push_back(
                {label, r, engine::Rect{inkLo.x, inkLo.y, inkHi.x - inkLo.x, inkHi.y - inkLo.y}});
        ++stats_.widgets;
    }
}

void GlRenderer::InstallTextMeasure(engine::Engine& engine) {
    // Labels fit their boxes by the very text this renderer draws.
    ui::TextMeasure& measure = engine.Service<ui::TextMeasure>();
    if (measure.width && measure.owner == this) return;
    measure.Set(
        [this](std::string_view line, int fontSize, float scale) {
            return static_cast<float>(text_.LineWidth(line, PixelSize(fontSize, scale))) / scale;
        },
        [this](int fontSize, float scale) {
            return static_cast<float>(text_.TallestLineHeight(PixelSize(fontSize, scale))) / scale;
        });
    measure.owner = this;
}

bool GlRenderer::ScopeActive(engine::Camera& camera) {
    std::erase_if(cameraRests_, [](const CameraRest& rest) { return rest.camera.get() == nullptr; });
    auto found = std::find_if(cameraRests_.begin(), cameraRests_.end(),
                              [&](const CameraRest& rest) { return rest.camera.get() == &camera; });
    if (found == cameraRests_.end()) {
        cameraRests_.push_back({engine::Ref<engine::Camera>(&camera), camera.fieldOfView});
        return false;
    }
    found->fieldOfView = std::max(found->fieldOfView, camera.fieldOfView);
    return camera.fieldOfView <= found->fieldOfView * kScopeZoomRatio;
}

bool GlRenderer::InterfaceHasSprite(engine::Engine& engine, const std::string& spriteName) const {
    for (const auto& rootNode : engine.roots())
        for (const ui::Sprite* sprite : rootNode->GetComponentsInChildren<ui::Sprite>(true))
            if (sprite->GetSpriteName() == spriteName) return true;
    return false;
}

// Flat drawing over the scene (the scope and the interface): no depth, alpha blending, the quad program.
void GlRenderer::BeginFlatPass() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_);
    glBindVertexArray(quadVao_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(U(uiProgram_, "uTexture"), 0);
}

void GlRenderer::DrawScope(engine::Engine& engine, int width, int height) {
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr || width <= 0 || height <= 0 || !ScopeActive(*camera)) return;
    stats_.scope = true;
    BeginFlatPass();
    glUniform1i(U(uiProgram_, "uFillMode"), 0);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    glm::mat4 projection = glm::ortho(0.0f, w, 0.0f, h);
    glUniformMatrix4fv(U(uiProgram_, "uProjection"), 1, GL_FALSE, glm::value_ptr(projection));

    // The sight's circle spans the screen's short side; the dark of the picture's rim goes on beyond it.
    const float side = std::min(w, h);
    const float x0 = (w - side) * 0.5f, y0 = (h - side) * 0.5f;
    const glm::vec4 rim(8.0f / 255.0f, 10.0f / 255.0f, 16.0f / 255.0f, 1.0f);
    const glm::vec4 whole(0, 0, 1, 1);
    if (y0 > 0.0f) {
        DrawQuad({0, 0, w, y0 + 1.0f}, whole, rim, 0);
        DrawQuad({0, y0 + side - 1.0f, w, h - y0 - side + 1.0f}, whole, rim, 0);
    }
    if (x0 > 0.0f) {
        DrawQuad({0, 0, x0 + 1.0f, h}, whole, rim, 0);
        DrawQuad({x0 + side - 1.0f, 0, w - x0 - side + 1.0f, h}, whole, rim, 0);
    }
    const glm::vec4 rect(x0, y0, side, side);
    if (const GpuTexture* vignette = Texture("Graphics/Sprite/scope_vignette"))
        DrawQuad(rect, whole, glm::vec4(1.0f), vignette->id);
    if (!InterfaceHasSprite(engine, "scope_reticle")) {
        if (const GpuTexture* reticle = Texture("Graphics/Sprite/scope_reticle")) {
            DrawQuad(rect, whole, glm::vec4(1.0f), reticle->id);
            stats_.scopeReticle = true;
        }
    }
    glBindVertexArray(0);
}

void GlRenderer::DrawInterface(engine::Engine& engine, int width, int height) {
    BeginFlatPass();
    (void)width;
    (void)height;
    for (const auto& rootNode : engine.roots()) {
        for (ui::UiRoot* root : rootNode->GetComponentsInChildren<ui::UiRoot>()) {
            glm::vec2 size = root->Size();
            glm::mat4 projection = glm::ortho(-size.x * 0.5f, size.x * 0.5f, -size.y * 0.5f, size.y * 0.5f);
            glUniformMatrix4fv(U(uiProgram_, "uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
            std::vector<ui::Widget*> widgets = root->node()->GetComponentsInChildren<ui::Widget>();
            std::vector<std::pair<std::tuple<int, int, std::size_t>, ui::Widget*>> ordered;
            for (std::size_t i = 0; i < widgets.size(); ++i) {
                if (!widgets[i]->IsVisible()) continue;
                ordered.push_back({{widgets[i]->PanelDepth(), widgets[i]->depth, i}, widgets[i]});
            }
            std::sort(ordered.begin(), ordered.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [key, widget] : ordered)
                DrawWidget(*widget, *root);
        }
    }
    glBindVertexArray(0);
}

namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

void AddQuad(std::vector<Vertex>& v, std::vector<unsigned>& idx, glm::vec3 origin, glm::vec3 du, glm::vec3 dv,
             glm::vec3 n) {
    unsigned base = static_cast<unsigned>(v.size());
    v.push_back({origin, n, {0, 0}});
    v.push_back({origin + du, n, {1, 0}});
    v.push_back({origin + du + dv, n, {1, 1}});
    v.push_back({origin + dv, n, {0, 1}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Unit primitives in the scene's conventions: box 1 across, sphere and disc 0.5 in radius, cylinder 0.5 in
// radius and 2 tall, plane 10 x 10 facing up, quad and disc facing the shooter (-z).
void BuildPrimitive(engine::MeshPrimitive kind, std::vector<Vertex>& v, std::vector<unsigned>& idx) {
    constexpr int kSegments = 48;
    constexpr float kPi = 3.14159265f;
    switch (kind) {
        case engine::MeshPrimitive::box: {
            const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
            for (int a = 0; a < 3; ++a) {
                glm::vec3 n = axes[a], u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
                AddQuad(v, idx, 0.5f * n - 0.5f * u - 0.5f * w, u, w, n);
                AddQuad(v, idx, -0.5f * n - 0.5f * u - 0.5f * w, w, u, -n);
            }
            break;
        }
        case engine::MeshPrimitive::quad:
            AddQuad(v, idx, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
            break;
        case engine::MeshPrimitive::plane:
            AddQuad(v, idx, {-5, 0, -5}, {0, 0, 10}, {10, 0, 0}, {0, 1, 0});
            break;
        case engine::MeshPrimitive::disc: {
            unsigned centre = static_cast<unsigned>(v.size());
            v.push_back({{0, 0, 0}, {0, 0, -1}, {0.5f, 0.5f}});
            for (int i = 0; i <= kSegments; ++i) {
                float a = 2 * kPi * static_cast<float>(i) / kSegments;
                v.push_back({{0.5f * std::cos(a), 0.5f * std::sin(a), 0},
                             {0, 0, -1},
                             {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
                if (i > 0)
                    idx.insert(idx.end(), {centre, centre + static_cast<unsigned>(i),
                                           centre + static_cast<unsigned>(i) + 1});
            }
            break;
        }
        case engine::MeshPrimitive::cylinder: {
            for (int i = 0; i <= kSegments; ++i) {
                float a = 2 * kPi * static_cast<float>(i) / kSegments;
                glm::vec3 n(std::cos(a), 0, std::sin(a));
                v.push_back({n * 0.5f + glm::vec3(0, -1, 0), n, {static_cast<float>(i) / kSegments, 0}});
                v.push_back({n * 0.5f + glm::vec3(0, 1, 0), n, {static_cast<float>(i) / kSegments, 1}});
                if (i > 0) {
                    unsigned b = static_cast<unsigned>(v.size()) - 4;
                    idx.insert(idx.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
                }
            }
            for (float y : {-1.0f, 1.0f}) {
                unsigned centre = static_cast<unsigned>(v.size());
                v.push_back({{0, y, 0}, {0, y, 0}, {0.5f, 0.5f}});
                for (int i = 0; i <= kSegments; ++i) {
                    float a = 2 * kPi * static_cast<float>(i) / kSegments;
                    v.push_back({{0.5f * std::cos(a), y, 0.5f * std::sin(a)},
                                 {0, y, 0},
                                 {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
                    if (i > 0)
                        idx.insert(idx.end(), {centre, centre + static_cast<unsigned>(i),
                                               centre + static_cast<unsigned>(i) + 1});
                }
            }
            break;
        }
        case engine::MeshPrimitive::sphere: {
            constexpr int kRings = 24;
            for (int r = 0; r <= kRings; ++r) {
                float phi = kPi * static_cast<float>(r) / kRings;
                for (int i = 0; i <= kSegments; ++i) {
                    float a = 2 * kPi * static_cast<float>(i) / kSegments;
                    glm::vec3 n(std::sin(phi) * std::cos(a), std::cos(phi), std::sin(phi) * std::sin(a));
                    v.push_back({n * 0.5f,
                                 n,
                                 {static_cast<float>(i) / kSegments, 1.0f - static_cast<float>(r) / kRings}});
                }
            }
            for (int r = 0; r < kRings; ++r)
                for (int i = 0; i < kSegments; ++i) {
                    unsigned a = static_cast<unsigned>(r * (kSegments + 1) + i), b = a + kSegments + 1;
                    idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
                }
            break;
        }
    }
}

}  // namespace

GlRenderer::Mesh& GlRenderer::MeshFor(int primitive) {
    Mesh& mesh = meshes_[primitive];
    if (mesh.vao != 0) return mesh;
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;
    BuildPrimitive(static_cast<engine::MeshPrimitive>(primitive), vertices, indices);
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ebo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    mesh.count = static_cast<GLsizei>(indices.size());
    return mesh;
}

void GlRenderer::DrawScene(engine::Engine& engine, int width, int height) {
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr || height <= 0) return;
    glm::vec4 sky = camera->backgroundColor;
    glm::mat4 viewProjection =
        camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) *
        camera->ViewMatrix();
    glm::vec3 cameraPosition = camera->node()->position();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // boards and discs are seen from both sides
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(meshProgram_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(U(meshProgram_, "uTexture"), 0);
    glUniformMatrix4fv(U(meshProgram_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The map's sun; without one, a soft grey light from behind the shooter's right shoulder.
    glm::vec3 lightDir = glm::normalize(glm::vec3(0.25f, -0.6f, 0.75f));
    glm::vec3 lightColor(0.5f), ambientSky(0.55f), ambientGround(0.55f);
    float fogDensity = 0.004f;
    if (const engine::Light* sun = engine::Light::Main()) {
        lightDir = sun->node()->forward();
        lightColor = glm::vec3(sun->color) * sun->intensity;
        ambientSky = glm::vec3(sun->ambientSkyColor);
        ambientGround = glm::vec3(sun->ambientGroundColor);
        fogDensity = sun->fogDensity;
    }
    glUniform3fv(U(meshProgram_, "uLightDir"), 1, glm::value_ptr(lightDir));
    glUniform3fv(U(meshProgram_, "uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(U(meshProgram_, "uAmbientSky"), 1, glm::value_ptr(ambientSky));
    glUniform3fv(U(meshProgram_, "uAmbientGround"), 1, glm::value_ptr(ambientGround));
    glUniform3fv(U(meshProgram_, "uCameraPos"), 1, glm::value_ptr(cameraPosition));
    glUniform3f(U(meshProgram_, "uFogColor"), sky.r, sky.g, sky.b);
    glUniform1f(U(meshProgram_, "uFogDensity"), fogDensity);

    // Opaque first, then see-through ones far to near.
    std::vector<std::pair<float, engine::MeshRenderer*>> transparent;
    auto drawMaterial = [&](const engine::Material& material, const Mesh& mesh) {
        glm::vec4 color = material.HasProperty("_Color")       ? material.GetColor("_Color")
                          : material.HasProperty("_TintColor") ? material.GetColor("_TintColor")
                                                               : glm::vec4(1.0f);
        glm::vec4 emission =
            material.HasProperty("_EmissionColor") ? material.GetColor("_EmissionColor") : glm::vec4(0.0f);
        const std::string path = material.GetTexture("_MainTex");
        glUniform4fv(U(meshProgram_, "uColor"), 1, glm::value_ptr(color));
        glUniform4fv(U(meshProgram_, "uEmission"), 1, glm::value_ptr(emission));
        glUniform1i(U(meshProgram_, "uUnlit"), material.HasProperty("_TintColor") ? 1 : 0);
        glUniform1f(U(meshProgram_, "uGloss"), material.GetFloat("_Glossiness"));
        glBindTexture(GL_TEXTURE_2D, path.empty() ? whiteTexture_ : PictureOrMissing(path));
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    };
    auto draw = [&](engine::MeshRenderer* renderer) {
        static const engine::Material kDefault{};
        const auto& materials = renderer->materials;
        const glm::mat4& model = renderer->node()->localToWorld();
        const glm::mat3 linear(model);
        // Scaled flat to nothing: nothing to see, and no normals to work out.
        if (std::abs(glm::determinant(linear)) < 1e-12f) return;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        glUniformMatrix4fv(U(meshProgram_, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(U(meshProgram_, "uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
        Mesh& mesh = MeshFor(static_cast<int>(renderer->mesh));
        glBindVertexArray(mesh.vao);
        drawMaterial(materials.empty() ? kDefault : materials.front(), mesh);
        ++stats_.meshes;
        if (materials.size() < 2) return;
        // Further materials lie over the first on the same surface (a blinking alert over a score panel):
        // blended, passing where the first one wrote its depth, writing none of their own.
        GLboolean depthWrites = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        glDepthMask(GL_FALSE);
        for (std::size_t i = 1; i < materials.size(); ++i) {
            const engine::Material& overlay = materials[i];
            if (overlay.GetColor(overlay.HasProperty("_TintColor") ? "_TintColor" : "_Color").a <= 0.0f)
                continue;
            drawMaterial(overlay, mesh);
            ++stats_.overlays;
        }
        glDepthMask(depthWrites);
    };
    for (const auto& root : engine.roots()) {
        for (engine::MeshRenderer* renderer : root->GetComponentsInChildren<engine::MeshRenderer>()) {
            if (!renderer->enabled()) continue;
            const auto& materials = renderer->materials;
            float alpha =
                materials.empty()
                    ? 1.0f
                    : materials.front()
                          .GetColor(materials.front().HasProperty("_TintColor") ? "_TintColor" : "_Color")
                          .a;
            if (alpha < 0.999f)
                transparent.push_back({glm::length(renderer->node()->position() - cameraPosition), renderer});
            else
                draw(renderer);
        }
    }
    std::sort(transparent.begin(), transparent.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    glDepthMask(GL_FALSE);
    for (const auto& [distance, renderer] : transparent)
        draw(renderer);

    // Particles and trails as camera-facing quads.
    glm::vec3 right = camera->node()->right(), up = camera->node()->up();
    Mesh& quad = MeshFor(static_cast<int>(engine::MeshPrimitive::quad));
    glBindVertexArray(quad.vao);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glUniform1i(U(meshProgram_, "uUnlit"), 1);
    glUniform1i(U(meshProgram_, "uRound"), 1);
    glUniform4f(U(meshProgram_, "uEmission"), 0, 0, 0, 0);
    auto billboard = [&](glm::vec3 at, float size, glm::vec4 color) {
        glm::mat4 model(1.0f);
        model[0] = glm::vec4(right * size, 0);
        model[1] = glm::vec4(up * size, 0);
        model[2] = glm::vec4(glm::cross(right, up), 0);
        model[3] = glm::vec4(at, 1);
        glUniformMatrix4fv(U(meshProgram_, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glUniform4fv(U(meshProgram_, "uColor"), 1, glm::value_ptr(color));
        glDrawElements(GL_TRIANGLES, quad.count, GL_UNSIGNED_INT, nullptr);
    };
    for (const auto& root : engine.roots()) {
        for (engine::ParticleSystem* system : root->GetComponentsInChildren<engine::ParticleSystem>()) {
            for (const engine::Particle& p : system->particles()) {
                glm::vec4 c = p.color;
                c.a *= 1.0f - std::clamp(p.age / std::max(p.lifetime, 1e-3f), 0.0f, 1.0f);
                billboard(p.position, system->startSize * 0.1f, c);
            }
        }
        for (engine::TrailRenderer* trail : root->GetComponentsInChildren<engine::TrailRenderer>()) {
            const auto& points = trail->points();
            double now = engine.time().time;
            for (const auto& point : points) {
                float fade = 1.0f - static_cast<float>(std::clamp(
                                        (now - point.time) / std::max(trail->time, 1e-3f), 0.0, 1.0));
                glm::vec4 c = trail->color;
                c.a *= fade;
                billboard(point.position, trail->width * (0.4f + 0.6f * fade), c);
            }
        }
    }
    glUniform1i(U(meshProgram_, "uRound"), 0);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace rr::platform
