#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"

namespace rr {

class FollowCamera;
class TargetBoardContatiner;

// One launched bullet: flies in physics steps with the wind, finds what it strikes by a look-ahead ray,
// damages the board and reports the points to the match. A replayed shot (rival, computer) flies to a known
// landing point.
class BulletController : public engine::Component {
  public:
    // Added to a landing point sent from the rival's range, and the mark of a free flight.
    static constexpr glm::vec3 kRivalOffset{6.0f, 0.0f, 0.0f};

    bool isFlyBullet = false;
    engine::Ref<engine::Node> flyEffectObject;
    bool lastBullet = false;
    glm::vec3 startPoition{0.0f};
    bool isReachedToTarget = false;
    glm::vec3 flyForwardDir{0.0f};
    glm::vec3 windDir{0.0f};
    engine::Ref<engine::Node> bulletHitObject;
    engine::Ref<engine::Node> bulletObject;
    engine::Ref<engine::Node> beforeHitObject;
    glm::vec3 hittedPosition{0.0f};
    glm::vec3 beforePosition{0.0f};
    glm::vec3 lastHitPosition = kRivalOffset;
    float currentFlyTime = 0.0f;
    bool isFlyPlaySound = false;
    float bulletPower = 0.0f;
    engine::Ref<FollowCamera> bulletFollowCamera;
    float currentDirTime = 0.0f;
    int addScore = -1;
    glm::vec3 accWindDirPower{0.0f};
    bool isArrowHitTweenRotation = false;
    bool isHitBulletHide = false;

    static void Reflect(engine::TypeBuilder<BulletController>& t);

    void ShotBullet(const glm::vec3& flyForwardDir, float bulletPower, const glm::vec3& windDir,
                    bool lastBullet, const glm::vec3& lastHitPosition);
    engine::Routine BulletDelayOff(float delayTime);

    void FixedUpdate() override;

    bool isReplayedFlight() const;

  private:
    void FreeFlight(float dt);
    void ReplayedFlight(float dt);
    void UpdateCameraFlags(float distance);
    // Bullet hole, hit effect, sound and board damage of a scoring hit (shared by both flights).
    void HitBoard(engine::Node* piece, const glm::vec3& point, TargetBoardContatiner* container,
                  bool placeHole);
    void Finish(int bonus);
    void ShowTrail(bool shown);
    void SetSpinning(bool spinning);
    void Miss();
    bool SlowStart() const;
};

}  // namespace rr
