#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr::engine {

class Collider;
class PhysicsWorld;

struct RaycastHit {
    Collider* collider = nullptr;
    Node* node = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
    glm::vec3 normal{0.0f};  // unit, facing the ray
};

// A shape on a node that ray casts can strike. Registered with the physics world while enabled and active.
// A ray that starts inside a solid shape does not strike it (a bullet's own collider never stops its ray).
class Collider : public Component {
  public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // shape centre in the node's local space

    ~Collider() override;
    void OnEnable() override;
    void OnDisable() override;

    // This collider alone; direction need not be unit length. Ignores layer, trigger flag and enabled state.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity());

    // World bounding sphere; its radius also ranks coplanar hits (the smaller, more specific piece wins).
    glm::vec3 WorldBoundsCenter();
    float WorldBoundsRadius();

  protected:
    template <class T>
    static void ReflectCollider(TypeBuilder<T>& t) {
        t.template Field<bool>("isTrigger", &Collider::isTrigger);
        t.template Field<glm::vec3>("center", &Collider::center);
    }

    // World pose of the node, kept until its matrix changes.
    struct Pose {
        glm::mat4 matrix{1.0f};
        glm::mat4 inverse{1.0f};
        glm::mat3 inverseTranspose{1.0f};
        glm::vec3 axisScale{1.0f};  // lengths of the matrix columns
        float maxScale = 1.0f;
        bool degenerate = false;  // a zero scale: nothing to strike
        bool valid = false;
    };
    const Pose& pose() const { return pose_; }

    // The shape's radius about `center` in local units (before scale).
    virtual float LocalBoundsRadius() const = 0;
    // The ray (unit direction, world space) against the shape, with pose() fresh. Fills distance, point,
    // normal.
    virtual bool IntersectWorld(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                RaycastHit& hit) const = 0;

    // Box and disc work in the node's local frame: the affine map keeps the ray parameter, so the local t is
    // the world distance, and non-uniform scale comes for free.
    glm::vec3 ToLocalPoint(const glm::vec3& p) const { return glm::vec3(pose_.inverse * glm::vec4(p, 1.0f)); }
    glm::vec3 ToLocalDirection(const glm::vec3& d) const { return glm::mat3(pose_.inverse) * d; }
    glm::vec3 ToWorldNormal(const glm::vec3& n) const { return glm::normalize(pose_.inverseTranspose * n); }

  private:
    friend class PhysicsWorld;
    bool RefreshPose();  // false when the pose is degenerate

    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    Pose pose_;
};

// An oriented box; non-uniform scale stretches it.
class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};

    static void Reflect(TypeBuilder<BoxCollider>& t);

  protected:
    float LocalBoundsRadius() const override;
    bool IntersectWorld(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit) const override;
};

// A sphere; it stays round under non-uniform scale, its radius scaled by the largest axis.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    static void Reflect(TypeBuilder<SphereCollider>& t);

  protected:
    float LocalBoundsRadius() const override;
    bool IntersectWorld(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit) const override;
};

// A capsule along a local axis (0 x, 1 y, 2 z); `height` includes both caps. The radius scales with the
// larger of the two other axes, the height with its own axis.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    static void Reflect(TypeBuilder<CapsuleCollider>& t);

  protected:
    float LocalBoundsRadius() const override;
    bool IntersectWorld(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit) const override;
};

// A flat disc in the node's local xy plane (through `center`), struck from either face. Scoring rings of a
// round board are nested discs; non-uniform scale makes an ellipse.
class DiscCollider : public Collider {
  public:
    float radius = 0.5f;

    static void Reflect(TypeBuilder<DiscCollider>& t);

  protected:
    float LocalBoundsRadius() const override;
    bool IntersectWorld(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit) const override;

  private:
    friend class PhysicsWorld;
    // The ray already in the node's local frame (o, d), so the rings of one board share one transform.
    bool IntersectLocal(const glm::vec3& o, const glm::vec3& d, const glm::vec3& origin,
                        const glm::vec3& direction, float maxDistance, RaycastHit& hit) const;
};

// Carries what the game reads of a physical body. Nothing is simulated: flight moves nodes by position.
class Rigidbody : public Component {
  public:
    bool isKinematic = false;
    glm::vec3 velocity{0.0f};

    static void Reflect(TypeBuilder<Rigidbody>& t);
};

// Whether a query strikes trigger colliders.
enum class TriggerQuery { Collide, Ignore };

// Every enabled collider on an active node of one engine (Engine::Service<PhysicsWorld>()).
class PhysicsWorld {
  public:
    PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    void Add(Collider* collider);
    void Remove(Collider* collider);
    int colliderCount() const { return static_cast<int>(colliders_.size()); }

    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      std::uint32_t layerMask, TriggerQuery triggers);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       std::uint32_t layerMask, TriggerQuery triggers);

  private:
    template <class Visit>
    void Cast(const glm::vec3& origin, const glm::vec3& unitDirection, float maxDistance,
              std::uint32_t layerMask, TriggerQuery triggers, const float* bound, Visit&& visit);

    // The broad phase: each collider's world bounding sphere in a flat array beside colliders_, worked out
    // again only when its node has moved or its shape changed.
    struct Bounds {
        glm::vec3 center{0.0f};
        float radius = -1.0f;  // negative: nothing to strike (a flat scale)
    };
    struct Shape {
        std::uint32_t poseVersion = 0;
        glm::vec3 localCenter{0.0f};
        float localRadius = 0.0f;
        const DiscCollider* disc = nullptr;  // a disc, for the shared plane test
        int plane = -1;                      // the first of a run of discs with the very same pose, or -1
        bool valid = false;
    };
    void RefreshBounds();

    std::vector<Collider*> colliders_;
    std::vector<Bounds> bounds_;
    std::vector<Shape> shapes_;
};

namespace Physics {
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
// Every layer but "Ignore Raycast" (layer 2).
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);

// The nearest hit of the current engine's world within maxDistance along the ray; triggers are struck unless
// told otherwise. Hits within a hair of each other (coplanar pieces) go to the smaller collider.
std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance = std::numeric_limits<float>::infinity(),
                                  std::uint32_t layerMask = kDefaultRaycastLayers,
                                  TriggerQuery triggers = TriggerQuery::Collide);
// Every hit along the ray, nearest first (ties as in Raycast).
std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                   float maxDistance = std::numeric_limits<float>::infinity(),
                                   std::uint32_t layerMask = kDefaultRaycastLayers,
                                   TriggerQuery triggers = TriggerQuery::Collide);
}  // namespace Physics

}  // namespace rr::engine
