/*
 * Places and turns the camera once per physics step according to flags that BulletController sets.
 * FixedUpdate picks one mode, in the order static swing-in, zoom, slow follow, plain turning, so a
 * higher flag hides the lower ones. The shake is laid over whichever mode ran. ResetCamera has to
 * run before each new bullet, because the swing-in and zoom clocks only ever count up.
 */
#include "shooting/FollowCamera.h"

#include <algorithm>

#include "engine/Ease.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace rr {

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

glm::quat LookFrom(const glm::vec3& from, const glm::vec3& at, const glm::vec3& up = glm::vec3(0, 1, 0)) {
    glm::vec3 direction = at - from;
    // Two points that coincide give no direction, and normalizing a zero vector would yield NaN;
    // the identity rotation stands in.
    if (glm::dot(direction, direction) < 1e-12f) return glm::quat(1, 0, 0, 0);
    return engine::LookRotation(glm::normalize(direction), up);
}
}  // namespace

void FollowCamera::Reflect(engine::TypeBuilder<FollowCamera>& t) {
    t.Field("target", &FollowCamera::target)
        .Field("positionDamping", &FollowCamera::positionDamping)
        .Field("rotationDamping", &FollowCamera::rotationDamping)
        .Field("startBulletPostion", &FollowCamera::startBulletPostion)
        .Field("lastBulletStartPositon", &FollowCamera::lastBulletStartPositon)
        .Field("viewDist", &FollowCamera::viewDist)
        .Field("staticMoveTrans", &FollowCamera::staticMoveTrans)
        .Field("followBackDistTrans", &FollowCamera::followBackDistTrans)
        .Field("zoomScale", &FollowCamera::zoomScale)
        .Field("isZoomView", &FollowCamera::isZoomView)
        .Field("isSlowFollow", &FollowCamera::isSlowFollow)
        .Field("isStaticMove", &FollowCamera::isStaticMove)
        .Field("zoomTime", &FollowCamera::zoomTime)
        .Field("zoomTarget", &FollowCamera::zoomTarget);
    t.Call("ResetCamera", &FollowCamera::ResetCamera);
}

// target, zoomTarget and a running shake are left as they are; the caller sets the target itself.
void FollowCamera::ResetCamera() {
    currentZoomTime = 0.0f;
    currentStaticMoveTime = 0.0f;
    isStaticMove = false;
    isZoomView = false;
    isSlowFollow = false;
}

void FollowCamera::LookTowardTarget(float dt) {
    engine::Node* self = node();
    glm::quat look = LookFrom(self->position(), target->position());
    // At the default damping of 100 a step of 0.01 s or more clamps to 1, which turns the camera
    // fully at once; smaller values make it lag.
    self->SetRotation(glm::slerp(self->rotation(), look, Clamp01(dt * rotationDamping)));
}

void FollowCamera::FixedUpdate() {
    if (!target) return;
    engine::Node* self = node();
    float dt = engine::Time::deltaTime();
    glm::vec3 targetPosition = target->position();

    if (isStaticMove) {
        // Drawn toward a point beside and ahead of the bullet that closes in on it over 1.5 s.
        float s = Clamp01(currentStaticMoveTime / 1.5f);
        glm::vec3 offset = staticMoveTrans * (1.0f - s);
        glm::vec3 position = self->position();
        // Covers a share of the remaining way, 4 % for a step of 0.02 s. Halfway through, at 0.75
        // s, the default offset has shrunk to (-0.5, 0.5, 0.75).
        self->SetPosition(position + (targetPosition + offset - position) * Clamp01(2.0f * dt));
        self->SetRotation(LookFrom(self->position(), targetPosition));
        currentStaticMoveTime += dt;
    } else if (isZoomView && zoomTarget) {
        // The eased share applies to what is left each step, so the approach starts gently and
        // closes at 1. Halfway through zoomTime it is 0.25.
        float e = Clamp01(engine::Ease(engine::EaseType::easeInQuad, 0.0f, 1.0f, currentZoomTime / zoomTime));
        glm::vec3 goal = zoomTarget->TransformPoint(glm::vec3(-0.3f, 0.0f, -zoomScale));
        glm::vec3 position = self->position();
        self->SetPosition(position + (goal - position) * e);
        currentZoomTime += dt;
        glm::quat look = LookFrom(self->position(), zoomTarget->position(), zoomTarget->up());
        self->SetRotation(glm::slerp(zoomTarget->rotation(), look, Clamp01(dt * rotationDamping)));
    } else if (isSlowFollow) {
        // ResetCamera keeps zoomTarget, so a follow can begin with one still set; the camera then
        // sits rigidly at viewDist from the bullet, without damping.
        if (!zoomTarget) {
            LookTowardTarget(dt);
            glm::vec3 position = self->position();
            self->SetPosition(position + (targetPosition - followBackDistTrans - position) *
                                             Clamp01(dt * positionDamping));
        } else {
            self->SetPosition(targetPosition + viewDist);
            self->SetRotation(LookFrom(self->position(), targetPosition));
        }
    } else {
        LookTowardTarget(dt);
    }

    // Has to come last, since it replaces the rotation the mode above has set. A hit sets 0.1 s,
    // about five steps of 0.02 s; only the view jitters, the position stays.
    if (currentShakeTime > 0.0f) {
        currentShakeTime -= dt;
        glm::vec3 jitter(engine::Random::Range(-0.1f, 0.1f), engine::Random::Range(-0.1f, 0.1f),
                         engine::Random::Range(-0.1f, 0.1f));
        self->SetRotation(LookFrom(self->position(), target->position() + jitter));
    }
}

}  // namespace rr
