/*
 * Holds the data and per-frame logic behind what is drawn: materials, mesh renderers, cameras,
 * lights, particles and trails. Cameras and lights enter a list kept as an engine service when
 * enabled and leave it when disabled or destroyed; Main picks one from that list. The list and its
 * members point at each other, so both sides clear the link when they go. Particle systems and
 * trails keep their own points, advanced once per update from the engine's clock and started at
 * the node's current place.
 */
#include "engine/Rendering.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/Ease.h"
#include "engine/Engine.h"

namespace rr::engine {

// ---------------------------------------------------------------------------------------------- material

bool Material::HasProperty(std::string_view property) const {
    return colors.contains(property) || textures.contains(property) || floats.contains(property);
}

// A missing property reads as white here, as an empty path in GetTexture and as 0 in GetFloat. Use
// HasProperty to tell a missing value from one that is set.
glm::vec4 Material::GetColor(std::string_view property) const {
    auto it = colors.find(property);
    return it != colors.end() ? it->second : glm::vec4(1.0f);
}

void Material::SetColor(std::string_view property, const glm::vec4& color) {
    auto it = colors.find(property);
    if (it != colors.end())
        it->second = color;
    else
        colors.emplace(std::string(property), color);
}

std::string Material::GetTexture(std::string_view property) const {
    auto it = textures.find(property);
    return it != textures.end() ? it->second : std::string();
}

void Material::SetTexture(std::string_view property, std::string resourcePath) {
    auto it = textures.find(property);
    if (it != textures.end())
        it->second = std::move(resourcePath);
    else
        textures.emplace(std::string(property), std::move(resourcePath));
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats.find(property);
    return it != floats.end() ? it->second : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = floats.find(property);
    if (it != floats.end())
        it->second = value;
    else
        floats.emplace(std::string(property), value);
}

// The target is reset first, so members absent from the JSON get their defaults instead of keeping
// old values. Unknown members are errors. On failure the target holds whatever was read up to that
// point.
bool FieldCodec<Material>::Read(Material& out, const Json& j, LoadContext& ctx, std::string& error) {
    if (!j.is_object()) return error = "expected a material object", false;
    out = Material{};
    for (const auto& [key, value] : j.items()) {
        if (key == "name") {
            if (!FieldCodec<std::string>::Read(out.name, value, ctx, error))
                return error = "name: " + error, false;
        } else if (key == "colors" || key == "textures" || key == "floats") {
            if (!value.is_object()) return error = key + ": expected an object of named properties", false;
            for (const auto& [property, entry] : value.items()) {
                bool ok = true;
                if (key == "colors") {
                    glm::vec4 color;
                    ok = ReadFloats<4>(&color[0], entry, error);
                    if (ok) out.colors[property] = color;
                } else if (key == "textures") {
                    std::string path;
                    ok = FieldCodec<std::string>::Read(path, entry, ctx, error);
                    if (ok) out.textures[property] = path;
                } else {
                    float number = 0.0f;
                    ok = FieldCodec<float>::Read(number, entry, ctx, error);
                    if (ok) out.floats[property] = number;
                }
                // The path is put in front of the inner message, so a bad entry reads like
                // "colors._Color: ..." and can be found in the file.
                if (!ok) return error = key + "." + property + ": " + error, false;
            }
        } else {
            return error = "unknown member '" + QuoteText(key) + "'", false;
        }
    }
    return true;
}

std::optional<MeshPrimitive> EnumNames<MeshPrimitive>::Parse(std::string_view name) {
    // The position in this table is cast straight to the enum, so the names must stay in the order
    // of the MeshPrimitive values.
    static constexpr std::string_view kNames[6] = {"box", "cylinder", "disc", "sphere", "plane", "quad"};
    int index = detail::FindName(name, kNames, 6);
    if (index < 0) return std::nullopt;
    return static_cast<MeshPrimitive>(index);
}

// ---------------------------------------------------------------------------------------------- mesh
// renderer

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh).Field("materials", &MeshRenderer::materials);
    t.Field("castShadows", &MeshRenderer::castShadows).Field("receiveShadows", &MeshRenderer::receiveShadows);
}

// Adds a default material when there is none, so the reference is valid even on an empty renderer.
// GetColor is const and answers white in that case without adding one.
Material& MeshRenderer::material() {
    if (materials.empty()) materials.emplace_back();
    return materials.front();
}

glm::vec4 MeshRenderer::GetColor() const {
    return materials.empty() ? glm::vec4(1.0f) : materials.front().GetColor("_Color");
}

void MeshRenderer::SetColor(const glm::vec4& color) {
    material().SetColor("_Color", color);
}

// ---------------------------------------------------------------------------------------------- camera

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView).Field("nearClip", &Camera::nearClip);
    t.Field("farClip", &Camera::farClip)
        .Field("depth", &Camera::depth)
        .Field("motionBlur", &Camera::motionBlur);
    t.Field("backgroundColor", &Camera::backgroundColor);
}

// Cameras may outlive the list. Clearing their back pointers keeps their destructors from calling
// into a list that is gone.
CameraList::~CameraList() {
    for (Camera* camera : cameras)
        camera->list_ = nullptr;
}

// A camera is in one list at most: adding it again does nothing, and adding it to another list
// takes it out of the first. Both sides of the link change together here and in Remove.
void CameraList::Add(Camera* camera) {
    if (camera->list_ == this) return;
    if (camera->list_ != nullptr) camera->list_->Remove(camera);
    camera->list_ = this;
    cameras.push_back(camera);
}

void CameraList::Remove(Camera* camera) {
    if (camera->list_ != this) return;
    std::erase(cameras, camera);
    camera->list_ = nullptr;
}

void Camera::OnEnable() {
    Engine::Current().Service<CameraList>().Add(this);
}

void Camera::OnDisable() {
    if (list_ != nullptr) list_->Remove(this);
}

// Covers a camera destroyed while still enabled, which would otherwise leave a dangling pointer in
// the list. After OnDisable the link is already null and nothing happens.
Camera::~Camera() {
    if (list_ != nullptr) list_->Remove(this);
}

Camera* Camera::Main() {
    CameraList* list = Engine::Current().FindService<CameraList>();
    if (list == nullptr) return nullptr;
    Camera* best = nullptr;
    for (Camera* camera : list->cameras) {
        // The highest depth wins. The strict comparison leaves a tie with the camera added first:
        // depths 0, 1, 1 give the second one.
        if (best == nullptr || camera->depth > best->depth) best = camera;
    }
    return best;
}

// Left-handed, looking along the node's forward direction. Without a node the result is the
// identity.
glm::mat4 Camera::ViewMatrix() const {
    if (node() == nullptr) return glm::mat4(1.0f);
    glm::vec3 eye = node()->position();
    return glm::lookAtLH(eye, eye + node()->forward(), node()->up());
}

// fieldOfView is the vertical angle in degrees, and depth maps to -1..1 as OpenGL expects. A zero
// or negative aspect, as from a window without height, is replaced by 1 to avoid a division by
// zero.
glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

// ---------------------------------------------------------------------------------------------- light

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color).Field("intensity", &Light::intensity);
    t.Field("ambientSkyColor", &Light::ambientSkyColor)
        .Field("ambientGroundColor", &Light::ambientGroundColor);
    t.Field("fogDensity", &Light::fogDensity);
}

// Lights follow the same ownership rules as cameras: the list does not own them, and whichever
// side goes first clears the link.
LightList::~LightList() {
    for (Light* light : lights)
        light->list_ = nullptr;
}

void LightList::Add(Light* light) {
    if (light->list_ == this) return;
    if (light->list_ != nullptr) light->list_->Remove(light);
    light->list_ = this;
    lights.push_back(light);
}

void LightList::Remove(Light* light) {
    if (light->list_ != this) return;
    std::erase(lights, light);
    light->list_ = nullptr;
}

void Light::OnEnable() {
    Engine::Current().Service<LightList>().Add(this);
}

void Light::OnDisable() {
    if (list_ != nullptr) list_->Remove(this);
}

Light::~Light() {
    if (list_ != nullptr) list_->Remove(this);
}

Light* Light::Main() {
    LightList* list = Engine::Current().FindService<LightList>();
    if (list == nullptr) return nullptr;
    Light* best = nullptr;
    for (Light* light : list->lights) {
        // The strongest light wins, and equal ones leave the choice with the one added first.
        if (best == nullptr || light->intensity > best->intensity) best = light;
    }
    return best;
}

// ---------------------------------------------------------------------------------------------- particles

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration).Field("loop", &ParticleSystem::loop);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake).Field("startColor", &ParticleSystem::startColor);
    t.Field("startLifetime", &ParticleSystem::startLifetime).Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize).Field("emissionRate", &ParticleSystem::emissionRate);
    t.Field("burstCount", &ParticleSystem::burstCount).Field("coneAngle", &ParticleSystem::coneAngle);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("velocityOverLifetime", &ParticleSystem::velocityOverLifetime);
    t.Call("Play", &ParticleSystem::Play).Call("Stop", &ParticleSystem::Stop);
}

// Decided on the first frame after enabling, so code that adds the system can still set playOnAwake.
void ParticleSystem::OnEnable() {
    playOnEnable_ = true;
}

// Starts the cycle over and sends out the burst at once. Particles still alive from an earlier run
// stay and count towards maxParticles.
void ParticleSystem::Play() {
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    Emit(burstCount);
}

// Ends emission only; Update goes on moving and expiring the living particles, because it does so
// before it looks at playing_.
void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Emit(int count) {
    if (node() == nullptr) return;
    glm::vec3 origin = node()->position();
    glm::quat rotation = node()->rotation();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // coneAngle is measured from the axis to the edge of the cone. The square root below keeps
    // directions from crowding around the axis: with 20 degrees, a draw of 0.25 gives 10 degrees,
    // where a plain product would give 5.
    float maxAngle = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction within the cone around local +z.
        float angle = maxAngle * std::sqrt(unit(random_));
        float around = 2.0f * std::numbers::pi_v<float> * unit(random_);
        glm::vec3 local(std::sin(angle) * std::cos(around), std::sin(angle) * std::sin(around),
                        std::cos(angle));
        Particle particle;
        // Position and direction are fixed at birth, so moving or turning the node later does not
        // drag along particles already sent out.
        particle.position = origin;
        particle.velocity = rotation * local * startSpeed;
        particle.color = startColor;
        particle.lifetime = std::max(0.0f, startLifetime);
        particles_.push_back(particle);
    }
}

void ParticleSystem::Update() {
    if (playOnEnable_) {
        playOnEnable_ = false;
        // A system already started by an explicit Play is not started again, which would repeat
        // its burst.
        if (playOnAwake && !playing_) Play();
    }
    float dt = Engine::Current().time().deltaTime;
    for (Particle& particle : particles_) {
        particle.age += dt;
        // velocityOverLifetime is a constant drift added to the velocity at each step. It is not
        // accumulated, so it does not act like gravity.
        particle.position += (particle.velocity + velocityOverLifetime) * dt;
    }
    // Expired particles go before new ones are made, which frees room under maxParticles in the
    // same frame.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    if (emitting_) {
        // The lower bound keeps the loop below finite: with a looping duration of 0, every slice
        // would be 0 and remaining would not shrink.
        float cycle = std::max(duration, 1e-3f);
        float remaining = dt;
        // Splits the frame at the ends of cycles, so a long frame does not lose a burst. With
        // duration 1, cycleTime_ 0.9 and a frame of 0.3, it emits for 0.1, restarts with a burst,
        // then emits for the other 0.2.
        while (emitting_ && remaining > 0.0f) {
            float slice = std::min(remaining, cycle - cycleTime_);
            remaining -= slice;
            cycleTime_ += slice;
            // The fraction of a particle is carried to later frames, or low rates would emit
            // nothing. At 10 per second and 0.016 s a frame, 0.16 is added each time; the seventh
            // frame reaches 1.12, emits one and keeps 0.12.
            emitCarry_ += slice * std::max(0.0f, emissionRate);
            int count = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(count);
            Emit(count);
            if (cycleTime_ >= cycle) {
                if (loop) {
                    cycleTime_ = 0.0f;
                    Emit(burstCount);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    // A system that does not loop counts as playing until its last particle has expired.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

// ---------------------------------------------------------------------------------------------- trail

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
    t.Field("time", &TrailRenderer::time)
        .Field("width", &TrailRenderer::width)
        .Field("color", &TrailRenderer::color);
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting);
}

// A trail shown again starts afresh instead of joining the place it was hidden at.
void TrailRenderer::OnEnable() {
    points_.clear();
}

void TrailRenderer::LateUpdate() {
    double now = Engine::Current().time().time;
    // Old points expire even while emitting is off, so a trail that stops growing still fades
    // away.
    std::erase_if(points_, [&](const Point& p) { return now - p.time > time; });
    if (!emitting || node() == nullptr) return;
    glm::vec3 position = node()->position();
    // Measured from the last stored point, not from the last frame, so slow movement adds up. With
    // a minimum of 0.1 and steps of 0.04 in a straight line, every third frame adds a point.
    if (!points_.empty() && glm::length(position - points_.back().position) < minVertexDistance) return;
    points_.push_back({position, now});
}

}  // namespace rr::engine
