/*
 * Holds the models a shooter carries and fires the loaded cartridge. ChangeRifle, ChangeArm and
 * ChangeBullet look up a record, swap the mounted model and note the index in the owner's profile.
 * OnShoot detaches the cartridge, aims it and hands it to BulletController::ShotBullet, so
 * ChangeBullet has to mount a new one before the next bullet can fly. Initialize sets the round
 * count that OnShoot uses up. Owner and profile may be missing, and the methods then fall back to
 * defaults.
 */
#include "shooting/GunBaseController.h"

#include "audio/SoundManager.h"
#include "core/Common.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Rendering.h"
#include "engine/Time.h"
#include "profile/UserInfo.h"
#include "shooting/BulletController.h"
#include "shooting/MatchHooks.h"
#include "shooting/PlayerManager.h"
#include "shooting/ShootingRules.h"
#include "ui/Label.h"

namespace rr {

namespace {
// Replaces a model of one kind: the old one goes, the new one is loaded and mounted at its point.
void SwapModel(engine::Ref<engine::Node>& model, const std::string& oldPath, const std::string& newPath,
               engine::Node* mount, const glm::vec3& localPosition) {
    // An empty oldPath means the caller does not know what was loaded; the old node is then
    // destroyed without unloading a resource.
    if (model) {
        if (!oldPath.empty()) Common::ResourceUnload(oldPath);
        engine::Destroy(model.get());
        model.reset();
    }
    const engine::Node* resource = Common::ResourceLoad(newPath).prefab;
    // The old model is already gone at this point, so a missing prefab leaves the reference empty.
    if (resource == nullptr) {
        engine::Log::Warning("Not found model resource. : " + newPath);
        return;
    }
    engine::Node* copy = engine::Instantiate(*resource, mount);
    copy->SetLocalRotation(glm::quat(1, 0, 0, 0));
    copy->SetLocalPosition(localPosition);
    copy->SetLocalScale(glm::vec3(1.0f));
    model = copy;
}
}  // namespace

void GunBaseController::Reflect(engine::TypeBuilder<GunBaseController>& t) {
    t.Field("lastShootTime", &GunBaseController::lastShootTime)
        .Field("remainBulletCount", &GunBaseController::remainBulletCount)
        .Field("player", &GunBaseController::player)
        .Field("playerCamera", &GunBaseController::playerCamera)
        .Field("playerManager", &GunBaseController::playerManager)
        .Field("gunResourceObject", &GunBaseController::gunResourceObject)
        .Field("armResourceObject", &GunBaseController::armResourceObject)
        .Field("bulletResourceObject", &GunBaseController::bulletResourceObject)
        .Field("riflePoint", &GunBaseController::riflePoint)
        .Field("armPoint", &GunBaseController::armPoint);
    t.Call("Initialize", &GunBaseController::Initialize);
}

PlayerManager* GunBaseController::Owner() const {
    // The player reference wins when both are set.
    return player ? player.get() : playerManager.get();
}

UserInfo* GunBaseController::OwnerProfile() const {
    PlayerManager* owner = Owner();
    return owner != nullptr ? owner->userInfo.get() : nullptr;
}

void GunBaseController::Initialize(int stageTotalBulletCount) {
    remainBulletCount = stageTotalBulletCount;
    MatchHooks* hooks = MatchHooks::Current();
    engine::Node* magazine =
        hooks != nullptr ? hooks->GetSceneObject(MatchHooks::SceneObject::magzineInfoUI) : nullptr;
    // The count is already stored, so a scene without the magazine display still plays.
    if (magazine == nullptr) return;
    engine::Node* labelNode = magazine->Find("nowBullet");
    if (labelNode == nullptr) labelNode = magazine->FindDeep("nowBullet");
    if (auto* label = labelNode != nullptr ? labelNode->GetComponent<ui::Label>() : nullptr)
        label->SetText(std::to_string(remainBulletCount));
}

// Fires one round; hitPosition is the known landing point of a replayed shot, and zero makes the
// bullet fly freely. With no rounds left it returns false and changes nothing.
bool GunBaseController::OnShoot(const glm::vec3& hitPosition) {
    if (remainBulletCount <= 0) return false;
    PlayerManager* owner = Owner();
    UserInfo* profile = OwnerProfile();
    MatchHooks* hooks = MatchHooks::Current();

    ShootingRules::Vibrate(100);
    // Lowered before the launch, because the zero test passed to ShotBullet marks the last bullet:
    // a count of 1 becomes 0 here and gives true.
    remainBulletCount -= 1;
    if (profile != nullptr) {
        if (const RifleData* rifle = profile->GetEquipRifleData())
            SoundManager::Instance()->PlaySFX(rifle->shotSoundName);
    }
    lastShootTime = static_cast<float>(engine::Time::time());

    // The launch point is the owner's shootPosition, else the player camera, else the gun itself.
    engine::Node* origin = owner != nullptr && owner->shootPosition ? owner->shootPosition.get() : nullptr;
    if (origin == nullptr && playerCamera) origin = playerCamera->node();
    if (origin == nullptr) origin = node();

    if (bulletResourceObject) {
        engine::Node* bullet = bulletResourceObject.get();
        // Freed from the gun, so that the bullet does not follow its movements in flight.
        bullet->SetParent(nullptr);
        bullet->SetLocalScale(bullet->localScale() * 1.5f);
        bullet->SetPosition(origin->position());
        bullet->SetRotation(glm::quat(1, 0, 0, 0));
        if (auto* flight = bullet->GetComponent<BulletController>()) {
            // Must be set before ShotBullet, which places this camera at the start of the flight.
            if (owner != nullptr) flight->bulletFollowCamera = owner->bulletFollowCamera;
            bullet->LookAt(origin->position() + 2.0f * origin->forward());
            glm::vec3 wind = hooks != nullptr ? hooks->GetWindVector() : glm::vec3(0.0f);
            float windShare = profile != nullptr ? profile->GetDecreaseWindPower() : 0.0f;
            float power = profile != nullptr ? profile->GetAddBulletSpeed() : 0.0f;
            // The profile's share weakens the wind: a wind of 4 with a share of 0.25 arrives as 4
            // * 2 * 0.75 = 6. Without a profile it counts in full.
            flight->ShotBullet(origin->forward() * Common::defaultFlyBulletSpeed, power,
                               wind * 2.0f * (1.0f - windShare), remainBulletCount == 0, hitPosition);
        } else {
            engine::Log::Warning("The loaded cartridge has no BulletController: " + bullet->name());
        }
    }

    // Wear and bullet stock belong to this phone's player only.
    bool connected = hooks != nullptr && hooks->IsRoomConnected();
    bool computerRival = hooks != nullptr && hooks->IsMultiAIStart();
    bool myTurn = hooks != nullptr && hooks->IsMyTurn();
    // True when playing alone, or on this player's turn against a rival. On the turn of an online
    // or computer rival nothing is used up here.
    if ((!connected && !computerRival) || myTurn) {
        if (Common::mainUserInfo != nullptr) {
            Common::mainUserInfo->UpdateEquipItem();
            bool changed = Common::mainUserInfo->ChangeDefaltBullet();
            if (hooks != nullptr) {
                hooks->SetChangeDefaltBullet(changed);
                // Only an online rival has to be told that the stock ran over to another bullet.
                if (changed && connected && myTurn) hooks->SendChangeWeapon();
            }
        }
        if (hooks != nullptr) hooks->CheckWeaponRepairAlert();
    }

    // The node now belongs to the flight. Letting go of it keeps the next ChangeBullet from
    // destroying a bullet that is still in the air.
    bulletResourceObject.reset();
    return true;
}

void GunBaseController::ChangeRifle(int index) {
    UserInfo* profile = OwnerProfile();
    GameDataBase* data = GameDataBase::GetInstance();
    const RifleData* record = data->GetRifleData(index);
    // An unknown index keeps the present model and profile entry.
    if (record == nullptr) {
        engine::Log::Warning("Not found rifle data. : " + std::to_string(index));
        return;
    }
    const RifleData* current = profile != nullptr ? data->GetRifleData(profile->currentRiffleIndex) : nullptr;
    SwapModel(gunResourceObject, current != nullptr ? "Prefabs/Rifle/" + current->prefName : "",
              "Prefabs/Rifle/" + record->prefName, riflePoint ? riflePoint.get() : node(), glm::vec3(0.0f));
    // Written after the swap, because the path of the model to unload is built from the old index.
    if (profile != nullptr) profile->currentRiffleIndex = index;
}

void GunBaseController::ChangeArm(int index) {
    UserInfo* profile = OwnerProfile();
    GameDataBase* data = GameDataBase::GetInstance();
    const ArmData* record = data->GetArmData(index);
    if (record == nullptr) {
        engine::Log::Warning("Not found arm data. : " + std::to_string(index));
        return;
    }
    // Without a profile the old arm is unknown, so its path goes in empty and only the node is
    // removed.
    const ArmData* current = profile != nullptr ? data->GetArmData(profile->currentArmIndex) : nullptr;
    SwapModel(armResourceObject, current != nullptr ? "Prefabs/Arm/" + current->prefName : "",
              "Prefabs/Arm/" + record->prefName, armPoint ? armPoint.get() : node(), glm::vec3(0.0f));
    if (profile != nullptr) profile->currentArmIndex = index;
}

void GunBaseController::ChangeBullet(int index, bool /*isChangeItem*/) {
    UserInfo* profile = OwnerProfile();
    GameDataBase* data = GameDataBase::GetInstance();
    const BulletData* record = data->GetBulletData(index);
    if (record == nullptr) {
        engine::Log::Warning("Not found bullet data. : " + std::to_string(index));
        return;
    }
    const BulletData* current =
        profile != nullptr ? data->GetBulletData(profile->currentBulletIndex) : nullptr;
    PlayerManager* owner = Owner();
    // The cartridge hangs on the rifle's mount like the rifle itself, so it needs its own resting
    // place; the fixed one serves when there is no owner.
    glm::vec3 rest = owner != nullptr ? owner->bulletStartPosition : glm::vec3(0.007f, 0.012f, -0.0105f);
    SwapModel(bulletResourceObject, current != nullptr ? "Prefabs/Bullet/" + current->prefName : "",
              "Prefabs/Bullet/" + record->prefName, riflePoint ? riflePoint.get() : node(), rest);
    if (profile != nullptr) profile->currentBulletIndex = index;
}

}  // namespace rr
