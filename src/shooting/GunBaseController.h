#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::engine {
class Camera;
}

namespace rr {

class PlayerManager;
class UserInfo;

// The rifle a shooter holds: its rifle, arm and cartridge models, the bullets left in the attempt, and the
// launch.
class GunBaseController : public engine::Component {
  public:
    float lastShootTime = 0.0f;
    int remainBulletCount = 0;
    engine::Ref<PlayerManager> player;
    engine::Ref<engine::Camera> playerCamera;
    engine::Ref<PlayerManager> playerManager;
    engine::Ref<engine::Node> gunResourceObject;
    engine::Ref<engine::Node> armResourceObject;
    engine::Ref<engine::Node> bulletResourceObject;
    engine::Ref<engine::Node> riflePoint;
    engine::Ref<engine::Node> armPoint;

    static void Reflect(engine::TypeBuilder<GunBaseController>& t);

    void Initialize(int stageTotalBulletCount);
    bool OnShoot(const glm::vec3& hitPosition);
    void ChangeRifle(int index);
    void ChangeArm(int index);
    void ChangeBullet(int index, bool isChangeItem);

  private:
    PlayerManager* Owner() const;
    UserInfo* OwnerProfile() const;
};

}  // namespace rr
