#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr {

// The camera that follows a bullet in flight: a static swing-in near the muzzle, a slow follow behind it, a
// zoom onto the board once it strikes, and a short shake on a hit. Runs in the physics step, as the bullet
// does.
class FollowCamera : public engine::Component {
  public:
    engine::Ref<engine::Node> target;
    float positionDamping = 3.0f;
    float rotationDamping = 100.0f;
    glm::vec3 startBulletPostion{0.0f};
    glm::vec3 lastBulletStartPositon{0.0f};
    glm::vec3 viewDist{0.0f};
    glm::vec3 staticMoveTrans{-1.0f, 1.0f, 1.5f};
    glm::vec3 followBackDistTrans{0.0f, 0.0f, -2.0f};
    float zoomScale = 2.0f;
    bool isZoomView = false;
    bool isSlowFollow = false;
    bool isStaticMove = false;
    float zoomTime = 1.0f;
    engine::Ref<engine::Node> zoomTarget;
    float currentZoomTime = 0.0f;
    float currentStaticMoveTime = 0.0f;
    float currentShakeTime = 0.0f;

    static void Reflect(engine::TypeBuilder<FollowCamera>& t);

    void ResetCamera();
    void FixedUpdate() override;

  private:
    void LookTowardTarget(float dt);
};

}  // namespace rr
