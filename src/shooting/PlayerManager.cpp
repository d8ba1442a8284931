/*
 * Turns touches into the shooter's cycle of waiting, raising the rifle, aiming and firing. Update
 * hands a controlled shooter's frame either to the computer rival or to ManualUpdate, which passes
 * a held drag to EquipAndAim and its end to Release. playerState, stateChangeTime, remainZoomTime
 * and the start of the drag carry the progress from frame to frame. The Force methods drive the
 * same rifle and pivot from given values instead of a touch. Scene objects and messages go through
 * MatchHooks, and those steps are skipped when no match is registered.
 */
#include "shooting/PlayerManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/Common.h"
#include "engine/Animation.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Rendering.h"
#include "engine/Time.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "shooting/FollowCamera.h"
#include "shooting/GunBaseController.h"
#include "shooting/MatchHooks.h"
#include "shooting/ShootingRules.h"
#include "ui/UiInput.h"

namespace rr {

namespace {
using SceneObject = MatchHooks::SceneObject;

constexpr float kCartridgeTravel = 0.2059f;
constexpr float kZoomedFieldOfView = 30.0f;
// SetWaitPosition writes this exact value and EquipAndAim compares the camera with it by ==, so
// the breath sound depends on the field of view being exactly 60 when the zoom begins.
constexpr float kWaitFieldOfView = 60.0f;

// A missing match or a missing scene object makes this do nothing, so callers need no checks of
// their own.
void SetShown(SceneObject which, bool shown) {
    MatchHooks* hooks = MatchHooks::Current();
    if (hooks == nullptr) return;
    if (engine::Node* object = hooks->GetSceneObject(which)) object->SetActive(shown);
}

void SetTutorialSphereShown(bool shown) {
    MatchHooks* hooks = MatchHooks::Current();
    engine::Node* stage = hooks != nullptr ? hooks->GetStageObject() : nullptr;
    if (stage == nullptr) return;
    if (engine::Node* sphere = stage->Find("TutorialPointSphere")) sphere->SetActive(shown);
}

void Relay() {
    if (MatchHooks* hooks = MatchHooks::Current()) hooks->RelayLeftButtons();
}

// A touch that lands on an interface button belongs to the button (the item buttons sit in the lower half).
bool OnInterfaceButton(const engine::Touch& touch) {
    const ui::UiInput& ui = ui::UiInput::Get();
    return ui.PressedButton(touch.fingerId) != nullptr || ui.HitTest(touch.position) != nullptr;
}

void PlaySFX(const std::string& name, bool loop = false) {
    SoundManager::Instance()->PlaySFX(name, 0.0f, loop);
}

// Whether the clamp of a quaternion component lands on its limit (the turn is then undone for that axis).
bool ReachesLimit(float value, float limit) {
    if (value < -360.0f) value += 360.0f;
    if (value > 360.0f) value -= 360.0f;
    // With a limit of 0.2, a value of 0.25 is cut to 0.2 and counts as reached, as does 0.2
    // itself, while 0.1 passes unchanged and does not. The exact comparison works because a cut
    // value is the limit itself.
    float clamped = value < -limit ? -limit : std::min(value, limit);
    return clamped == limit || clamped == -limit;
}

engine::Animation* ReloadAnimationOf(const engine::Ref<engine::Node>& model) {
    if (!model) return nullptr;
    if (auto* own = model->GetComponent<engine::Animation>()) return own;
    return model->GetComponentInChildren<engine::Animation>(true);
}

// Sets the clip back to its start and leaves its speed at -1 without stopping it. StartReloadClips
// therefore has to set the speed again before it plays the clip.
void RewindReload(engine::Animation* animation) {
    if (animation == nullptr) return;
    if (engine::AnimationState* reload = animation->clip("Reload")) {
        reload->time = 0.0f;
        reload->speed = -1.0f;
    }
}
}  // namespace

void PlayerManager::Reflect(engine::TypeBuilder<PlayerManager>& t) {
    t.Field("equipGunController", &PlayerManager::equipGunController)
        .Field("playerControlRotateValue", &PlayerManager::playerControlRotateValue)
        .Field("bounceRemainTime", &PlayerManager::bounceRemainTime)
        .Field("recoveryBounce", &PlayerManager::recoveryBounce)
        .Field("isContiShoot", &PlayerManager::isContiShoot)
        .Field("playerState", &PlayerManager::playerState)
        .Field("controlPower", &PlayerManager::controlPower)
        .Field("isPlayerControl", &PlayerManager::isPlayerControl)
        .Field("zoomTime", &PlayerManager::zoomTime)
        .Field("remainZoomTime", &PlayerManager::remainZoomTime)
        .Field("startPlayerCameraPosition", &PlayerManager::startPlayerCameraPosition)
        .Field("startPlayerReadyPosition", &PlayerManager::startPlayerReadyPosition)
        .Field("waitPosition", &PlayerManager::waitPosition)
        .Field("equipPosition", &PlayerManager::equipPosition)
        .Field("zoomPoint", &PlayerManager::zoomPoint)
        .Field("shootPosition", &PlayerManager::shootPosition)
        .Field("bulletFollowCamera", &PlayerManager::bulletFollowCamera)
        .Field("playerCamera", &PlayerManager::playerCamera)
        .Field("audioListener", &PlayerManager::audioListener)
        .Field("fireAIwaitingTime", &PlayerManager::fireAIwaitingTime)
        .Field("aiMoveSpeed", &PlayerManager::aiMoveSpeed)
        .Field("aiMoveDelaySpeed", &PlayerManager::aiMoveDelaySpeed)
        .Field("bulletStartPosition", &PlayerManager::bulletStartPosition);
    t.Call("Initilaize", &PlayerManager::Initilaize)
        .Call("ResetPlayerItem", &PlayerManager::ResetPlayerItem)
        .Call("ResetGunGuntrollerPosition", &PlayerManager::ResetGunGuntrollerPosition)
        .Call("ResetPlayer", &PlayerManager::ResetPlayer)
        .Call("SetWaitPosition", &PlayerManager::SetWaitPosition)
        .Call("OnShoot", &PlayerManager::OnShoot)
        .Call("OnContiShoot", &PlayerManager::OnContiShoot)
        .Call("StopForcePlayerRotation", &PlayerManager::StopForcePlayerRotation)
        .Call("ForceEquipWeaponCancelDirection", &PlayerManager::ForceEquipWeaponCancelDirection);
}

engine::Node* PlayerManager::Rifle() const {
    return equipGunController ? equipGunController->node() : nullptr;
}

engine::Node* PlayerManager::Cartridge() const {
    return equipGunController ? equipGunController->bulletResourceObject.get() : nullptr;
}

engine::Animation* PlayerManager::RifleAnimation() const {
    return equipGunController ? ReloadAnimationOf(equipGunController->gunResourceObject) : nullptr;
}

engine::Animation* PlayerManager::ArmAnimation() const {
    return equipGunController ? ReloadAnimationOf(equipGunController->armResourceObject) : nullptr;
}

// Seconds the reload takes at the clip's current speed: a 3 s clip at speed 1.5 takes 2 s. The
// absolute value keeps the result positive after RewindReload has left the speed at -1. Zero, for
// a missing clip or zero speed, lets EquipPose finish on its first call.
float PlayerManager::ReloadDuration() const {
    engine::Animation* animation = RifleAnimation();
    const engine::AnimationState* reload = animation != nullptr ? animation->clip("Reload") : nullptr;
    if (reload == nullptr || reload->speed == 0.0f) return 0.0f;
    return reload->length / std::abs(reload->speed);
}

// Hangs the rifle under the pose node and clears its offset, so it sits exactly on the pose and
// moves with it. The parent is set first because the zero position and the identity rotation are
// meant relative to the new parent. Without a rifle or a pose nothing changes.
void PlayerManager::PutRifleAt(engine::Node* pose) {
    engine::Node* rifle = Rifle();
    if (rifle == nullptr || pose == nullptr) return;
    rifle->SetParent(pose);
    rifle->SetLocalPosition(glm::vec3(0.0f));
    rifle->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void PlayerManager::Initilaize() {
    ResetPlayerItem();
    if (playerCamera) playerCamera->motionBlur = false;
    if (audioListener) audioListener->SetActive(Prefs::GetBoolean(PrefsKeys::SettingSFX, true));
}

void PlayerManager::ResetPlayerItem() {
    if (!equipGunController || userInfo == nullptr) return;
    equipGunController->ChangeArm(userInfo->currentArmIndex);
    equipGunController->ChangeRifle(userInfo->currentRiffleIndex);
    equipGunController->ChangeBullet(userInfo->currentBulletIndex, true);
    // The rewind comes last because it looks up the animations in the models the controller holds
    // at that moment, which the calls above may have changed.
    ResetGunGuntrollerPosition();
}

void PlayerManager::PutCartridgeAtRest() {
    if (engine::Node* cartridge = Cartridge()) cartridge->SetLocalPosition(bulletStartPosition);
}

// Only the reload clips go back here. The rifle's place is set by PutRifleAt, so a caller that
// wants the waiting pose has to ask for that as well.
void PlayerManager::ResetGunGuntrollerPosition() {
    RewindReload(RifleAnimation());
    RewindReload(ArmAnimation());
}

// Flies the player camera from its opening pose to the ready pose in 1.5 s; after 0.75 s it is at
// t = 0.5. If one of the needed objects is missing the routine ends at once.
engine::Routine PlayerManager::StartDirection() {
    if (!playerCamera || !startPlayerCameraPosition || !startPlayerReadyPosition) co_return;
    engine::Ref<engine::Node> camera = playerCamera->node();
    float elapsed = 0.0f;
    while (elapsed < 1.5f) {
        // Checked again on each pass, since the objects may have been destroyed while the routine
        // was waiting for the next frame.
        if (!camera || !startPlayerCameraPosition || !startPlayerReadyPosition) co_return;
        float t = elapsed / 1.5f;
        camera->SetPosition(ShootingRules::SlerpVector(startPlayerCameraPosition->position(),
                                                       startPlayerReadyPosition->position(), t));
        camera->SetRotation(
            glm::slerp(startPlayerCameraPosition->rotation(), startPlayerReadyPosition->rotation(), t));
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    if (!camera || !startPlayerReadyPosition) co_return;
    // The last pass of the loop has t below 1, so the end pose is set exactly here.
    camera->SetPosition(startPlayerReadyPosition->position());
    camera->SetRotation(startPlayerReadyPosition->rotation());
}

void PlayerManager::ShowShootButtons() {
    SetShown(SceneObject::changeWeaponButton, true);
    if (ShootingRules::IsSingleMode(ShootingRules::CurrentMode())) {
        SetShown(SceneObject::disableWindUseItemButton, true);
        SetShown(SceneObject::zoomUseItemButton, true);
    }
    // The layout comes after the changes above so that it counts the buttons now visible.
    Relay();
}

// Prepares the shooter for a new attempt. Unlike SetWaitPosition it gives the rifle controller a
// new bullet total, and it leaves the cameras as they are. The bullet display is refreshed after
// Initialize so that it can pick up the new count.
void PlayerManager::ResetPlayer(int stageTotalBulletCount) {
    PutRifleAt(waitPosition.get());
    // The present rotation becomes the one that the recovery in ManualUpdate pulls toward; an
    // older value would turn the rifle away once it is ready.
    playerControlRotateValue = node()->localRotation();
    playerState = PlayerActionState::Wait;
    remainZoomTime = zoomTime;
    if (equipGunController) equipGunController->Initialize(stageTotalBulletCount);
    ShowShootButtons();
    if (MatchHooks* hooks = MatchHooks::Current()) hooks->RefreshBulletRemainCount();
}

void PlayerManager::SetWaitPosition() {
    PutRifleAt(waitPosition.get());
    if (playerCamera) playerCamera->fieldOfView = kWaitFieldOfView;
    playerState = PlayerActionState::Wait;
    remainZoomTime = zoomTime;
    ShowShootButtons();
    // Update shows the player camera whenever the follow camera is hidden, so hiding the follow
    // camera here also brings back the player's own view.
    if (bulletFollowCamera) {
        bulletFollowCamera->node()->SetActive(false);
        bulletFollowCamera->zoomTarget.reset();
    }
    if (MatchHooks* hooks = MatchHooks::Current()) hooks->RefreshBulletRemainCount();
    if (playerCamera && startPlayerReadyPosition) {
        playerCamera->node()->SetPosition(startPlayerReadyPosition->position());
        playerCamera->node()->SetRotation(startPlayerReadyPosition->rotation());
    }
}

// playerState is not tested here; ManualUpdate and Release check it before they call. The zero
// vector fills the place where ForceShoot passes a given hit position.
void PlayerManager::OnShoot() {
    if (ShootingRules::IsTutorial()) SetShown(SceneObject::tutorial_3_Shot_Desc, false);
    if (equipGunController) equipGunController->OnShoot(glm::vec3(0.0f));
}

void PlayerManager::OnContiShoot(bool state) {
    isContiShoot = state;
}

// Turns the pivot by hori and vert degrees, one axis after the other, and undoes an axis that
// reaches its limit while keeping the other. The limits are compared with quaternion components,
// not degrees: a pure sideways turn of angle a has y = sin(a / 2), so a limit of 0.1 would stop it
// at about 11.5 degrees.
void PlayerManager::Rotation(float hori, float vert) {
    engine::Node* pivot = node();
    glm::quat remembered = pivot->localRotation();
    glm::quat turned = remembered * glm::angleAxis(glm::radians(hori), glm::vec3(0.0f, 1.0f, 0.0f));
    if (ReachesLimit(turned.y, horiRotMaxValue)) turned = remembered;

    // From here on the sideways turn is part of the remembered rotation, so undoing the vertical
    // turn does not lose it.
    remembered = turned;
    turned = turned * glm::angleAxis(glm::radians(vert), glm::vec3(-1.0f, 0.0f, 0.0f));
    if (ReachesLimit(turned.x, vertRotMaxValue)) turned = remembered;

    // No roll: the horizon stays level however the aim was turned.
    glm::vec3 euler = engine::QuatToEuler(turned);
    euler.z = 0.0f;
    pivot->SetLocalRotation(engine::EulerToQuat(euler));
    // Stored so that the recovery in ManualUpdate does not pull the rifle back from where the
    // player has just turned it.
    playerControlRotateValue = pivot->localRotation();
}

void PlayerManager::Update() {
    // Keeps exactly one of the two cameras active. This stands before the isPlayerControl test so
    // that it also works for a shooter that is not under control.
    if (playerCamera && bulletFollowCamera) {
        bool followShown = bulletFollowCamera->node()->activeSelf();
        if (playerCamera->node()->activeSelf() == followShown) playerCamera->node()->SetActive(!followShown);
    }
    if (!isPlayerControl) return;

    MatchHooks* hooks = MatchHooks::Current();
    // The computer drives the shooter only in an online mode with a registered match, when it is
    // not this player's turn, no room is connected and the computer match has started. The null
    // test stands before the calls on hooks, and it also guarantees a valid pointer in the branch
    // below.
    bool manual = !ShootingRules::IsOnlineMode(ShootingRules::CurrentMode()) || hooks == nullptr ||
                  hooks->IsMyTurn() || hooks->IsRoomConnected() || !hooks->IsMultiAIStart();
    if (!manual) {
        hooks->MultiAIUpdate(*this);
        return;
    }
    ManualUpdate();
}

void PlayerManager::ManualUpdate() {
    float dt = engine::Time::deltaTime();
    engine::InputState& input = engine::Engine::Current().input();

    if (isContiShoot &&
        (playerState == PlayerActionState::FireReady || playerState == PlayerActionState::FireZoomReady)) {
        OnShoot();
    }

    // Pulls the rifle back to the remembered aim while they differ. A dot product of 0.999999
    // corresponds to about 0.16 degrees, below which the two count as equal. The blend weight is,
    // for example, 0.02 * 5 / 0.5 = 0.2 for a 0.02 s frame, so bounceRemainTime must not be zero.
    if (playerState == PlayerActionState::FireReady &&
        glm::dot(node()->localRotation(), playerControlRotateValue) <= 0.999999f) {
        node()->SetLocalRotation(ShootingRules::LerpRotation(
            node()->localRotation(), playerControlRotateValue, dt * recoveryBounce / bounceRemainTime));
    }

    // The sighting time runs only while the rifle is ready, so raising it and zooming in cost
    // nothing. In modes without a limit remainZoomTime keeps its value.
    if (playerState == PlayerActionState::FireReady && ShootingRules::HasScopeTimeLimit())
        remainZoomTime -= dt;

    const engine::Touch* touch = input.touchCount() > 0 ? &input.GetTouch(0) : nullptr;
    // Only the first touch is followed. With no touch at all both wentUp and held are false.
    bool wentUp = touch != nullptr &&
                  (touch->phase == engine::TouchPhase::Ended || touch->phase == engine::TouchPhase::Canceled);
    bool held = touch != nullptr && !wentUp;
    if (touch != nullptr && touch->phase == engine::TouchPhase::Began &&
        touch->position.y < static_cast<float>(input.screenHeight()) * 0.5f && !OnInterfaceButton(*touch)) {
        // The touch position at this moment becomes the centre of the joystick that Aim measures
        // from. On a screen 1000 high, a touch beginning at y = 499 may start a drag and one at
        // 500 may not.
        isTouchDragStart = true;
        touchStartPoz = touch->position;
    }
    if (held && isTouchDragStart) {
        // When the sighting time is used up, Release runs although the finger is still down: a
        // ready rifle fires, and one in another state goes back to waiting.
        if (remainZoomTime > 0.0f)
            EquipAndAim(*touch);
        else
            Release(false);
    } else if (!held && isTouchDragStart) {
        // If the touch disappears without an ended or cancelled phase, this passes false, and
        // Release leaves the drag open unless the time is used up.
        Release(wentUp);
    }

    // The fire key lets go of a raised rifle: it fires exactly where lifting the finger would.
    if (input.GetKeyDown(engine::Key::Space) && isTouchDragStart &&
        playerState == PlayerActionState::FireReady)
        Release(true);
}

// Starts the reload on the rifle and the arm at one shared speed so that they stay in step; a
// default of 1 with a profile bonus of 0.5 would give 1.5. It has to run before EquipPose, which
// takes its duration from this speed.
void PlayerManager::StartReloadClips() {
    float speed = Common::reloadDefaultSpeed + (userInfo != nullptr ? userInfo->GetAddReloadSpeed() : 0.0f);
    for (engine::Animation* animation : {RifleAnimation(), ArmAnimation()}) {
        if (animation == nullptr) continue;
        if (engine::AnimationState* reload = animation->clip("Reload")) {
            reload->speed = speed;
            animation->Play("Reload");
        }
    }
}

// Does one frame of raising the rifle and returns true once the reload time has passed. Callers
// set stateChangeTime to zero before the first call. The time is added after posing, so the first
// call shows the start; with a duration of 1 s and frames of 0.4 s the calls see 0, 0.4, 0.8 and
// 1.2, and the fourth, clamped to the full pose, returns true. The state stays Equip until the
// caller changes it.
bool PlayerManager::EquipPose(float dt) {
    playerState = PlayerActionState::Equip;
    float duration = ReloadDuration();
    float f = duration > 0.0f ? std::clamp(stateChangeTime / duration, 0.0f, 1.0f) : 1.0f;
    engine::Node* rifle = Rifle();
    if (rifle != nullptr && waitPosition && equipPosition) {
        // Position leads and rotation follows: halfway through, the rifle has covered about 71% of
        // the way but only about 29% of the turn.
        float move = std::clamp(engine::Ease(engine::EaseType::easeOutSine, 0.0f, 1.0f, f), 0.0f, 1.0f);
        float turn = engine::Ease(engine::EaseType::easeInSine, 0.0f, 1.0f, f);
        rifle->SetPosition(waitPosition->position() +
                           (equipPosition->position() - waitPosition->position()) * move);
        rifle->SetRotation(
            ShootingRules::LerpRotation(waitPosition->rotation(), equipPosition->rotation(), turn));
    }
    if (engine::Node* cartridge = Cartridge())
        cartridge->SetLocalPosition(bulletStartPosition - glm::vec3(0.0f, 0.0f, kCartridgeTravel) * f);
    if (stateChangeTime < duration) {
        stateChangeTime += dt;
        return false;
    }
    return true;
}

// The flash in front of the scope when the rifle is ready to fire.
void PlayerManager::SpawnReadyEffect() {
    if (!playerCamera) return;
    const engine::Node* effect = Common::ResourceLoad("Prefabs/Effect/ReadyEffect").prefab;
    if (effect == nullptr) return engine::Log::Warning("Not found ready effect: Prefabs/Effect/ReadyEffect");
    engine::Node* copy = engine::Instantiate(*effect, playerCamera->node());
    copy->SetLocalPosition(glm::vec3(0.0f, -1.5f, 1.0f));
}

// Makes the rifle ready to fire. With fullReady false it stops after the pose, the state, the
// flash and the ready sound; the looping sound, the vibration and the interface changes are for a
// shooter whose view has zoomed in, or who has no camera to zoom.
void PlayerManager::CompleteEquip(bool fullReady) {
    PutRifleAt(equipPosition.get());
    playerState = PlayerActionState::FireReady;
    isMovePlayer = true;
    SpawnReadyEffect();
    PlaySFX("std_shotready");
    if (!fullReady) return;

    // This sound loops until Release stops it by the same name.
    PlaySFX("bowropeidle", true);
    ShootingRules::Vibrate(100);
    MatchHooks* hooks = MatchHooks::Current();
    bool myTurn = hooks != nullptr && hooks->IsMyTurn();
    if (myTurn || !ShootingRules::IsOnlineMode(ShootingRules::CurrentMode()))
        SetShown(SceneObject::remainScopeTimeGameZoomUI, true);
    SetShown(SceneObject::warringAlertUI, false);
    if (ShootingRules::IsTutorial()) {
        SetTutorialSphereShown(true);
        SetShown(SceneObject::tutorial_1_EquipRifle_Desc, false);
        SetShown(SceneObject::tutorial_2_Aim_Desc, true);
    }
}

// Runs on each frame of a held drag. The first block happens once per raise, because EquipPose
// moves the state on from Wait in the same frame.
void PlayerManager::EquipAndAim(const engine::Touch& touch) {
    float dt = engine::Time::deltaTime();
    MatchHooks* hooks = MatchHooks::Current();
    if (playerState == PlayerActionState::Wait) {
        StartReloadClips();
        stateChangeTime = 0.0f;
        if (hooks != nullptr) hooks->SendEquipWeapon();
        PlaySFX("bowready");
    }
    if (playerState == PlayerActionState::Wait || playerState == PlayerActionState::Equip) {
        if (EquipPose(dt)) {
            // Without a registered match this shooter counts as the main one, so it still zooms
            // when under control.
            bool isMain = hooks == nullptr || hooks->GetMainPlayer() == this;
            bool zooms =
                (isMain && isPlayerControl) || ShootingRules::CurrentMode() == GamePlayMode::OfflineBattle;
            if (!zooms) {
                CompleteEquip(false);
            } else if (!playerCamera) {
                CompleteEquip(true);
            } else {
                // The scope closes in before the rifle counts as ready.
                float& fov = playerCamera->fieldOfView;
                if (fov == kWaitFieldOfView) PlaySFX("voice_man_breath");
                // Each frame closes part of the gap to 30: with a 0.02 s frame and no bonus the
                // share is 0.16, so 60 becomes 55.2. Such steps never land on 30 exactly, so
                // anything below 31 is set to it. Until then EquipPose keeps returning true and
                // the state stays Equip, which holds back both firing and the sighting time.
                if (fov >= kZoomedFieldOfView + 1.0f) {
                    float addReload = userInfo != nullptr ? userInfo->GetAddReloadSpeed() : 0.0f;
                    float f = std::clamp(dt * 8.0f * (addReload + 1.0f), 0.0f, 1.0f);
                    fov += (kZoomedFieldOfView - fov) * f;
                } else {
                    fov = kZoomedFieldOfView;
                    CompleteEquip(true);
                }
            }
        }
    }
    // Also runs while the rifle is still rising, so the player can steer before it is ready.
    Aim(touch);
}

// Tells whether the line of fire meets a node with "10" in its name. Aim also requires a score
// piece, while Release accepts any such node. Without a shootPosition the ray starts from the
// shooter's own node.
bool PlayerManager::TutorialRayOnTen(bool needScorePiece) const {
    engine::Node* origin = shootPosition ? shootPosition.get() : node();
    auto hit = engine::Physics::Raycast(origin->position(), origin->forward() * 1.1f, 50.0f);
    if (!hit) return false;
    if (needScorePiece && !ShootingRules::IsScorePiece(*hit->node)) return false;
    return hit->node->name().find("10") != std::string::npos;
}

void PlayerManager::Aim(const engine::Touch& touch) {
    float dt = engine::Time::deltaTime();
    engine::InputState& input = engine::Engine::Current().input();
    // From half the sighting time on, the aim grows more sensitive: 10 up to 35 at the end.
    float sway = 0.0f;
    // With a zoomTime of 10 and 4 s left, (0.5 - 0.4) * 50 adds 5; when the time runs out the
    // addition is 25.
    if (ShootingRules::HasScopeTimeLimit() && remainZoomTime < zoomTime * 0.5f)
        sway = (0.5f - remainZoomTime / zoomTime) * 50.0f;

    bool snapped = false;
    if (ShootingRules::IsTutorial() && TutorialRayOnTen(true)) {
        SetShown(SceneObject::tutorial_2_Aim_Desc, false);
        SetShown(SceneObject::tutorial_3_Shot_Desc, true);
        SetTutorialSphereShown(false);
        // While the ray meets the 10, the aim is set to this fixed pose and the joystick below is
        // skipped, so the finger cannot drag it away.
        node()->SetLocalEulerAngles(glm::vec3(-0.1f, 0.0f, 0.0f));
        snapped = true;
    }
    if (!snapped) {
        // A joystick: the aim turns at a rate set by how far the finger is from where the drag began.
        float width = static_cast<float>(std::max(1, input.screenWidth()));
        // Sizes are raised to at least 1 because both are divisors below.
        float height = static_cast<float>(std::max(1, input.screenHeight()));
        // A finger 200 pixels right of the start on a screen 1000 wide, with controlPower 10 and
        // no sway, gives 0.02 * (200 * 10 / 1000 * 0.5) * 15 = 0.3 degrees in a 0.02 s frame.
        // Dividing by the screen size makes the same relative drag turn equally fast on any
        // screen.
        float hori =
            dt * ((touch.position.x - touchStartPoz.x) * (sway + controlPower) / width * 0.5f) * 15.0f;
        float vert =
            dt * ((touch.position.y - touchStartPoz.y) * (sway + controlPower) / height * 0.5f) * 15.0f;
        Rotation(hori, vert);
    }

    if (MatchHooks* hooks = MatchHooks::Current())
        hooks->SendMoveAim(ShootingRules::PositiveEuler(node()->eulerAngles()));
    isMovePlayer = true;
    // Hidden again on every aiming frame. ShowShootButtons brings the buttons back for the waiting
    // state, but the bullet count group is not among the objects it shows.
    SetShown(SceneObject::changeWeaponButton, false);
    SetShown(SceneObject::disableWindUseItemButton, false);
    SetShown(SceneObject::zoomUseItemButton, false);
    SetShown(SceneObject::bulletRemainCountGroup, false);
    Relay();
}

// Ends a drag by firing a ready rifle or by putting an unready one back. Calls with neither a
// lifted finger nor an expired time are ignored, and the drag then stays open.
void PlayerManager::Release(bool touchWentUp) {
    if (!(remainZoomTime <= 0.0f || touchWentUp)) return;
    // The first stage teaches the shot: letting go anywhere but on the 10 ring does nothing.
    if (ShootingRules::IsTutorial() && !TutorialRayOnTen(false)) return;

    RewindReload(RifleAnimation());
    if (engine::Node* cartridge = Cartridge()) cartridge->SetLocalPosition(bulletStartPosition);
    SoundManager::Instance()->StopSFX("bowropeidle");

    MatchHooks* hooks = MatchHooks::Current();
    if (playerState == PlayerActionState::FireReady) {
        SetShown(SceneObject::exitButton, false);
        // The shot goes first and the random kick of up to one degree per axis follows, so the
        // kick cannot spoil the aim of this shot.
        OnShoot();
        Rotation(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f));
        shootLastHitRotation = ShootingRules::PositiveEuler(node()->eulerAngles());
    } else {
        ResetGunGuntrollerPosition();
        SetWaitPosition();
        if (hooks != nullptr) hooks->SendEquipWeaponCancel();
        if (hooks == nullptr || !hooks->IsRoomConnected()) SetShown(SceneObject::exitButton, true);
        // Comes after the line above and overrides it: in a computer match no room may be
        // connected, yet the button has to stay hidden.
        if (hooks != nullptr && hooks->IsMultiAIStart()) SetShown(SceneObject::exitButton, false);
    }
    isMovePlayer = false;
    isContiShoot = false;
    isTouchDragStart = false;
    touchStartPoz = glm::vec2(0.0f);
}

// Raises the rifle without a touch. It shares the clips and poses with EquipAndAim, but does not
// zoom, play sounds or send messages. A second call during Equip ends at once, so two routines do
// not both advance stateChangeTime.
engine::Routine PlayerManager::ForceEquipWeaponDirection() {
    if (playerState == PlayerActionState::Equip) co_return;
    StopForcePlayerRotation();
    StartReloadClips();
    stateChangeTime = 0.0f;
    while (!EquipPose(engine::Time::deltaTime()))
        co_await engine::NextFrame();
    PutRifleAt(equipPosition.get());
    playerState = PlayerActionState::FireReady;
    isMovePlayer = true;
    SpawnReadyEffect();
    SetShown(SceneObject::warringAlertUI, false);
}

// Acts only in FireReady; in any other state, Equip included, the call changes nothing.
void PlayerManager::ForceEquipWeaponCancelDirection() {
    if (playerState != PlayerActionState::FireReady) return;
    StopForcePlayerRotation();
    ResetGunGuntrollerPosition();
    playerState = PlayerActionState::Wait;
}

// Takes a new target and restarts the blend time. A running routine picks both up on its next
// pass, so a second one is not started.
void PlayerManager::ForcePlayerRotation(const glm::vec3& snapRotation) {
    forcePlayerRotationValue = snapRotation;
    currentTime = 0.0f;
    if (!deadReckoningPlayerRotCoro) deadReckoningPlayerRotCoro = StartRoutine(DeadReckoningPlayerRotation());
}

void PlayerManager::StopForcePlayerRotation() {
    if (deadReckoningPlayerRotCoro) StopRoutine(deadReckoningPlayerRotCoro);
    deadReckoningPlayerRotCoro = engine::RoutineHandle{};
}

engine::Routine PlayerManager::DeadReckoningPlayerRotation() {
    // Closes on the last reported aim; each new report starts the blend again from where the rifle is.
    for (;;) {
        // The weight grows with the time since the last report: 0.4 after 1 s and 1 after 2.5 s.
        // It applies to the turn still left, so the gap closes faster and faster.
        node()->SetRotation(ShootingRules::LerpRotation(
            node()->rotation(), engine::EulerToQuat(forcePlayerRotationValue), currentTime * 0.4f));
        currentTime += engine::Time::deltaTime();
        co_await engine::NextFrame();
        // StopForcePlayerRotation empties the handle, and this ends the loop before the node is
        // turned again. Testing after the wait also allows for the handle being stored only once
        // StartRoutine has returned.
        if (!deadReckoningPlayerRotCoro) co_return;
    }
}

// Fires with a given aim and hit position. The blend is stopped first so that it cannot turn the
// rifle away from that aim, and the kick is applied after the shot, as in Release.
void PlayerManager::ForceShoot(const glm::vec3& shootSnapRotation, const glm::vec3& hitPosition) {
    StopForcePlayerRotation();
    node()->SetEulerAngles(shootSnapRotation);
    if (equipGunController) equipGunController->OnShoot(hitPosition);
    Rotation(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f));
    ResetGunGuntrollerPosition();
}

}  // namespace rr
