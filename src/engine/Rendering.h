#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ColorTarget.h"
#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr::engine {

struct CameraList;

// Surface properties by name: colours ("_Color", "_EmissionColor", "_TintColor"; RGBA 0-1), textures
// ("_MainTex"; resource paths) and numbers. Copied by value: each renderer owns its materials.
// In files: {"name": "Board", "colors": {"_Color": [1, 1, 1, 1]}, "textures": {"_MainTex": "Graphics/..."}}.
struct Material {
    std::string name;
    std::map<std::string, glm::vec4, std::less<>> colors;
    std::map<std::string, std::string, std::less<>> textures;
    std::map<std::string, float, std::less<>> floats;

    bool HasProperty(std::string_view property) const;
    // Opaque white when the colour is not set.
    glm::vec4 GetColor(std::string_view property = "_Color") const;
    void SetColor(std::string_view property, const glm::vec4& color);
    // Empty when no texture is set.
    std::string GetTexture(std::string_view property = "_MainTex") const;
    void SetTexture(std::string_view property, std::string resourcePath);
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
};

template <>
struct FieldCodec<Material> : FieldCodecBase<Material> {
    static bool Read(Material& out, const Json& j, LoadContext& ctx, std::string& error);
};

enum class MeshPrimitive { box = 0, cylinder, disc, sphere, plane, quad };

template <>
struct EnumNames<MeshPrimitive> {
    static constexpr bool defined = true;
    static std::optional<MeshPrimitive> Parse(std::string_view name);
};

// A primitive mesh drawn with its materials (the first is the main one). Its colour is "_Color" of the first
// material, so colour and alpha tweens work on it.
class MeshRenderer : public Component, public ColorTarget {
  public:
    MeshPrimitive mesh = MeshPrimitive::box;
    std::vector<Material> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    static void Reflect(TypeBuilder<MeshRenderer>& t);

    // The main material (made when there is none).
    Material& material();
    int materialCount() const { return static_cast<int>(materials.size()); }

    glm::vec4 GetColor() const override;
    void SetColor(const glm::vec4& color) override;
};

// A view into the scene. Camera::Main() is the enabled camera on an active node with the highest depth.
class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float depth = 0.0f;
    bool motionBlur = false;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    static void Reflect(TypeBuilder<Camera>& t);
    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

    // Left-handed view (looking along the node's +z) and perspective projection for a width/height aspect.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;

  private:
    friend struct CameraList;
    CameraList* list_ = nullptr;
};

// The enabled cameras of one engine, for Camera::Main().
struct CameraList {
    std::vector<Camera*> cameras;
    ~CameraList();
    void Add(Camera* camera);
    void Remove(Camera* camera);
};

struct LightList;

// The scene's sun: a directional light shining along its node's forward axis, with the ambient it leaves on
// surfaces turned away (sky colour on those facing up, ground colour on those facing down) and the haze that
// fades distance into the camera's sky. Each map carries one, so maps differ in mood without code.
class Light : public Component {
  public:
    glm::vec4 color{1.0f};
    float intensity = 0.5f;
    glm::vec4 ambientSkyColor{0.55f, 0.55f, 0.55f, 1.0f};
    glm::vec4 ambientGroundColor{0.55f, 0.55f, 0.55f, 1.0f};
    float fogDensity = 0.004f;

    static void Reflect(TypeBuilder<Light>& t);
    // The enabled light on an active node that shines brightest; null when the scene has none.
    static Light* Main();

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

  private:
    friend struct LightList;
    LightList* list_ = nullptr;
};

// The enabled lights of one engine, for Light::Main().
struct LightList {
    std::vector<Light*> lights;
    ~LightList();
    void Add(Light* light);
    void Remove(Light* light);
};

struct Particle {
    glm::vec3 position{0.0f};  // world space
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
};

// A particle effect reduced to what a renderer needs to draw points: particles emitted from the node along
// its forward axis within a cone, moving and ageing with scaled time. Has its own random source, so effects
// never disturb the game's draws.
class ParticleSystem : public Component {
  public:
    float duration = 5.0f;  // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;  // starts playing on the first frame each time it is enabled
    glm::vec4 startColor{1.0f};
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    float emissionRate = 10.0f;  // particles per second
    int burstCount = 0;          // particles emitted at the start of each cycle
    float coneAngle = 25.0f;     // degrees off the forward axis
    int maxParticles = 1000;
    glm::vec3 velocityOverLifetime{0.0f};

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    void OnEnable() override;
    void Update() override;

    // Starts a new cycle (emitting again); live particles stay.
    void Play();
    // Stops emitting; live particles fade out on their own.
    void Stop();
    void Clear() { particles_.clear(); }
    void Emit(int count);
    // From Play until Stop, or until a non-looping cycle has ended and its last particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

  private:
    std::vector<Particle> particles_;
    std::minstd_rand random_{12345u};
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    bool playOnEnable_ = false;
};

// Marks the node whose position hears the scene's sound; the game switches it with the sound setting.
class AudioListener : public Component {
  public:
    static void Reflect(TypeBuilder<AudioListener>&) {}
};

// A fading line behind a moving node: keeps the node's recent world positions for `time` seconds.
class TrailRenderer : public Component {
  public:
    float time = 0.5f;
    float width = 0.1f;
    glm::vec4 color{1.0f};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    struct Point {
        glm::vec3 position;
        double time;  // scaled game time it was laid
    };

    static void Reflect(TypeBuilder<TrailRenderer>& t);

    void OnEnable() override;
    void LateUpdate() override;
    void Clear() { points_.clear(); }
    const std::vector<Point>& points() const { return points_; }

  private:
    std::vector<Point> points_;
};

}  // namespace rr::engine
