#include "platform/sdl/GlRenderer.h"

#include <SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>
#include <utility>

#include "engine/PngHeader.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "platform/sdl/Mipmaps.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/ScrollView.h"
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
uniform float uDepth;    // -1 for the scope's dark edge, written before the scene so nothing is shaded under it
out vec2 vUv;
out vec2 vLocal;
void main() {
    vLocal = uFillRect.xy + aPos * uFillRect.zw;
    vUv = mix(uUv.xy, uUv.zw, aUv);
    gl_Position = uProjection * vec4(uRect.xy + aPos * uRect.zw, 0.0, 1.0);
    gl_Position.z = uDepth;
}
)";

// One source, built in variants so that each draw runs only what it needs: FILLED cuts a sprite to its fill
// amount (1 horizontal, 2 vertical, 3 radial from the top, clockwise), SLICED samples a nine-slice piece,
// OUTLINED draws a label run with its outline.
const char* kUiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uFillMode;
uniform float uFillAmount;
uniform int uFillInvert;
uniform vec2 uOutlineStep;   // the outline's offset in picture coordinates
uniform vec4 uOutlineColor;
out vec4 fragColor;
#ifdef OUTLINED
vec4 Layer(vec2 uv, vec4 color) {
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x >= 1.0 || uv.y >= 1.0) return vec4(0.0);
    return texture(uTexture, uv) * color;
}
// Four offset copies in the outline colour under the text, blended in one: the colour and alpha that,
// blended once, give what blending each layer in turn would.
vec4 Outlined() {
    vec3 premultiplied = vec3(0.0);
    float through = 1.0;
    vec2 steps[4] = vec2[4](vec2(uOutlineStep.x, 0.0), vec2(-uOutlineStep.x, 0.0), vec2(0.0, uOutlineStep.y),
                            vec2(0.0, -uOutlineStep.y));
    for (int i = 0; i < 4; ++i) {
        vec4 layer = Layer(vUv - steps[i], uOutlineColor);
        premultiplied = premultiplied * (1.0 - layer.a) + layer.rgb * layer.a;
        through *= 1.0 - layer.a;
    }
    vec4 text = Layer(vUv, uColor);
    premultiplied = premultiplied * (1.0 - text.a) + text.rgb * text.a;
    through *= 1.0 - text.a;
    float alpha = 1.0 - through;
    return alpha > 0.0 ? vec4(premultiplied / alpha, alpha) : vec4(0.0);
}
#endif
vec4 Picture() {
#ifdef SLICED
    // A slice's edge and centre pieces squeeze the picture along the axis the picture does not vary on;
    // taking the detail from the other axis keeps their rims as sharp as the corners beside them.
    vec2 texels = vUv * vec2(textureSize(uTexture, 0));
    float alongU = length(vec2(dFdx(texels.x), dFdy(texels.x)));
    float alongV = length(vec2(dFdx(texels.y), dFdy(texels.y)));
    return textureLod(uTexture, vUv, max(0.0, log2(max(min(alongU, alongV), 1e-6))));
#else
    return texture(uTexture, vUv);
#endif
}
void main() {
#ifdef OUTLINED
    fragColor = Outlined();
#else
    vec4 picture = Picture();  // before any discard, while every pixel's neighbours still give derivatives
#ifdef FILLED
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
#endif
    fragColor = picture * uColor;
#endif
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

// Ordinary meshes are drawn without the round puffs, so no `discard` keeps their depth test from coming
// first.
const char* kMeshFragment = R"(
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
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * uColor;
#ifdef ROUND_PUFFS
    // billboards: a soft round puff instead of a square
    base.a *= 1.0 - smoothstep(0.25, 0.5, length(vUv - vec2(0.5)));
    if (base.a <= 0.003) discard;
#endif
    vec3 rgb = base.rgb * vLight + vSpecular + uEmission.rgb;
    float distance = length(vWorld - uCameraPos);
    float fog = 1.0 - exp(-uFogDensity * distance);
    fragColor = vec4(mix(rgb, uFogColor, clamp(fog, 0.0, 0.6)), base.a);
}
)";

GLuint Compile(GLenum kind, const char* source, std::string& error, const char* prelude = "") {
    GLuint shader = glCreateShader(kind);
    const char* sources[2] = {prelude, source};
    glShaderSource(shader, 2, sources, nullptr);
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

GLuint Link(const char* vertex, const char* fragment, std::string& error, const char* fragmentPrelude = "") {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (vs == 0) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error, fragmentPrelude);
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

// Looks a picture over for a round frame: the largest clear circle about its centre, the smallest circle
// beyond which it is opaque and of its corners' colour, and how far at most, weighted by alpha, its texels
// stray from that colour. Top row first, RGBA.
GlRenderer::RoundFrame FindRoundFrame(const unsigned char* rgba, int width, int height) {
    GlRenderer::RoundFrame frame;
    if (width != height || width < 16) return frame;
    auto at = [&](int x, int y) { return rgba + (static_cast<std::size_t>(y) * width + x) * 4; };
    // Cheap refusals first: a clear centre and opaque corners.
    if (at(width / 2, height / 2)[3] != 0 || at(0, 0)[3] != 255 || at(width - 1, height - 1)[3] != 255)
        return frame;
    const unsigned char* solidColor = at(0, 0);
    const float half = static_cast<float>(width) * 0.5f;
    float clear = half * 2.0f, solid = 0.0f, stray = 0.0f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = at(x, y);
            const float dx = static_cast<float>(x) + 0.5f - half, dy = static_cast<float>(y) + 0.5f - half;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (p[3] == 0) continue;
            clear = std::min(clear, r);
            int off = 0;
            for (int c = 0; c < 3; ++c)
                off = std::max(off, std::abs(int(p[c]) - int(solidColor[c])));
            if (p[3] != 255 || off != 0) solid = std::max(solid, r);
            stray = std::max(stray, static_cast<float>(off * p[3]) / 255.0f);
        }
    }
    frame.valid = true;
    frame.color = glm::vec3(solidColor[0], solidColor[1], solidColor[2]) / 255.0f;
    frame.clear = clear / half;
    frame.solid = solid / half;
    frame.stray = stray;
    return frame;
}

// A mostly clear picture (a reticle's hairs, an icon's outline) is drawn only where it has ink: the picture
// cut into a grid, the cells holding any ink grown by one cell for the filtering's reach, and the runs of
// such cells along each row given as quads (shares of the picture). Empty when it would save little.
std::vector<GlRenderer::FlatVertex> FindInkCells(const unsigned char* rgba, int width, int height) {
    constexpr int kGrid = 16;
    std::vector<GlRenderer::FlatVertex> quads;
    if (width < kGrid * 4 || height < kGrid * 4) return quads;
    bool ink[kGrid][kGrid] = {};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] != 0)
                ink[y * kGrid / height][x * kGrid / width] = true;
    bool drawn[kGrid][kGrid] = {};
    int count = 0;
    for (int cy = 0; cy < kGrid; ++cy)
        for (int cx = 0; cx < kGrid; ++cx) {
            for (int dy = -1; dy <= 1 && !drawn[cy][cx]; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int ny = cy + dy, nx = cx + dx;
                    if (ny >= 0 && ny < kGrid && nx >= 0 && nx < kGrid && ink[ny][nx]) {
                        drawn[cy][cx] = true;
                        break;
                    }
                }
            count += drawn[cy][cx] ? 1 : 0;
        }
    if (count > kGrid * kGrid / 2) return quads;
    const float step = 1.0f / kGrid;
    for (int cy = 0; cy < kGrid; ++cy) {
        for (int cx = 0; cx < kGrid;) {
            if (!drawn[cy][cx]) {
                ++cx;
                continue;
            }
            int end = cx;
            while (end < kGrid && drawn[cy][end])
                ++end;
            const float x0 = cx * step, x1 = end * step, y0 = cy * step, y1 = (cy + 1) * step;
            for (glm::vec2 p : {glm::vec2(x0, y0), glm::vec2(x1, y0), glm::vec2(x0, y1), glm::vec2(x0, y1),
                                glm::vec2(x1, y0), glm::vec2(x1, y1)})
                quads.push_back({p, p});
            cx = end;
        }
    }
    return quads;
}

}  // namespace

namespace {

GlRenderer::UiUniforms UiUniformsOf(GLuint program) {
    GlRenderer::UiUniforms u;
    u.projection = glGetUniformLocation(program, "uProjection");
    u.rect = glGetUniformLocation(program, "uRect");
    u.uv = glGetUniformLocation(program, "uUv");
    u.fillRect = glGetUniformLocation(program, "uFillRect");
    u.depth = glGetUniformLocation(program, "uDepth");
    u.texture = glGetUniformLocation(program, "uTexture");
    u.color = glGetUniformLocation(program, "uColor");
    u.fillMode = glGetUniformLocation(program, "uFillMode");
    u.fillAmount = glGetUniformLocation(program, "uFillAmount");
    u.fillInvert = glGetUniformLocation(program, "uFillInvert");
    u.outlineColor = glGetUniformLocation(program, "uOutlineColor");
    u.outlineStep = glGetUniformLocation(program, "uOutlineStep");
    return u;
}

GlRenderer::MeshUniforms MeshUniformsOf(GLuint program) {
    GlRenderer::MeshUniforms u;
    u.model = glGetUniformLocation(program, "uModel");
    u.normalMatrix = glGetUniformLocation(program, "uNormalMatrix");
    u.viewProjection = glGetUniformLocation(program, "uViewProjection");
    u.texture = glGetUniformLocation(program, "uTexture");
    u.color = glGetUniformLocation(program, "uColor");
    u.emission = glGetUniformLocation(program, "uEmission");
    u.lightDir = glGetUniformLocation(program, "uLightDir");
    u.cameraPos = glGetUniformLocation(program, "uCameraPos");
    u.fogColor = glGetUniformLocation(program, "uFogColor");
    u.fogDensity = glGetUniformLocation(program, "uFogDensity");
    u.unlit = glGetUniformLocation(program, "uUnlit");
    u.lightColor = glGetUniformLocation(program, "uLightColor");
    u.ambientSky = glGetUniformLocation(program, "uAmbientSky");
    u.ambientGround = glGetUniformLocation(program, "uAmbientGround");
    u.gloss = glGetUniformLocation(program, "uGloss");
    return u;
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
    if (flatVao_ != 0) glDeleteVertexArrays(1, &flatVao_);
    if (flatVbo_ != 0) glDeleteBuffers(1, &flatVbo_);
    if (whiteTexture_ != 0) glDeleteTextures(1, &whiteTexture_);
    if (missingTexture_ != 0) glDeleteTextures(1, &missingTexture_);
    for (GLuint program : uiPrograms_)
        if (program != 0) glDeleteProgram(program);
    if (meshProgram_ != 0) glDeleteProgram(meshProgram_);
    if (puffProgram_ != 0) glDeleteProgram(puffProgram_);
}

bool GlRenderer::Initialise(std::string& error) {
    if (!text_.ok()) {
        error = text_.error();
        return false;
    }
    const char* kUiPreludes[kUiVariants] = {
        "#version 330 core\n", "#version 330 core\n#define FILLED\n", "#version 330 core\n#define SLICED\n",
        "#version 330 core\n#define SLICED\n#define FILLED\n", "#version 330 core\n#define OUTLINED\n"};
    for (int v = 0; v < kUiVariants; ++v) {
        uiPrograms_[v] = Link(kUiVertex, kUiFragment, error, kUiPreludes[v]);
        if (uiPrograms_[v] == 0) return false;
        uis_[v] = UiUniformsOf(uiPrograms_[v]);
        glUseProgram(uiPrograms_[v]);
        glUniform1i(uis_[v].texture, 0);
        glUniform4f(uis_[v].fillRect, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    glUseProgram(0);
    meshProgram_ = Link(kMeshVertex, kMeshFragment, error, "#version 330 core\n");
    if (meshProgram_ == 0) return false;
    puffProgram_ = Link(kMeshVertex, kMeshFragment, error, "#version 330 core\n#define ROUND_PUFFS\n");
    if (puffProgram_ == 0) return false;
    mesh_ = MeshUniformsOf(meshProgram_);
    puff_ = MeshUniformsOf(puffProgram_);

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
    glGenVertexArrays(1, &flatVao_);
    glGenBuffers(1, &flatVbo_);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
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
    glBindTexture(GL_TEXTURE_2D, 0);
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

namespace {
// Every level below the bound texture's first, down to one texel.
void UploadMipmaps(const unsigned char* rgba, int width, int height) {
    MipLevel level;
    for (int index = 1; width > 1 || height > 1; ++index) {
        MipLevel next = NextMipLevel(rgba, width, height);
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, next.width, next.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     next.rgba.data());
        level = std::move(next);
        rgba = level.rgba.data();
        width = level.width;
        height = level.height;
    }
}
}  // namespace

// Pictures keep their mipmaps (made once, when read) for the sizes they are shown at; text is drawn one
// texel to one pixel, so it needs none.
GlRenderer::GpuTexture GlRenderer::Upload(SDL_Surface* surface, bool mipmaps) {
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
    if (mipmaps) texture.frame = FindRoundFrame(flipped.data(), rgba->w, rgba->h);
    texture.opaque = true;
    for (std::size_t i = 3; i < flipped.size() && texture.opaque; i += 4)
        texture.opaque = flipped[i] == 255;
    if (mipmaps && !texture.frame.valid) texture.cells = FindInkCells(flipped.data(), rgba->w, rgba->h);
    glGenTextures(1, &texture.id);
    BindTexture(texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    if (mipmaps) {
        UploadMipmaps(flipped.data(), rgba->w, rgba->h);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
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
            texture = Upload(surface, true);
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
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastDrawn = frameCount_;
        return &it->second;
    }
    if (texts_.size() >= kTextCacheLimit && textsForgottenAt_ != frameCount_) ForgetUndrawnTexts();
    SDL_Surface* surface = text_.Render(text, size, outline);
    if (surface == nullptr) return nullptr;
    GpuTexture texture = Upload(surface, false);
    SDL_FreeSurface(surface);
    texture.lastDrawn = frameCount_;
    auto& slot = texts_[key];
    slot = texture;
    return &slot;
}

// A label changing every frame (a timer) would fill the cache with readings never drawn again: past the
// bound, the texts not drawn this frame or the one before go, a few at a time rather than all at once.
void GlRenderer::ForgetUndrawnTexts() {
    textsForgottenAt_ = frameCount_;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastDrawn + 1 < frameCount_) {
            glDeleteTextures(1, &it->second.id);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    boundTexture_ = 0;
}

void GlRenderer::BindTexture(GLuint texture) {
    if (texture == boundTexture_) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture_ = texture;
}

void GlRenderer::BeginCount() {
    if (!countFragments_ || warming_) return;
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    countQueries_.push_back({query, countWhat_});
}

void GlRenderer::EndCount() {
    if (!countFragments_ || warming_) return;
    glEndQuery(GL_SAMPLES_PASSED);
}

void GlRenderer::CollectCounts() {
    drawCosts_.clear();
    for (auto& [query, what] : countQueries_) {
        GLint64 samples = 0;
        glGetQueryObjecti64v(query, GL_QUERY_RESULT, &samples);
        drawCosts_.push_back({std::move(what), static_cast<long long>(samples)});
        glDeleteQueries(1, &query);
    }
    countQueries_.clear();
}

void GlRenderer::SetBlend(Blend blend) {
    const int want = blend == Blend::On ? 1 : 0;
    if (blend_ == want) return;
    if (want == 1)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    blend_ = want;
}

void GlRenderer::Render(engine::Engine& engine, int width, int height) {
    // Whatever else touched GL state between frames (a test's read-back, a screenshot) is not trusted.
    boundTexture_ = 0;
    blend_ = -1;
    uiVariant_ = -1;
    glActiveTexture(GL_TEXTURE0);
    // Labels are fitted with the real text measure, also in the hidden frame that prepares a scene.
    InstallTextMeasure(engine);
    ++frameCount_;
    PrepareScene(engine);
    stats_ = {};
    engine::Camera* camera = engine::Camera::Main();
    const bool scope = camera != nullptr && width > 0 && height > 0 && ScopeActive(*camera);
    DrawFrame(engine, width, height, scope);
    stats_.textCacheEntries = static_cast<int>(texts_.size());
    if (countFragments_) CollectCounts();
}

void GlRenderer::DrawFrame(engine::Engine& engine, int width, int height, bool scope) {
    glViewport(0, 0, width, height);
    // One clear a frame, in the sky of the camera that looks (a plain sky without one).
    engine::Camera* camera = engine::Camera::Main();
    glm::vec4 sky = camera != nullptr ? camera->backgroundColor : glm::vec4(0.55f, 0.72f, 0.9f, 1.0f);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scopeThisFrame_ = scope;
    scopeMaskRadius_ = 0.0f;
    // The scope's dark edge goes first, nearest of all: the scene is not shaded where it would be covered.
    if (scope) DrawScopeMask(width, height);
    DrawScene(engine, width, height);
    if (scope) DrawScope(engine, width, height);
    DrawInterface(engine, width, height);
}

// A new scene is made ready behind its first frame: every picture it names read and uploaded (mipmaps made
// now, not on first sight), its labels' texts laid out, and one hidden frame drawn with the scope and every
// interface piece shown, so the drawing states the match will use are built before play.
void GlRenderer::PrepareScene(engine::Engine& engine) {
    const void* first = engine.roots().empty() ? nullptr : engine.roots().front().get();
    if (first == preparedScene_ && engine.activeSceneName() == preparedSceneName_) return;
    preparedScene_ = first;
    preparedSceneName_ = engine.activeSceneName();
    for (const auto& root : engine.roots()) {
        for (engine::MeshRenderer* renderer : root->GetComponentsInChildren<engine::MeshRenderer>(true))
            for (const engine::Material& material : renderer->materials)
                Texture(material.GetTexture("_MainTex"));
        for (ui::Sprite* sprite : root->GetComponentsInChildren<ui::Sprite>(true))
            Texture(sprite->ResourcePath());
        for (ui::TextureWidget* picture : root->GetComponentsInChildren<ui::TextureWidget>(true))
            if (const engine::Texture* asset = picture->texture()) Texture(asset->path);
    }
    Texture("Graphics/Sprite/scope_vignette");
    Texture("Graphics/Sprite/scope_reticle");
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return;
    const Stats kept = stats_;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    warming_ = true;
    DrawFrame(engine, viewport[2], viewport[3], true);
    DrawFrame(engine, viewport[2], viewport[3], false);
    warming_ = false;
    glDisable(GL_SCISSOR_TEST);
    stats_ = kept;
    // Building the drawing states leaves about 20 MB freed but held in the heap once the hidden frame is
    // finished: handed back here.
    glFinish();
    malloc_trim(0);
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
    glUniform4fv(ui_->rect, 1, glm::value_ptr(rect));
    glUniform4fv(ui_->uv, 1, glm::value_ptr(uv));
    glUniform4fv(ui_->color, 1, glm::value_ptr(color));
    BindTexture(texture != 0 ? texture : whiteTexture_);
    BeginCount();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    EndCount();
}

// Vertices as shares of `rect`, with their own picture coordinates; the fill is measured across the rect.
void GlRenderer::DrawFlat(const std::vector<FlatVertex>& vertices, GLenum mode, const glm::vec4& rect,
                          const glm::vec4& color, GLuint texture) {
    if (vertices.empty()) return;
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    // Fresh storage for every mesh: rewriting storage that queued draws still read would make the driver
    // finish everything drawn so far first.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FlatVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glUniform4fv(ui_->rect, 1, glm::value_ptr(rect));
    glUniform4f(ui_->uv, 0.0f, 0.0f, 1.0f, 1.0f);
    glUniform4fv(ui_->color, 1, glm::value_ptr(color));
    BindTexture(texture != 0 ? texture : whiteTexture_);
    BeginCount();
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
    EndCount();
    glBindVertexArray(quadVao_);
}

namespace {

constexpr int kRingSides = 64;  // a multiple of 8: the square's corners fall on ring vertices
constexpr float kPi = 3.14159265f;

glm::vec2 RingDirection(int k) {
    const float a = 2.0f * kPi * static_cast<float>(k % kRingSides) / kRingSides;
    return {std::cos(a), std::sin(a)};
}

// The point of the square [0,1]^2's edge that lies in direction k from its centre.
glm::vec2 SquareEdge(int k) {
    const glm::vec2 d = RingDirection(k);
    return glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

// A strip between two closed outlines given by direction (radius in shares of the square's side).
void Ring(std::vector<GlRenderer::FlatVertex>& out, const std::function<glm::vec2(int)>& inner,
          const std::function<glm::vec2(int)>& outer) {
    out.clear();
    for (int k = 0; k <= kRingSides; ++k) {
        const glm::vec2 a = inner(k), b = outer(k);
        out.push_back({a, a});
        out.push_back({b, b});
    }
}

}  // namespace

// A round frame drawn as a ring around its clear hole; the hole, whose texels are all clear, adds nothing
// to the picture and is left out. `pixelsPerUnit` and the texture's size give the margin the filtering
// needs, so no texel that can be seen is left out.
void GlRenderer::DrawRoundFrame(const RoundFrame& frame, const glm::vec4& rect, const glm::vec4& color,
                                GLuint texture, float pixelsPerUnit, int textureSize) {
    const float shownPixels = rect.z * pixelsPerUnit;
    const float texelsPerPixel = static_cast<float>(textureSize) / std::max(shownPixels, 1.0f);
    // Bilinear reaches one texel, each mip level doubles it.
    const float margin = 2.0f * std::max(1.0f, texelsPerPixel) / (0.5f * static_cast<float>(textureSize));
    const float inner = 0.5f * std::max(0.0f, frame.clear - margin);
    Ring(
        flatScratch_, [&](int k) { return glm::vec2(0.5f) + RingDirection(k) * inner; }, SquareEdge);
    DrawFlat(flatScratch_, GL_TRIANGLE_STRIP, rect, color, texture);
}

void GlRenderer::DrawWidget(const ui::Widget& widget, const ui::UiRoot& root) {
    engine::Rect r = widget.RootRect();
    glm::vec4 rect(r.x, r.y, r.width, r.height);
    glm::vec4 color = widget.FinalColor();
    if (warming_) color.a = std::max(color.a, 0.5f);
    if (color.a <= 0.0f) return;
    if (countFragments_) countWhat_ = "widget " + widget.node()->name();
    if (const auto* sprite = dynamic_cast<const ui::Sprite*>(&widget)) {
        const std::string path = sprite->ResourcePath();
        if (path.empty()) return;
        if (countFragments_) countWhat_ += " " + path;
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
        const bool sliced = picture != nullptr && sprite->Sliced() && r.width > 0.0f && r.height > 0.0f;
        UseUi((mode != 0 ? kUiFilled : kUiPlain) | (sliced ? kUiSliced : kUiPlain));
        if (mode != 0) {
            glUniform1i(ui_->fillMode, mode);
            glUniform1f(ui_->fillAmount, sprite->fillAmount);
            glUniform1i(ui_->fillInvert, sprite->invert ? 1 : 0);
        }
        const float pixelsPerUnit = root.PixelScale();
        if (sliced) {
            const glm::vec2 size(static_cast<float>(picture->width), static_cast<float>(picture->height));
            // The nine pieces as one mesh; the fill is measured across the whole widget, not each piece.
            flatScratch_.clear();
            for (const ui::SliceRect& piece : ui::NineSliceRects(r, size, sprite->border)) {
                if (piece.dest.width <= 0.0f || piece.dest.height <= 0.0f) continue;
                const float x0 = (piece.dest.x - r.x) / r.width, y0 = (piece.dest.y - r.y) / r.height;
                const float x1 = x0 + piece.dest.width / r.width, y1 = y0 + piece.dest.height / r.height;
                const glm::vec4& uv = piece.uv;
                const FlatVertex corners[4] = {{{x0, y0}, {uv.x, uv.y}},
                                               {{x1, y0}, {uv.z, uv.y}},
                                               {{x0, y1}, {uv.x, uv.w}},
                                               {{x1, y1}, {uv.z, uv.w}}};
                for (int i : {0, 1, 2, 2, 1, 3})
                    flatScratch_.push_back(corners[i]);
            }
            DrawFlat(flatScratch_, GL_TRIANGLES, rect, color, texture);
        } else if (picture != nullptr && picture->frame.valid && mode == 0 && r.width == r.height) {
            // While the scope darkens the view, a frame that is the scope's own colour and whose hole holds
            // the scope's open circle would only darken what is dark already.
            // (Its soft rim may stray from that colour by a few levels of 255: too little to see on the
            // dark.)
            const glm::vec3 tinted = picture->frame.color * glm::vec3(color);
            if (warming_ ||
                !(scopeThisFrame_ && scopeMaskRadius_ > 0.0f && picture->frame.stray * color.a <= 4.0f &&
                  glm::all(
                      glm::lessThan(glm::abs(tinted - glm::vec3(scopeRim_)), glm::vec3(0.5f / 255.0f))) &&
                  ScopeCoveredBy(rect, picture->frame, root, picture->width)))
                DrawRoundFrame(picture->frame, rect, color, texture, pixelsPerUnit, picture->width);
        } else {
            if (picture != nullptr && !picture->cells.empty())
                DrawFlat(picture->cells, GL_TRIANGLES, rect, color, texture);
            else
                DrawQuad(rect, {0, 0, 1, 1}, color, texture);
        }
        ++stats_.widgets;
    } else if (const auto* picture = dynamic_cast<const ui::TextureWidget*>(&widget)) {
        const engine::Texture* asset = picture->texture();
        if (asset == nullptr) return;
        UseUi(kUiPlain);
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
            float lineWidth = 0.0f;
            std::size_t runs = lines[i].runs.size();
            const GpuTexture* parts[16];
            std::vector<const GpuTexture*> moreParts;
            if (runs > 16) moreParts.resize(runs);
            const GpuTexture** part = runs > 16 ? moreParts.data() : parts;
            for (std::size_t k = 0; k < runs; ++k) {
                const auto& run = lines[i].runs[k];
                const GpuTexture* t = run.text.empty() ? nullptr : Text(run.text, pixelSize, 0);
                part[k] = t;
                if (t != nullptr) lineWidth += static_cast<float>(t->width) / scale;
            }
            float x = r.x + (r.width - lineWidth) * 0.5f;
            float y = top - lineHeight * static_cast<float>(i + 1);
            for (std::size_t k = 0; k < runs; ++k) {
                const GpuTexture* t = part[k];
                if (t == nullptr) continue;
                float w = static_cast<float>(t->width) / scale, h = static_cast<float>(t->height) / scale;
                glm::vec4 runColor = lines[i].runs[k].color;
                runColor.a *= parentAlpha;
                if (label->outline) {
                    // The outline's four offset copies and the text in one draw over the grown rect.
                    glm::vec4 oc = label->outlineColor;
                    oc.a *= runColor.a;
                    float o = 1.5f / scale * std::max(1.0f, scale);
                    UseUi(kUiOutlined);
                    glUniform4fv(ui_->outlineColor, 1, glm::value_ptr(oc));
                    glUniform2f(ui_->outlineStep, o / w, o / h);
                    DrawQuad({x - o, y - o, w + 2 * o, h + 2 * o}, {-o / w, -o / h, 1 + o / w, 1 + o / h},
                             runColor, t->id);
                } else {
                    UseUi(kUiPlain);
                    DrawQuad({x, y, w, h}, {0, 0, 1, 1}, runColor, t->id);
                }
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
    SetBlend(Blend::On);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    UseUi(kUiPlain);
    glBindVertexArray(quadVao_);
    SetUiDepth(0.0f);
}

void GlRenderer::UseUi(int variant) {
    if (variant != uiVariant_) {
        glUseProgram(uiPrograms_[variant]);
        uiVariant_ = variant;
        ui_ = &uis_[variant];
    }
    const unsigned bit = 1u << variant;
    if ((uiProjectionStale_ & bit) != 0) {
        glUniformMatrix4fv(ui_->projection, 1, GL_FALSE, glm::value_ptr(uiProjection_));
        uiProjectionStale_ &= ~bit;
    }
    if ((uiDepthStale_ & bit) != 0) {
        glUniform1f(ui_->depth, uiDepth_);
        uiDepthStale_ &= ~bit;
    }
}

void GlRenderer::SetUiProjection(const glm::mat4& projection) {
    uiProjection_ = projection;
    uiProjectionStale_ = (1u << kUiVariants) - 1u;
    if (uiVariant_ >= 0) UseUi(uiVariant_);
}

void GlRenderer::SetUiDepth(float depth) {
    if (depth == uiDepth_ && uiDepthStale_ == 0) return;
    uiDepth_ = depth;
    uiDepthStale_ = (1u << kUiVariants) - 1u;
    if (uiVariant_ >= 0) UseUi(uiVariant_);
}

namespace {

// The scope's circle spans the screen's short side.
struct ScopeSquare {
    float x0, y0, side;
};
ScopeSquare ScopeSquareOf(float w, float h) {
    const float side = std::min(w, h);
    return {(w - side) * 0.5f, (h - side) * 0.5f, side};
}

// Beyond the opaque radius the filtering may still reach in towards the hole: two texels (in shares of half
// the picture) for a picture shown at `side` pixels.
float FrameMargin(int textureSize, float side) {
    const float texelsPerPixel = static_cast<float>(textureSize) / std::max(side, 1.0f);
    return 2.0f * std::max(1.0f, texelsPerPixel) / (0.5f * static_cast<float>(textureSize));
}

}  // namespace

// Before the scene: the parts of the scope's dark edge that are plain colour, nearest of all in depth. What
// lies beyond the vignette picture's opaque circle is that colour whatever the scene holds, so the scene's
// fragments there are turned away by the depth test before they are shaded.
void GlRenderer::DrawScopeMask(int width, int height) {
    BeginFlatPass();
    SetBlend(Blend::Off);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    SetUiDepth(-1.0f);
    countWhat_ = "scope mask";
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    glm::mat4 projection = glm::ortho(0.0f, w, 0.0f, h);
    SetUiProjection(projection);
    const ScopeSquare sq = ScopeSquareOf(w, h);
    const glm::vec4 whole(0, 0, 1, 1);
    if (sq.y0 > 0.0f) {
        DrawQuad({0, 0, w, sq.y0 + 1.0f}, whole, scopeRim_, 0);
        DrawQuad({0, sq.y0 + sq.side - 1.0f, w, h - sq.y0 - sq.side + 1.0f}, whole, scopeRim_, 0);
    }
    if (sq.x0 > 0.0f) {
        DrawQuad({0, 0, sq.x0 + 1.0f, h}, whole, scopeRim_, 0);
        DrawQuad({sq.x0 + sq.side - 1.0f, 0, w - sq.x0 - sq.side + 1.0f, h}, whole, scopeRim_, 0);
    }
    scopeOuter_ = 0.0f;
    const GpuTexture* vignette = Texture("Graphics/Sprite/scope_vignette");
    if (vignette != nullptr && vignette->frame.valid &&
        glm::all(glm::lessThan(glm::abs(vignette->frame.color - glm::vec3(scopeRim_)),
                               glm::vec3(0.5f / 255.0f)))) {
        const float solid = vignette->frame.solid + FrameMargin(vignette->width, sq.side);
        scopeMaskRadius_ = solid * sq.side * 0.5f;
        // The polygon around the opaque circle, if it fits in the square, and the square's corners beyond it.
        const float outer = 0.5f * solid / std::cos(kPi / kRingSides);
        if (outer < 0.5f) {
            scopeOuter_ = outer;
            Ring(
                flatScratch_, [&](int k) { return glm::vec2(0.5f) + RingDirection(k) * outer; }, SquareEdge);
            DrawFlat(flatScratch_, GL_TRIANGLE_STRIP, {sq.x0, sq.y0, sq.side, sq.side}, scopeRim_, 0);
        }
    }
    SetUiDepth(0.0f);
    glDepthFunc(GL_LEQUAL);
}

// After the scene: the vignette's soft rim over it (its clear middle left out), then the reticle.
void GlRenderer::DrawScope(engine::Engine& engine, int width, int height) {
    stats_.scope = true;
    BeginFlatPass();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    glm::mat4 projection = glm::ortho(0.0f, w, 0.0f, h);
    SetUiProjection(projection);
    const ScopeSquare sq = ScopeSquareOf(w, h);
    const glm::vec4 rect(sq.x0, sq.y0, sq.side, sq.side);
    const glm::vec4 whole(0, 0, 1, 1);
    countWhat_ = "scope vignette";
    if (const GpuTexture* vignette = Texture("Graphics/Sprite/scope_vignette")) {
        if (vignette->frame.valid) {
            const float inner =
                0.5f * std::max(0.0f, vignette->frame.clear - FrameMargin(vignette->width, sq.side));
            const float outer = scopeOuter_;
            Ring(
                flatScratch_, [&](int k) { return glm::vec2(0.5f) + RingDirection(k) * inner; },
                [&](int k) {
                    return outer > 0.0f ? glm::vec2(0.5f) + RingDirection(k) * outer : SquareEdge(k);
                });
            DrawFlat(flatScratch_, GL_TRIANGLE_STRIP, rect, glm::vec4(1.0f), vignette->id);
        } else {
            DrawQuad(rect, whole, glm::vec4(1.0f), vignette->id);
        }
    }
    if (warming_ || !InterfaceHasSprite(engine, "scope_reticle")) {
        if (const GpuTexture* reticle = Texture("Graphics/Sprite/scope_reticle")) {
            countWhat_ = "scope reticle";
            DrawQuad(rect, whole, glm::vec4(1.0f), reticle->id);
            stats_.scopeReticle = true;
        }
    }
    glBindVertexArray(0);
}

// Whether every pixel a round-frame sprite can darken lies where the scope has already made it dark.
bool GlRenderer::ScopeCoveredBy(const glm::vec4& rect, const RoundFrame& frame, const ui::UiRoot& root,
                                int textureSize) const {
    const glm::vec2 size = root.Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return false;
    const glm::vec2 perUnit(static_cast<float>(frameWidth_) / size.x,
                            static_cast<float>(frameHeight_) / size.y);
    // Interface units are centred on the screen.
    const glm::vec2 centre = glm::vec2(rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f) * perUnit;
    const float shown = std::min(rect.z * perUnit.x, rect.w * perUnit.y);
    const float clear = (frame.clear - FrameMargin(textureSize, shown)) * shown * 0.5f;
    return clear - glm::length(centre) >= scopeMaskRadius_;
}

void GlRenderer::DrawInterface(engine::Engine& engine, int width, int height) {
    BeginFlatPass();
    frameWidth_ = width;
    frameHeight_ = height;
    for (const auto& rootNode : engine.roots()) {
        for (ui::UiRoot* root : rootNode->GetComponentsInChildren<ui::UiRoot>(warming_)) {
            glm::vec2 size = root->Size();
            glm::mat4 projection = glm::ortho(-size.x * 0.5f, size.x * 0.5f, -size.y * 0.5f, size.y * 0.5f);
            SetUiProjection(projection);
            widgets_ = root->node()->GetComponentsInChildren<ui::Widget>(warming_);
            ordered_.clear();
            for (std::size_t i = 0; i < widgets_.size(); ++i) {
                if (!warming_ && !widgets_[i]->IsVisible()) continue;
                ordered_.push_back({{widgets_[i]->PanelDepth(), widgets_[i]->depth, i}, widgets_[i]});
            }
            std::sort(ordered_.begin(), ordered_.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            clips_.clear();
            FindInterfaceModels(*root);
            for (const auto& [key, widget] : ordered_) {
                if (ClipToScrollViews(*widget, *root)) DrawWidget(*widget, *root);
                if (!uiModels_.empty()) DrawInterfaceModel(*widget, *root);
            }
            EndClip();
        }
    }
    glBindVertexArray(0);
}

bool GlRenderer::ClipToScrollViews(const ui::Widget& widget, const ui::UiRoot& root) {
    // The hidden warm-up frame keeps its own one-pixel scissor.
    if (warming_) return true;
    const engine::Node* parent = widget.node()->parent();
    auto found = clips_.find(parent);
    if (found == clips_.end()) {
        std::pair<bool, engine::Rect> clip{false, {}};
        clip.first = ui::ClipRectOf(*widget.node(), clip.second);
        found = clips_.emplace(parent, clip).first;
    }
    const auto& [clipped, clip] = found->second;
    if (!clipped) {
        EndClip();
        return true;
    }
    const engine::Rect shown = ui::IntersectRects(widget.RootRect(), clip);
    if (shown.width <= 0.0f || shown.height <= 0.0f) {
        ++stats_.hiddenByClip;
        return false;
    }
    // Interface units are centred on the screen; the root's canvas spans the whole frame.
    const glm::vec2 size = root.Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return true;
    const float sx = static_cast<float>(frameWidth_) / size.x, sy = static_cast<float>(frameHeight_) / size.y;
    const int x0 = static_cast<int>(std::floor((clip.x + size.x * 0.5f) * sx));
    const int y0 = static_cast<int>(std::floor((clip.y + size.y * 0.5f) * sy));
    const int x1 = static_cast<int>(std::ceil((clip.x + clip.width + size.x * 0.5f) * sx));
    const int y1 = static_cast<int>(std::ceil((clip.y + clip.height + size.y * 0.5f) * sy));
    const glm::ivec4 box(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    if (box != scissor_) {
        if (scissor_.z < 0) glEnable(GL_SCISSOR_TEST);
        glScissor(box.x, box.y, box.z, box.w);
        scissor_ = box;
    }
    ++stats_.clippedWidgets;
    return true;
}

// A model shown in the interface hangs below a plain widget that gives its space: the rectangle it is cut
// to and its place among the widgets.
void GlRenderer::FindInterfaceModels(const ui::UiRoot& root) {
    uiModels_.clear();
    for (engine::MeshRenderer* renderer : root.node()->GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        for (const engine::Node* above = renderer->node(); above != nullptr && above != root.node();
             above = above->parent())
            if (const ui::Widget* space = above->GetComponent<ui::Widget>()) {
                uiModels_[space].push_back(renderer);
                break;
            }
    }
}

// The model's meshes seen straight on through an orthographic camera in the interface's units, depth
// cleared in its space first, lit by the map's sun or the renderer's default light.
void GlRenderer::DrawInterfaceModel(const ui::Widget& space, const ui::UiRoot& root) {
    auto found = uiModels_.find(&space);
    if (found == uiModels_.end() || warming_) return;
    const glm::vec2 size = root.Size();
    const engine::Rect r = space.RootRect();
    if (size.x <= 0.0f || size.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
    const float sx = static_cast<float>(frameWidth_) / size.x, sy = static_cast<float>(frameHeight_) / size.y;
    const int x0 = static_cast<int>(std::floor((r.x + size.x * 0.5f) * sx));
    const int y0 = static_cast<int>(std::floor((r.y + size.y * 0.5f) * sy));
    const int x1 = static_cast<int>(std::ceil((r.x + r.width + size.x * 0.5f) * sx));
    const int y1 = static_cast<int>(std::ceil((r.y + r.height + size.y * 0.5f) * sy));
    if (scissor_.z < 0) glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    scissor_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The model fades with the view it belongs to.
    const float alpha = space.FinalColor().a;
    SetBlend(alpha < 1.0f ? Blend::On : Blend::Off);

    // World to the root's units, then the screen: x right, y up, z into the screen.
    const glm::mat4 toRoot = glm::inverse(root.node()->localToWorld());
    const float reach = 4.0f * std::max(size.x, size.y);
    const glm::mat4 viewProjection =
        glm::orthoLH_NO(-size.x * 0.5f, size.x * 0.5f, -size.y * 0.5f, size.y * 0.5f, -reach, reach) * toRoot;
    glm::vec3 lightDir = glm::normalize(glm::vec3(0.25f, -0.6f, 0.75f));
    glm::vec3 lightColor(0.5f), ambientSky(0.55f), ambientGround(0.55f);
    if (const engine::Light* sun = engine::Light::Main()) {
        lightDir = sun->node()->forward();
        lightColor = glm::vec3(sun->color) * sun->intensity;
        ambientSky = glm::vec3(sun->ambientSkyColor);
        ambientGround = glm::vec3(sun->ambientGroundColor);
    }
    const glm::vec3 eye = glm::vec3(root.node()->localToWorld() * glm::vec4(0.0f, 0.0f, -reach, 1.0f));
    glUseProgram(meshProgram_);
    uiVariant_ = -1;
    glUniform1i(mesh_.texture, 0);
    glUniformMatrix4fv(mesh_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(mesh_.lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(mesh_.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(mesh_.ambientSky, 1, glm::value_ptr(ambientSky));
    glUniform3fv(mesh_.ambientGround, 1, glm::value_ptr(ambientGround));
    glUniform3fv(mesh_.cameraPos, 1, glm::value_ptr(eye));
    glUniform1f(mesh_.fogDensity, 0.0f);
    for (engine::MeshRenderer* renderer : found->second) {
        const glm::mat4& model = renderer->node()->localToWorld();
        const glm::mat3 linear(model);
        if (std::abs(glm::determinant(linear)) < 1e-12f) continue;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        glUniformMatrix4fv(mesh_.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(mesh_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        static const engine::Material kDefault{};
        const engine::Material& material =
            renderer->materials.empty() ? kDefault : renderer->materials.front();
        glm::vec4 color = material.HasProperty("_Color")       ? material.GetColor("_Color")
                          : material.HasProperty("_TintColor") ? material.GetColor("_TintColor")
                                                               : glm::vec4(1.0f);
        color.a *= alpha;
        const glm::vec4 emission =
            material.HasProperty("_EmissionColor") ? material.GetColor("_EmissionColor") : glm::vec4(0.0f);
        const std::string path = material.GetTexture("_MainTex");
        glUniform4fv(mesh_.color, 1, glm::value_ptr(color));
        glUniform4fv(mesh_.emission, 1, glm::value_ptr(emission));
        glUniform1i(mesh_.unlit, material.HasProperty("_TintColor") ? 1 : 0);
        glUniform1f(mesh_.gloss, material.GetFloat("_Glossiness"));
        BindTexture(path.empty() ? whiteTexture_ : PictureOrMissing(path));
        Mesh& mesh = MeshFor(static_cast<int>(renderer->mesh));
        glBindVertexArray(mesh.vao);
        if (countFragments_) countWhat_ = "interface model " + renderer->node()->name();
        BeginCount();
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
        EndCount();
        ++stats_.interfaceMeshes;
    }
    // Back to flat drawing for the widgets after it.
    glDisable(GL_DEPTH_TEST);
    SetBlend(Blend::On);
    UseUi(kUiPlain);
    glBindVertexArray(quadVao_);
}

void GlRenderer::EndClip() {
    if (scissor_.z < 0) return;
    glDisable(GL_SCISSOR_TEST);
    scissor_ = {0, 0, -1, -1};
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

// Sphere detail levels: segments around (rings are half as many). Level 0 is the full detail.
constexpr int kSphereSegments[] = {48, 24, 12};

// Unit primitives in the scene's conventions: box 1 across, sphere and disc 0.5 in radius, cylinder 0.5 in
// radius and 2 tall, plane 10 x 10 facing up, quad and disc facing the shooter (-z).
void BuildPrimitive(engine::MeshPrimitive kind, int detail, std::vector<Vertex>& v,
                    std::vector<unsigned>& idx) {
    constexpr int kSegments = 48;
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
                    // Both caps wound to face out, as the side does, so back faces can be culled.
                    const unsigned k = centre + static_cast<unsigned>(i);
                    if (i > 0) idx.insert(idx.end(), {centre, y < 0.0f ? k : k + 1, y < 0.0f ? k + 1 : k});
                }
            }
            break;
        }
        case engine::MeshPrimitive::sphere: {
            const int segments = kSphereSegments[std::clamp(detail, 0, 2)];
            const int rings = segments / 2;
            for (int r = 0; r <= rings; ++r) {
                float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
                for (int i = 0; i <= segments; ++i) {
                    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
                    glm::vec3 n(std::sin(phi) * std::cos(a), std::cos(phi), std::sin(phi) * std::sin(a));
                    v.push_back({n * 0.5f,
                                 n,
                                 {static_cast<float>(i) / static_cast<float>(segments),
                                  1.0f - static_cast<float>(r) / static_cast<float>(rings)}});
                }
            }
            for (int r = 0; r < rings; ++r)
                for (int i = 0; i < segments; ++i) {
                    unsigned a = static_cast<unsigned>(r * (segments + 1) + i);
                    unsigned b = a + static_cast<unsigned>(segments) + 1;
                    idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
                }
            break;
        }
    }
}

}  // namespace

namespace {

// Bounding radius of each unit primitive (box, cylinder, disc, sphere, plane, quad), and half the size of its
// box.
constexpr float kPrimitiveRadius[] = {0.8661f, 1.1181f, 0.5f, 0.5f, 7.0711f, 0.7072f};
const glm::vec3 kPrimitiveHalf[] = {{0.5f, 0.5f, 0.5f}, {0.5f, 1.0f, 0.5f}, {0.5f, 0.5f, 0.0f},
                                    {0.5f, 0.5f, 0.5f}, {5.0f, 0.0f, 5.0f}, {0.5f, 0.5f, 0.0f}};

// How near the camera a mesh's bounding sphere comes: big ground planes and hills are drawn first, so what
// they hide is never shaded.
float NearestDistance(const engine::MeshRenderer& renderer, const glm::vec3& cameraPosition) {
    const glm::mat4& model = renderer.node()->localToWorld();
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    const float radius = kPrimitiveRadius[std::clamp(static_cast<int>(renderer.mesh), 0, 5)] * scale;
    return std::max(0.0f, glm::length(glm::vec3(model[3]) - cameraPosition) - radius);
}

// How near the camera a mesh's box comes, to order meshes whose bounding spheres both hold the camera: a
// strip lying on the ground (a lane) comes before the ground under it, which it hides.
float BoxDistance(const engine::MeshRenderer& renderer, const glm::vec3& cameraPosition) {
    const glm::vec3& half = kPrimitiveHalf[std::clamp(static_cast<int>(renderer.mesh), 0, 5)];
    const glm::mat4& model = renderer.node()->localToWorld();
    const glm::vec3 offset = cameraPosition - glm::vec3(model[3]);
    // The box's axes as the model scales and turns them (a shear is too small to matter to an order).
    glm::vec3 outside(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 column(model[axis]);
        const float length = glm::length(column);
        const float along = length > 0.0f ? glm::dot(offset, column) / length : 0.0f;
        outside[axis] = std::max(0.0f, std::abs(along) - half[axis] * length);
    }
    return glm::length(outside);
}

// Boxes, cylinders and spheres are closed: from outside, their back faces are always hidden.
bool ClosedPrimitive(engine::MeshPrimitive kind) {
    return kind == engine::MeshPrimitive::box || kind == engine::MeshPrimitive::cylinder ||
           kind == engine::MeshPrimitive::sphere;
}

// The winding of a primitive's outward faces on screen. Seen from outside in the scene's own axes the
// sphere's rings turn clockwise and the other primitives' faces counter-clockwise; the scene's left-handed
// axes reach the screen mirrored, which turns both over, and so does a mirroring model.
GLenum FrontFaceOf(engine::MeshPrimitive kind, float determinant) {
    const bool clockwiseInScene = (kind == engine::MeshPrimitive::sphere) != (determinant < 0.0f);
    return clockwiseInScene ? GL_CCW : GL_CW;
}

}  // namespace

void GlRenderer::SetCulling(GLenum frontFace) {
    if (frontFace == culling_) return;
    if (frontFace == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        if (culling_ == 0) glEnable(GL_CULL_FACE);
        glFrontFace(frontFace);
    }
    culling_ = frontFace;
}

GlRenderer::Mesh& GlRenderer::MeshFor(int primitive, int detail) {
    Mesh& mesh = meshes_[primitive * 4 + detail];
    if (mesh.vao != 0) return mesh;
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;
    BuildPrimitive(static_cast<engine::MeshPrimitive>(primitive), detail, vertices, indices);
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

// The coarsest sphere whose outline stays within a third of a pixel of the round one on screen.
int GlRenderer::SphereDetail(const glm::mat4& model, const glm::vec3& cameraPosition,
                             float pixelsPerRadian) const {
    const float radius = 0.5f * std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                          glm::length(glm::vec3(model[2]))});
    const float distance = glm::length(glm::vec3(model[3]) - cameraPosition);
    if (distance <= radius * 1.5f) return 0;
    const float onScreen = radius / (distance - radius) * pixelsPerRadian;
    for (int level = 2; level > 0; --level) {
        const float sag = onScreen * (1.0f - std::cos(kPi / static_cast<float>(kSphereSegments[level])));
        if (sag <= 0.33f) return level;
    }
    return 0;
}

void GlRenderer::DrawScene(engine::Engine& engine, int width, int height) {
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr || height <= 0) return;
    glm::vec4 sky = camera->backgroundColor;
    glm::mat4 viewProjection =
        camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) *
        camera->ViewMatrix();
    glm::vec3 cameraPosition = camera->node()->position();
    const float pixelsPerRadian =
        static_cast<float>(height) * 0.5f / std::tan(glm::radians(camera->fieldOfView) * 0.5f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);  // boards and discs are seen from both sides
    glCullFace(GL_BACK);
    culling_ = 0;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    uiVariant_ = -1;  // the interface programs are put aside here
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
    for (auto [program, u] : {std::pair{puffProgram_, &puff_}, std::pair{meshProgram_, &mesh_}}) {
        glUseProgram(program);
        glUniform1i(u->texture, 0);
        glUniformMatrix4fv(u->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(u->lightDir, 1, glm::value_ptr(lightDir));
        glUniform3fv(u->lightColor, 1, glm::value_ptr(lightColor));
        glUniform3fv(u->ambientSky, 1, glm::value_ptr(ambientSky));
        glUniform3fv(u->ambientGround, 1, glm::value_ptr(ambientGround));
        glUniform1f(u->gloss, 0.0f);
        glUniform3fv(u->cameraPos, 1, glm::value_ptr(cameraPosition));
        glUniform3f(u->fogColor, sky.r, sky.g, sky.b);
        glUniform1f(u->fogDensity, fogDensity);
    }

    auto textureOf = [&](const engine::Material& material) -> const GpuTexture* {
        const std::string path = material.GetTexture("_MainTex");
        return path.empty() ? nullptr : Texture(path);
    };
    auto drawMaterial = [&](const engine::Material& material, const Mesh& mesh) {
        glm::vec4 color = material.HasProperty("_Color")       ? material.GetColor("_Color")
                          : material.HasProperty("_TintColor") ? material.GetColor("_TintColor")
                                                               : glm::vec4(1.0f);
        glm::vec4 emission =
            material.HasProperty("_EmissionColor") ? material.GetColor("_EmissionColor") : glm::vec4(0.0f);
        const std::string path = material.GetTexture("_MainTex");
        glUniform4fv(mesh_.color, 1, glm::value_ptr(color));
        glUniform4fv(mesh_.emission, 1, glm::value_ptr(emission));
        glUniform1i(mesh_.unlit, material.HasProperty("_TintColor") ? 1 : 0);
        glUniform1f(mesh_.gloss, material.GetFloat("_Glossiness"));
        BindTexture(path.empty() ? whiteTexture_ : PictureOrMissing(path));
        BeginCount();
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
        EndCount();
    };
    auto draw = [&](engine::MeshRenderer* renderer, Blend blend, bool cull = false) {
        static const engine::Material kDefault{};
        const auto& materials = renderer->materials;
        const glm::mat4& model = renderer->node()->localToWorld();
        const glm::mat3 linear(model);
        // Scaled flat to nothing: nothing to see, and no normals to work out.
        const float determinant = glm::determinant(linear);
        if (std::abs(determinant) < 1e-12f) return;
        SetCulling(cull ? FrontFaceOf(renderer->mesh, determinant) : 0);
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        glUniformMatrix4fv(mesh_.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(mesh_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        const int detail = renderer->mesh == engine::MeshPrimitive::sphere
                               ? SphereDetail(model, cameraPosition, pixelsPerRadian)
                               : 0;
        Mesh& mesh = MeshFor(static_cast<int>(renderer->mesh), detail);
        glBindVertexArray(mesh.vao);
        SetBlend(blend);
        if (countFragments_)
            countWhat_ =
                std::string(blend == Blend::On ? "blended mesh " : "mesh ") + renderer->node()->name();
        drawMaterial(materials.empty() ? kDefault : materials.front(), mesh);
        ++stats_.meshes;
        if (materials.size() < 2) return;
        // Further materials lie over the first on the same surface (a blinking alert over a score panel):
        // blended, passing where the first one wrote its depth, writing none of their own.
        GLboolean depthWrites = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        glDepthMask(GL_FALSE);
        SetBlend(Blend::On);
        for (std::size_t i = 1; i < materials.size(); ++i) {
            const engine::Material& overlay = materials[i];
            // The hidden frame draws a clear overlay too (a board's alert between blinks), so its first blink
            // finds its drawing state built.
            if (!warming_ &&
                overlay.GetColor(overlay.HasProperty("_TintColor") ? "_TintColor" : "_Color").a <= 0.0f)
                continue;
            drawMaterial(overlay, mesh);
            ++stats_.overlays;
        }
        glDepthMask(depthWrites);
    };

    // Solid meshes near to far without blending, so each pixel is shaded about once; meshes whose picture
    // has see-through texels keep blending, in scene order after them; then see-through ones far to near.
    opaque_.clear();
    transparent_.clear();
    std::vector<engine::MeshRenderer*>& cutouts = cutouts_;
    cutouts.clear();
    for (const auto& root : engine.roots()) {
        // Models inside an interface (the equipment view's) are drawn by the interface, in its own units.
        if (root->GetComponent<ui::UiRoot>() != nullptr) continue;
        for (engine::MeshRenderer* renderer : root->GetComponentsInChildren<engine::MeshRenderer>()) {
            if (!renderer->enabled()) continue;
            const auto& materials = renderer->materials;
            float alpha =
                materials.empty()
                    ? 1.0f
                    : materials.front()
                          .GetColor(materials.front().HasProperty("_TintColor") ? "_TintColor" : "_Color")
                          .a;
            const float distance = glm::length(renderer->node()->position() - cameraPosition);
            if (alpha < 0.999f) {
                transparent_.push_back({distance, renderer});
            } else {
                const GpuTexture* picture = materials.empty() ? nullptr : textureOf(materials.front());
                if (picture != nullptr && !picture->opaque)
                    cutouts.push_back(renderer);
                else if (const float nearest = NearestDistance(*renderer, cameraPosition); nearest > 0.0f)
                    opaque_.push_back({nearest, renderer});
                else
                    opaque_.push_back({0.0f, renderer, BoxDistance(*renderer, cameraPosition)});
            }
        }
    }
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const Drawn& a, const Drawn& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.inside < b.inside;
    });
    // A closed solid seen from outside shows only its front faces: its back faces are culled before they
    // are set up and rasterised.
    for (const Drawn& d : opaque_)
        draw(d.renderer, Blend::Off,
             ClosedPrimitive(d.renderer->mesh) && (d.distance > 0.0f || d.inside > 0.0f));
    SetCulling(0);
    for (engine::MeshRenderer* renderer : cutouts)
        draw(renderer, Blend::On);
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Drawn& a, const Drawn& b) { return a.distance > b.distance; });
    glDepthMask(GL_FALSE);
    for (const Drawn& d : transparent_)
        draw(d.renderer, Blend::On);

    // Particles and trails as camera-facing quads, soft round puffs.
    glUseProgram(puffProgram_);
    SetBlend(Blend::On);
    glm::vec3 right = camera->node()->right(), up = camera->node()->up();
    Mesh& quad = MeshFor(static_cast<int>(engine::MeshPrimitive::quad));
    glBindVertexArray(quad.vao);
    BindTexture(whiteTexture_);
    countWhat_ = "puffs";
    glUniform1i(puff_.unlit, 1);
    glUniform4f(puff_.emission, 0, 0, 0, 0);
    const glm::mat3 identity(1.0f);
    glUniformMatrix3fv(puff_.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity));
    auto billboard = [&](glm::vec3 at, float size, glm::vec4 color) {
        glm::mat4 model(1.0f);
        model[0] = glm::vec4(right * size, 0);
        model[1] = glm::vec4(up * size, 0);
        model[2] = glm::vec4(glm::cross(right, up), 0);
        model[3] = glm::vec4(at, 1);
        glUniformMatrix4fv(puff_.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniform4fv(puff_.color, 1, glm::value_ptr(color));
        BeginCount();
        glDrawElements(GL_TRIANGLES, quad.count, GL_UNSIGNED_INT, nullptr);
        EndCount();
    };
    if (warming_) billboard(cameraPosition + camera->node()->forward() * 5.0f, 0.1f, glm::vec4(1.0f));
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
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace rr::platform
