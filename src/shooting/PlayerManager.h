#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"

namespace rr::engine {
class Camera;
class Animation;
}  // namespace rr::engine

namespace rr {

class FollowCamera;
class GunBaseController;
class UserInfo;

// One shooter on the range. Its node is the aim pivot: a finger in the lower half of the screen raises the
// rifle, holding it aims like a joystick, letting go fires. The rival's shooter is driven by the Force calls.
class PlayerManager : public engine::Component {
  public:
    // Bounds of the pivot's local rotation quaternion: y (yaw) and x (pitch) components, not angles.
    static constexpr float horiRotMaxValue = 0.16f;
    static constexpr float vertRotMaxValue = 0.2f;

    std::shared_ptr<UserInfo> userInfo;
    engine::Ref<GunBaseController> equipGunController;
    glm::quat playerControlRotateValue{1.0f, 0.0f, 0.0f, 0.0f};
    float bounceRemainTime = 0.2f;
    float recoveryBounce = 2.0f;
    bool isContiShoot = false;
    PlayerActionState playerState = PlayerActionState::Wait;
    float stateChangeTime = 0.0f;
    float controlPower = 10.0f;
    bool isPlayerControl = false;
    float zoomTime = 16.0f;
    float remainZoomTime = 16.0f;
    bool isTouchDragStart = false;
    engine::Ref<engine::Node> startPlayerCameraPosition;
    engine::Ref<engine::Node> startPlayerReadyPosition;
    engine::Ref<engine::Node> waitPosition;
    engine::Ref<engine::Node> equipPosition;
    engine::Ref<engine::Node> zoomPoint;
    engine::Ref<engine::Node> shootPosition;
    glm::vec3 shootLastHitRotation{0.0f};
    glm::vec2 touchStartPoz{0.0f};
    bool isMovePlayer = false;
    engine::Ref<FollowCamera> bulletFollowCamera;
    engine::Ref<engine::Camera> playerCamera;
    engine::Ref<engine::Node> audioListener;
    // The computer rival's aiming state.
    float fireAIwaitingTime = 0.0f;
    float fireAIwaitingTimer = 0.0f;
    bool isAIReady = false;
    bool isAIFire = false;
    bool isAIEquipGun = false;
    glm::vec3 aiTargetPosition{0.0f};
    int aiTargetNo = 0;
    float aiMoveSpeed = 0.0f;
    float aiMoveDelaySpeed = 0.0f;
    glm::vec3 bulletStartPosition{0.007f, 0.012f, -0.0105f};
    glm::vec3 forcePlayerRotationValue{0.0f};
    engine::RoutineHandle deadReckoningPlayerRotCoro;
    float currentTime = 0.0f;

    static void Reflect(engine::TypeBuilder<PlayerManager>& t);

    void Initilaize();
    void ResetPlayerItem();
    void ResetGunGuntrollerPosition();
    engine::Routine StartDirection();
    void ResetPlayer(int stageTotalBulletCount);
    void SetWaitPosition();
    void OnShoot();
    void OnContiShoot(bool state);
    void Rotation(float hori, float vert);
    engine::Routine ForceEquipWeaponDirection();
    void ForceEquipWeaponCancelDirection();
    void ForcePlayerRotation(const glm::vec3& snapRotation);
    void StopForcePlayerRotation();
    void ForceShoot(const glm::vec3& shootSnapRotation, const glm::vec3& hitPosition);
    engine::Routine DeadReckoningPlayerRotation();

    void Update() override;

    // The steps of raising the rifle, which the computer rival drives on its shooter as a hand would.
    // Step 1: the reload clips start at the shooter's reload speed.
    void StartReloadClips();
    // Step 2 of the equip: the rifle between its lowered and raised poses. True once the clip has played out.
    bool EquipPose(float dt);
    // The rifle is up: pose, state, effect; `fullReady` adds what this phone's player sees and hears.
    void CompleteEquip(bool fullReady);
    // The cartridge back where it waits in a lowered rifle.
    void PutCartridgeAtRest();

  private:
    void ManualUpdate();
    void EquipAndAim(const engine::Touch& touch);
    void Release(bool touchWentUp);
    void SpawnReadyEffect();
    void Aim(const engine::Touch& touch);
    bool TutorialRayOnTen(bool needScorePiece) const;
    void ShowShootButtons();
    void PutRifleAt(engine::Node* pose);
    float ReloadDuration() const;
    engine::Animation* RifleAnimation() const;
    engine::Animation* ArmAnimation() const;
    engine::Node* Rifle() const;
    engine::Node* Cartridge() const;
};

}  // namespace rr
