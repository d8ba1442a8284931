/*
 * Answers ray casts against box, sphere, capsule and disc shapes attached to nodes. Colliders join
 * a PhysicsWorld when enabled and leave it when disabled or destroyed; the world keeps them in
 * three parallel arrays indexed by each collider's slot. A world query normalises the direction,
 * then Cast refreshes stale bounding spheres, rejects what the ray cannot reach, filters by layer
 * and trigger flag, and runs the shape's own test. Hits go to a visitor that either keeps the best
 * or collects them for sorting, both ranking with Better. The shape tests read the cached pose, so
 * RefreshPose must run before them.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"

namespace rr::engine {
namespace {

// Two hits this close along the ray count as the same depth (nested coplanar pieces).
float TieTolerance(float distance) {
    // Relative beyond distance 1, since float spacing grows with size: 0.00001 up close, 0.0005 at
    // distance 50.
    return 1e-5f * std::max(1.0f, distance);
}

// Entry distance of a ray from outside a sphere; false when it misses or the origin is inside.
bool RaySphere(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& center, float radius,
               float& t) {
    glm::vec3 oc = origin - center;
    float b = glm::dot(oc, direction);
    // Solves t² + 2bt + c = 0 for a unit direction. With the centre 5 ahead and radius 1, b = -5
    // and c = 24, the discriminant is 1 and t = 5 - 1 = 4.
    float c = glm::dot(oc, oc) - radius * radius;
    if (c <= 0.0f) return false;
    // The origin is outside by now, so a positive b means the centre lies behind and the ray is
    // moving away.
    if (b > 0.0f) return false;
    float discriminant = b * b - c;
    if (discriminant < 0.0f) return false;
    t = -b - std::sqrt(discriminant);
    return t >= 0.0f;
}

// Better means nearer, or as near and smaller.
bool Better(const RaycastHit& candidate, float candidateRadius, const RaycastHit& best, float bestRadius) {
    float tolerance = TieTolerance(std::min(candidate.distance, best.distance));
    if (candidate.distance < best.distance - tolerance) return true;
    if (candidate.distance > best.distance + tolerance) return false;
    // At distance 10 the tolerance is 0.0001, so hits at 10 and 10.00005 tie and the smaller
    // radius wins. With equal radii the result is false and the current best stays.
    return candidateRadius < bestRadius;
}

}  // namespace

// ---------------------------------------------------------------------------------------------- collider

Collider::~Collider() {
    // Still registered if OnDisable has not run. A world destroyed earlier has already cleared
    // world_, so neither side follows a dangling pointer.
    if (world_ != nullptr) world_->Remove(this);
}

void Collider::OnEnable() {
    Engine::Current().Service<PhysicsWorld>().Add(this);
}

void Collider::OnDisable() {
    if (world_ != nullptr) world_->Remove(this);
}

bool Collider::RefreshPose() {
    const glm::mat4& matrix = node()->localToWorld();
    // Compares the matrix bit for bit, so an unmoved node skips the inverse. The cached verdict is
    // returned, because a flat pose stays unusable until the matrix changes.
    if (pose_.valid && std::memcmp(&pose_.matrix, &matrix, sizeof(glm::mat4)) == 0) return !pose_.degenerate;
    pose_.matrix = matrix;
    pose_.valid = true;
    glm::mat3 linear(matrix);
    pose_.axisScale = glm::vec3(glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2]));
    pose_.maxScale = std::max({pose_.axisScale.x, pose_.axisScale.y, pose_.axisScale.z});
    float determinant = glm::determinant(linear);
    // The negated comparison also catches NaN, and isfinite catches infinity. On a degenerate pose
    // the inverse matrices keep their old values, so callers about to use them must check the
    // result first.
    pose_.degenerate = !(std::abs(determinant) > 1e-12f) || !std::isfinite(determinant);
    if (!pose_.degenerate) {
        pose_.inverse = glm::inverse(matrix);
        pose_.inverseTranspose = glm::transpose(glm::mat3(pose_.inverse));
    }
    return !pose_.degenerate;
}

glm::vec3 Collider::WorldBoundsCenter() {
    // The result can be ignored here: the centre needs only the matrix, which is stored even for a
    // degenerate pose.
    RefreshPose();
    return glm::vec3(pose_.matrix * glm::vec4(center, 1.0f));
}

float Collider::WorldBoundsRadius() {
    RefreshPose();
    return LocalBoundsRadius() * pose_.maxScale;
}

std::optional<RaycastHit> Collider::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance) {
    float length = glm::length(direction);
    if (node() == nullptr || !(length > 1e-12f) || !RefreshPose()) return std::nullopt;
    RaycastHit hit;
    // Dividing by the length makes hit distances and maxDistance world units, whatever length the
    // caller's direction had.
    if (!IntersectWorld(origin, direction / length, maxDistance, hit)) return std::nullopt;
    hit.collider = this;
    hit.node = node();
    return hit;
}

// ---------------------------------------------------------------------------------------------- shapes

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    ReflectCollider(t);
    t.Field("size", &BoxCollider::size);
}

float BoxCollider::LocalBoundsRadius() const {
    // Half the diagonal, the distance from centre to corner: a unit cube gives about 0.866. The
    // abs lets a negative size describe the same box.
    return glm::length(glm::abs(size) * 0.5f);
}

bool BoxCollider::IntersectWorld(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 RaycastHit& hit) const {
    glm::vec3 o = ToLocalPoint(origin);
    // Not normalised again, so t stays the world distance. With z scale 2 and a unit box, a ray
    // from z = -3 along +z becomes o.z = -1.5, d.z = 0.5; it enters at (-0.5 + 1.5) / 0.5 = 2,
    // which is the world face at z = -1.
    glm::vec3 d = ToLocalDirection(direction);
    glm::vec3 half = glm::abs(size) * 0.5f;
    glm::vec3 lo = center - half;
    glm::vec3 hi = center + half;
    // Slab test: the ray is inside the box only where its intervals for all three axes overlap, so
    // the latest entry and the earliest exit decide.
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by almost zero. It either misses
        // outright or puts no limit on the interval.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i];
        float t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            // Remembers which pair of faces was entered last, since that is the face struck and it
            // gives the normal.
            axis = i;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    // Behind the ray, or the ray starts inside the box.
    if (axis < 0 || enter < 0.0f || enter > maxDistance) return false;
    glm::vec3 normal(0.0f);
    normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    hit.distance = enter;
    hit.point = origin + direction * enter;
    // The inverse transpose keeps the normal perpendicular to the face under non-uniform scale.
    hit.normal = ToWorldNormal(normal);
    return true;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    ReflectCollider(t);
    t.Field("radius", &SphereCollider::radius);
}

float SphereCollider::LocalBoundsRadius() const {
    return std::abs(radius);
}

bool SphereCollider::IntersectWorld(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    RaycastHit& hit) const {
    glm::vec3 c(pose().matrix * glm::vec4(center, 1.0f));
    // Uses the same largest scale as the bounding sphere, so the shape never extends past its own
    // bounds.
    float r = std::abs(radius) * pose().maxScale;
    float t = 0.0f;
    if (!RaySphere(origin, direction, c, r, t) || t > maxDistance) return false;
    hit.distance = t;
    hit.point = origin + direction * t;
    hit.normal = glm::normalize(hit.point - c);
    return true;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    ReflectCollider(t);
    t.Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

float CapsuleCollider::LocalBoundsRadius() const {
    // The larger of the two, because a height below the diameter still leaves a full sphere.
    return std::max(std::abs(height) * 0.5f, std::abs(radius));
}

bool CapsuleCollider::IntersectWorld(const glm::vec3& origin, const glm::vec3& ray, float maxDistance,
                                     RaycastHit& hit) const {
    int axis = std::clamp(this->direction, 0, 2);
    const Pose& p = pose();
    float sideScale = std::max(p.axisScale[(axis + 1) % 3], p.axisScale[(axis + 2) % 3]);
    float r = std::abs(radius) * sideScale;
    // Never less than the radius, so a short capsule collapses to a sphere with a == b. With
    // radius 0.5, height 2 and no scale, halfHeight is 1 and the segment ends lie 0.5 either side
    // of the centre.
    float halfHeight = std::max(std::abs(height) * 0.5f * p.axisScale[axis], r);
    glm::vec3 c(p.matrix * glm::vec4(center, 1.0f));
    glm::vec3 axisDirection = glm::normalize(glm::vec3(p.matrix[axis]));
    glm::vec3 a = c - axisDirection * (halfHeight - r);
    glm::vec3 b = c + axisDirection * (halfHeight - r);

    // Inside the capsule: no hit.
    glm::vec3 ab = b - a;
    float abab = glm::dot(ab, ab);
    auto closestOnSegment = [&](const glm::vec3& q) {
        // A zero-length segment would divide by zero; its one point is the answer.
        if (abab <= 0.0f) return a;
        float s = std::clamp(glm::dot(q - a, ab) / abab, 0.0f, 1.0f);
        return a + ab * s;
    };
    glm::vec3 nearest = closestOnSegment(origin);
    if (glm::dot(origin - nearest, origin - nearest) <= r * r) return false;

    float best = std::numeric_limits<float>::infinity();
    float t = 0.0f;
    if (RaySphere(origin, ray, a, r, t)) best = std::min(best, t);
    if (abab > 0.0f) {
        if (RaySphere(origin, ray, b, r, t)) best = std::min(best, t);
        // The side of the cylinder between the caps.
        glm::vec3 ao = origin - a;
        float abd = glm::dot(ab, ray);
        float abao = glm::dot(ab, ao);
        float dao = glm::dot(ray, ao);
        float A = abab - abd * abd;
        // A is near zero when the ray runs along the axis. Such a ray can enter only through a
        // cap, and dividing by A would blow up.
        if (A > 1e-9f * abab) {
            float B = abab * dao - abao * abd;
            float C = abab * glm::dot(ao, ao) - abao * abao - r * r * abab;
            float h = B * B - A * C;
            if (h >= 0.0f) {
                float side = (-B - std::sqrt(h)) / A;
                // The position along the segment, scaled by abab: 0 is at a and abab at b. Outside
                // that range the infinite cylinder was struck beyond the segment, where the caps
                // decide.
                float y = abao + side * abd;
                if (side >= 0.0f && y >= 0.0f && y <= abab) best = std::min(best, side);
            }
        }
    }
    if (!(best <= maxDistance)) return false;
    hit.distance = best;
    hit.point = origin + ray * best;
    glm::vec3 axisPoint = closestOnSegment(hit.point);
    glm::vec3 outward = hit.point - axisPoint;
    // With a zero radius the hit lies on the axis itself and has no outward direction, so the
    // normal points back along the ray.
    hit.normal = glm::length(outward) > 1e-12f ? glm::normalize(outward) : -ray;
    return true;
}

void DiscCollider::Reflect(TypeBuilder<DiscCollider>& t) {
    ReflectCollider(t);
    t.Field("radius", &DiscCollider::radius);
}

float DiscCollider::LocalBoundsRadius() const {
    return std::abs(radius);
}

bool DiscCollider::IntersectWorld(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  RaycastHit& hit) const {
    return IntersectLocal(ToLocalPoint(origin), ToLocalDirection(direction), origin, direction, maxDistance,
                          hit);
}

// Takes the ray in both frames: o and d find the crossing and test the radius, while origin and
// direction give the world point. The same t serves both.
bool DiscCollider::IntersectLocal(const glm::vec3& o, const glm::vec3& d, const glm::vec3& origin,
                                  const glm::vec3& direction, float maxDistance, RaycastHit& hit) const {
    if (std::abs(d.z) < 1e-12f) return false;  // edge-on
    float t = (center.z - o.z) / d.z;
    if (t < 0.0f || t > maxDistance) return false;
    float dx = o.x + d.x * t - center.x;
    float dy = o.y + d.y * t - center.y;
    // Measured in local units, before scale, which is why a non-uniformly scaled node gives an
    // ellipse.
    if (dx * dx + dy * dy > radius * radius) return false;
    hit.distance = t;
    hit.point = origin + direction * t;
    // Picks the face turned towards the ray, so both sides report a normal against it.
    hit.normal = ToWorldNormal(glm::vec3(0.0f, 0.0f, d.z > 0.0f ? -1.0f : 1.0f));
    return true;
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("isKinematic", &Rigidbody::isKinematic).Field("velocity", &Rigidbody::velocity);
}

// ---------------------------------------------------------------------------------------------- world

PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : colliders_) {
        // Colliders are not owned here and may outlive the world; clearing the link keeps their
        // destructors from calling back into it.
        collider->world_ = nullptr;
        collider->slot_ = -1;
    }
}

void PhysicsWorld::Add(Collider* collider) {
    // Adding twice does nothing, so a collider holds one slot at most.
    if (collider->world_ == this) return;
    if (collider->world_ != nullptr) collider->world_->Remove(collider);
    collider->world_ = this;
    collider->slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(collider);
    bounds_.emplace_back();
    // The new entry starts invalid, so its bounds are worked out at the next cast, not here.
    shapes_.emplace_back();
}

void PhysicsWorld::Remove(Collider* collider) {
    if (collider->world_ != this) return;
    auto slot = static_cast<std::size_t>(collider->slot_);
    if (slot < colliders_.size() && colliders_[slot] == collider) {
        // Fills the gap with the last entry instead of shifting the rest: removing slot 1 of 4
        // moves slot 3 into it. List order is therefore not kept, and all three arrays must move
        // together.
        colliders_[slot] = colliders_.back();
        bounds_[slot] = bounds_.back();
        shapes_[slot] = shapes_.back();
        colliders_[slot]->slot_ = static_cast<int>(slot);
        colliders_.pop_back();
        bounds_.pop_back();
        shapes_.pop_back();
        // Runs of discs sharing a plane are found by position in the list: the moved one starts afresh.
        if (slot < shapes_.size()) shapes_[slot].valid = false;
    }
    collider->world_ = nullptr;
    // Has to come after the swap, which writes slot_ on this same collider when it was the last
    // entry.
    collider->slot_ = -1;
}

void PhysicsWorld::RefreshBounds() {
    // A changed entry may end a run of discs on one plane: the one after it is looked at again too.
    bool previousChanged = false;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider* collider = colliders_[i];
        Shape& shape = shapes_[i];
        const Node* node = collider->node();
        const float localRadius = collider->LocalBoundsRadius();
        const bool same = shape.valid && shape.poseVersion == node->poseVersion() &&
                          shape.localCenter == collider->center && shape.localRadius == localRadius;
        if (same && !previousChanged) continue;
        // Kept to spot a change of leader. With discs 4, 5 and 6 on one plane, 5 and 6 store 4; if
        // slot 4 changes to another pose, 5 becomes -1 and 6 must then be redone to store 5.
        const int oldPlane = shape.plane;
        const bool solid = collider->RefreshPose();
        shape.valid = true;
        shape.poseVersion = node->poseVersion();
        shape.localCenter = collider->center;
        shape.localRadius = localRadius;
        shape.disc = dynamic_cast<const DiscCollider*>(collider);
        Bounds& bounds = bounds_[i];
        bounds.center = glm::vec3(collider->pose_.matrix * glm::vec4(collider->center, 1.0f));
        // Slightly enlarged so that rounding in the sphere test does not drop a ray grazing the
        // shape.
        bounds.radius = solid ? localRadius * collider->pose_.maxScale * 1.0001f + 1e-5f : -1.0f;
        // The rings of a round board sit on one node pose each, one after another in the list.
        shape.plane = -1;
        // The previous entry was brought up to date earlier in this pass, so its pose can be
        // compared. The leader's index is passed along the run.
        if (shape.disc != nullptr && i > 0 && shapes_[i - 1].disc != nullptr && shapes_[i - 1].valid &&
            std::memcmp(&colliders_[i - 1]->pose_.matrix, &collider->pose_.matrix, sizeof(glm::mat4)) == 0)
            shape.plane = shapes_[i - 1].plane >= 0 ? shapes_[i - 1].plane : static_cast<int>(i - 1);
        previousChanged = !same || shape.plane != oldPlane;
    }
}

// Visits every collider the ray strikes within reach; `bound`, when given, is the distance beyond which
// nothing can matter any more (the best hit so far), so far colliders are rejected by their bounding sphere.
template <class Visit>
void PhysicsWorld::Cast(const glm::vec3& origin, const glm::vec3& unitDirection, float maxDistance,
                        std::uint32_t layerMask, TriggerQuery triggers, const float* bound, Visit&& visit) {
    RefreshBounds();
    // The ray in the frame of the last disc pose it was taken into, shared by the discs of that plane.
    int localPlane = -2;
    glm::vec3 localOrigin(0.0f), localDirection(0.0f);
    // Taken once, with references into the arrays held during the loop, so the visitor must not
    // add or remove colliders.
    const std::size_t count = colliders_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Bounds& b = bounds_[i];
        float reach = maxDistance;
        // Reread for each collider, as the visitor shrinks it. The tolerance lets a tied piece
        // through: with a best of 10, reach is 10.0001, so a smaller disc just behind can still
        // win.
        if (bound != nullptr) reach = std::min(reach, *bound + TieTolerance(*bound));
        const glm::vec3 oc = b.center - origin;
        const float along = glm::dot(oc, unitDirection);
        if (along + b.radius < 0.0f || along - b.radius > reach) continue;
        // The squared distance from the sphere's centre to the ray's line, by Pythagoras, which
        // saves a square root.
        const float offAxis = glm::dot(oc, oc) - along * along;
        if (!(b.radius >= 0.0f) || offAxis > b.radius * b.radius) continue;

        Collider* collider = colliders_[i];
        Node* node = collider->node();
        int layer = node->layer();
        // The range check comes first because shifting by a negative count or by 32 and more is
        // undefined.
        if (layer < 0 || layer > 31 || (layerMask & (1u << layer)) == 0) continue;
        if (collider->isTrigger && triggers == TriggerQuery::Ignore) continue;

        RaycastHit hit;
        const Shape& shape = shapes_[i];
        if (shape.disc != nullptr) {
            // A leader stores -1 and uses its own index, the same number its followers store, so
            // the whole run shares one transform of the ray.
            const int plane = shape.plane >= 0 ? shape.plane : static_cast<int>(i);
            if (plane != localPlane) {
                localPlane = plane;
                localOrigin = collider->ToLocalPoint(origin);
                localDirection = collider->ToLocalDirection(unitDirection);
            }
            if (!shape.disc->IntersectLocal(localOrigin, localDirection, origin, unitDirection, reach, hit))
                continue;
        } else if (!collider->IntersectWorld(origin, unitDirection, reach, hit)) {
            continue;
        }
        hit.collider = collider;
        hit.node = node;
        visit(hit, b.radius);
    }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                TriggerQuery triggers) {
    float length = glm::length(direction);
    // Written as negations so that NaN is turned away along with zero length and negative reach.
    if (!(length > 1e-12f) || !(maxDistance >= 0.0f)) return std::nullopt;
    glm::vec3 unit = direction / length;
    std::optional<RaycastHit> best;
    float bestRadius = 0.0f;
    float bestDistance = maxDistance;
    Cast(origin, unit, maxDistance, layerMask, triggers, &bestDistance,
         [&](const RaycastHit& hit, float radius) {
             if (!best || Better(hit, radius, *best, bestRadius)) {
                 best = hit;
                 bestRadius = radius;
                 // A tie can be won by a slightly farther hit; taking the minimum stops the bound
                 // from creeping outwards.
                 bestDistance = std::min(bestDistance, hit.distance);
             }
         });
    return best;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 TriggerQuery triggers) {
    std::vector<RaycastHit> hits;
    float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance >= 0.0f)) return hits;
    std::vector<float> radii;
    // No bound is passed, so a near hit does not hide those behind it.
    Cast(origin, direction / length, maxDistance, layerMask, triggers, nullptr,
         [&](const RaycastHit& hit, float radius) {
             hits.push_back(hit);
             radii.push_back(radius);
         });
    // Insertion sort: the tie rule is not a strict ordering, so no std::sort on it.
    for (std::size_t i = 1; i < hits.size(); ++i) {
        // Ties do not chain: at distances 10, 10.00008 and 10.00016 each neighbouring pair ties,
        // yet the first beats the third. Radii are swapped with their hits, since the comparison
        // needs both.
        for (std::size_t j = i; j > 0 && Better(hits[j], radii[j], hits[j - 1], radii[j - 1]); --j) {
            std::swap(hits[j], hits[j - 1]);
            std::swap(radii[j], radii[j - 1]);
        }
    }
    return hits;
}

namespace Physics {
std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  std::uint32_t layerMask, TriggerQuery triggers) {
    // The engine is looked up on each call, so the query goes to whichever one is current at that
    // moment.
    return Engine::Current().Service<PhysicsWorld>().Raycast(origin, direction, maxDistance, layerMask,
                                                             triggers);
}

std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                   std::uint32_t layerMask, TriggerQuery triggers) {
    return Engine::Current().Service<PhysicsWorld>().RaycastAll(origin, direction, maxDistance, layerMask,
                                                                triggers);
}
}  // namespace Physics

}  // namespace rr::engine
