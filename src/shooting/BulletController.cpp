/*
 * Moves one bullet per physics step from launch to impact and turns what it strikes into points.
 * ShotBullet stores the shot and places the camera; FixedUpdate then runs FreeFlight, which finds
 * hits by ray, or ReplayedFlight, which heads for a known point, the choice resting on
 * lastHitPosition. Both pass a scoring hit to HitBoard and end the flight through Finish, which
 * stops the bullet and reports to MatchHooks. addScore starts at -1, meaning nothing scored yet.
 * The flight also drives the global time scale, which Finish puts back to 1.
 */
#include "shooting/BulletController.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/Common.h"
#include "data/StageData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "shooting/FollowCamera.h"
#include "shooting/MatchHooks.h"
#include "shooting/PlayerManager.h"
#include "shooting/ShootingRules.h"
#include "shooting/TargetBoardBase.h"
#include "shooting/TargetBoardContatiner.h"
#include "shooting/TargetBoardGroupContatiner.h"

namespace rr {

namespace {
constexpr const char* kBulletHolePath = "Prefabs/BulletHole/default_bullethole";
constexpr const char* kDefaultHitEffectPath = "Prefabs/Effect/BulletHit_Brick";

void PlaySFX(const std::string& name) {
    SoundManager::Instance()->PlaySFX(name);
}

// The camera of this phone's shooter shakes on every hit, whoever fired.
void ShakeMainCamera(FollowCamera* fallback) {
    // The bullet's own camera shakes only when there is no match, no main player or no camera on
    // that player.
    FollowCamera* camera = fallback;
    if (MatchHooks* hooks = MatchHooks::Current()) {
        if (PlayerManager* main = hooks->GetMainPlayer(); main != nullptr && main->bulletFollowCamera)
            camera = main->bulletFollowCamera.get();
    }
    if (camera != nullptr) camera->currentShakeTime = 0.1f;
}

engine::Node* InstantiateAt(const engine::Node& original, engine::Node* parent, const glm::vec3& position,
                            const glm::quat& rotation) {
    engine::Node* copy = engine::Instantiate(original, parent);
    copy->SetPosition(position);
    copy->SetRotation(rotation);
    // A template may be stored switched off; its copy is placed first and switched on last.
    if (!copy->activeSelf()) copy->SetActive(true);
    return copy;
}
}  // namespace

void BulletController::Reflect(engine::TypeBuilder<BulletController>& t) {
    t.Field("flyEffectObject", &BulletController::flyEffectObject)
        .Field("bulletHitObject", &BulletController::bulletHitObject)
        .Field("bulletObject", &BulletController::bulletObject)
        .Field("bulletFollowCamera", &BulletController::bulletFollowCamera);
}

bool BulletController::isReplayedFlight() const {
    // Taking the offset away gives back the landing point passed to ShotBullet, and a zero point
    // means a free flight. Landing at (1, 2, 50) is stored as (7, 2, 50), the squared length here
    // is 2505, so the shot is replayed; (0, 0, 0) is stored as (6, 0, 0) and gives 0.
    glm::vec3 delta = lastHitPosition - kRivalOffset;
    return glm::dot(delta, delta) >= 1e-10f;
}

bool BulletController::SlowStart() const {
    // Without stage data the limit counts as 0, so a last bullet then gets the slow start too.
    int limitTime = Common::nowStageData != nullptr ? Common::nowStageData->limitTime : 0;
    return lastBullet && limitTime == 0;
}

// The node must already stand at the muzzle and bulletFollowCamera must be set, since both are
// read here. isReachedToTarget and addScore are not reset, so one instance makes one flight.
void BulletController::ShotBullet(const glm::vec3& flyForward, float power, const glm::vec3& wind,
                                  bool isLast, const glm::vec3& landingPoint) {
    isArrowHitTweenRotation = false;
    isHitBulletHide = false;
    flyForwardDir = flyForward;
    windDir = wind;
    lastBullet = isLast;
    bulletPower = power;
    isFlyBullet = true;
    lastHitPosition = landingPoint + kRivalOffset;
    accWindDirPower = glm::vec3(0.0f);
    isFlyPlaySound = false;

    glm::vec3 position = node()->position();
    if (bulletFollowCamera) {
        engine::Node* camera = bulletFollowCamera->node();
        camera->SetPosition(position + (lastBullet ? bulletFollowCamera->lastBulletStartPositon
                                                   : bulletFollowCamera->startBulletPostion));
        // Clears the view flags left by the previous bullet, so its zoom does not carry over into
        // this flight.
        bulletFollowCamera->ResetCamera();
        bulletFollowCamera->target = node();
        // A camera standing exactly on the bullet has no direction to look in, so the turn is left
        // out.
        if (glm::distance(camera->position(), position) > 1e-6f) camera->LookAt(position);
    }
    // The launch point stays fixed for the flight; the 2 unit slow stretch and the 3 unit camera
    // switch are measured from it.
    startPoition = position;
    beforePosition = position;
    if (MatchHooks* hooks = MatchHooks::Current()) hooks->SetGameState(InGameFlowState::FlyBullet);
}

engine::Routine BulletController::BulletDelayOff(float delayTime) {
    co_await engine::WaitSeconds(delayTime);
    node()->SetActive(false);
}

void BulletController::ShowTrail(bool shown) {
    if (flyEffectObject && flyEffectObject->activeSelf() != shown) flyEffectObject->SetActive(shown);
}

void BulletController::SetSpinning(bool spinning) {
    if (!bulletObject) return;
    if (auto* spin = bulletObject->GetComponent<engine::TweenRotation>()) spin->SetEnabled(spinning);
}

void BulletController::FixedUpdate() {
    if (!isFlyBullet) {
        SetSpinning(false);
        ShowTrail(false);
        return;
    }
    SetSpinning(true);
    ShowTrail(true);
    // Both flights use the camera without checking it again, so a bullet without one does not
    // move.
    if (!bulletFollowCamera) return;
    float dt = engine::Time::deltaTime();
    if (isReplayedFlight())
        ReplayedFlight(dt);
    else
        FreeFlight(dt);
}

void BulletController::UpdateCameraFlags(float distance) {
    engine::Node* camera = bulletFollowCamera->node();
    if (!camera->activeSelf()) camera->SetActive(true);
    // Up to 3 units from the launch point the camera swings in; past that it follows. FollowCamera
    // tests isStaticMove first, so it has to be cleared for the follow to show.
    if (distance > 3.0f) {
        bulletFollowCamera->isSlowFollow = true;
        bulletFollowCamera->isStaticMove = false;
    } else {
        bulletFollowCamera->isStaticMove = true;
    }
}

void BulletController::FreeFlight(float dt) {
    if (isReachedToTarget) return;
    engine::Node* self = node();
    glm::vec3 position = self->position();
    float distance = glm::distance(position, startPoition);
    // Stays negative during the first 2 units, which skips the hit search below: nothing can be
    // struck that close to the muzzle.
    float lookAhead = -1.0f;

    if (distance < 2.0f) {
        // Out of the muzzle; the attempt's last bullet creeps out slowly for the drama.
        if (!SlowStart()) {
            engine::Time::SetTimeScale(1.0f);
            position += flyForwardDir * dt * Common::flyAdjustValue;
        } else {
            if (!isFlyPlaySound) {
                isFlyPlaySound = true;
                PlaySFX("std_ingame_Lastflybullet");
            }
            engine::Time::SetTimeScale(0.7f);
            position += flyForwardDir * dt * 0.05f;
        }
        self->SetPosition(position);
    } else {
        if (!isFlyPlaySound) {
            isFlyPlaySound = true;
            PlaySFX("std_ingame_flybullet");
        }
        // A faster bullet runs the whole scene faster; its path stays the same.
        engine::Time::SetTimeScale(bulletPower * 1.25f + 1.0f);
        beforePosition = position;
        position += flyForwardDir * dt * Common::flyAdjustValue;
        // The wind offset grows every step, so the drift grows with the square of the flight time.
        accWindDirPower += windDir * dt * Common::windPowerAdjustValue;
        // The offset is added whole each step. With an equal gain g per step, three steps drift by
        // g, 2g and 3g, 6g in all.
        position += accWindDirPower;
        self->SetPosition(position);
        glm::vec3 motion = position - beforePosition;
        lookAhead = glm::length(motion);
        // The ray below is cast along forward(), so the bullet must be turned to its real motion,
        // wind included, before the search.
        if (lookAhead >= 1e-5f) self->SetRotation(engine::LookRotation(motion / lookAhead));
    }

    UpdateCameraFlags(distance);

    // Forgets the piece of the previous step; within this step the reference stops the search from
    // taking the same piece twice.
    beforeHitObject.reset();
    glm::vec3 offset(0.0f);
    int carriedBonus = 0;
    int bonus = 0;
    TargetBoardContatiner* previousContainer = nullptr;
    // Searches ahead from the new position over the length of the step just made, so a fast bullet
    // does not jump over a thin board. Only a weak board lets the loop go round again; other hits
    // leave it.
    while (lookAhead > 0.0f) {
        auto hit = engine::Physics::Raycast(self->position() + offset, self->forward(), lookAhead);
        // The search also ends once the offset to the last struck piece is longer than the step,
        // as anything beyond it is out of reach for now.
        if (!hit || isReachedToTarget || lookAhead < glm::length(offset) ||
            hit->node == beforeHitObject.get())
            break;
        engine::Node* piece = hit->node;
        beforeHitObject = piece;
        ShowTrail(false);
        MatchHooks* hooks = MatchHooks::Current();
        if (hooks != nullptr && hooks->IsRoomConnected()) lastHitPosition = hit->point;

        if (!ShootingRules::IsScorePiece(*piece)) {
            // Ground, wall or scenery: the bullet is gone.
            bulletFollowCamera->isZoomView = false;
            bulletFollowCamera->isSlowFollow = false;
            beforeHitObject.reset();
            if (bulletObject) bulletObject->SetActive(false);
            engine::Destroy(self, 1.8f);
            // Points and bonus collected from weak boards on the way still count when the bullet
            // ends in scenery.
            Finish(carriedBonus);
            break;
        }

        ShootingRules::Vibrate(50);
        ShakeMainCamera(bulletFollowCamera.get());
        TargetBoardContatiner* container = piece->GetComponentInParent<TargetBoardContatiner>();
        // Another piece of the weak board just passed ends the search, so that board is not scored
        // twice in one step.
        if (container != nullptr && container->isWeakTarget && container == previousContainer) break;
        bool weak = container != nullptr && container->isWeakTarget;
        bool group = container != nullptr && container->isReBuildTargetGroup;
        // Read before HitBoard lowers it, so the hide test below works with the board's score from
        // before this hit.
        int destroyScore = container != nullptr ? container->targetDestoryScore : 0;
        bool rebuild = container != nullptr && container->isReBuildTarget;
        float destroyTime = container != nullptr ? container->damagedDestroyTime : 0.0f;

        int value = ShootingRules::PieceValue(*piece);
        if (value < 0) {
            engine::Log::Warning("Scoring piece without a number for a name: " + piece->Path());
            value = 0;
        }
        // The first scoring piece lifts the score from -1 to 0 before its value is added, so a 10
        // gives 10 and not 9.
        if (addScore == -1) addScore = 0;
        // A bonus piece leaves addScore alone and travels as a separate number. A weak bonus board
        // worth 5 followed by a plain 10 ends as addScore 10 and bonus 5.
        if (!ShootingRules::IsBonusPiece(*piece)) {
            addScore += value;
            bonus = carriedBonus;
        } else {
            bonus = value;
        }

        // The bullet must not stay stuck in a board that comes back or is already used up. A board
        // with damagedDestroyTime 0 and a score of 0 hides it; with 20 left it stays, unless the
        // bonus is negative.
        isHitBulletHide = bonus < 0 || rebuild || group || (destroyTime > -1.0f && destroyScore < 1);
        // Hanging the bullet under the board makes it move along with it. A bullet that passes
        // through a weak board has to stay free to fly on.
        if (!isHitBulletHide && !weak) self->SetParent(piece->parent(), true);

        // No hole on a board that comes back.
        HitBoard(piece, hit->point, container, !rebuild && !group);
        hittedPosition = hit->point;

        if (container != nullptr && weak) {
            // Through the board: the search goes on from the struck piece.
            offset = piece->position() - self->position();
            // Kept for the next round, where a plain piece or scenery would otherwise lose it.
            carriedBonus = bonus;
            previousContainer = container;
            continue;
        }
        if (container != nullptr) {
            bulletFollowCamera->isZoomView = true;
            bulletFollowCamera->zoomTarget = self;
            if (isHitBulletHide) {
                // A time of -1 or less means no delay: the bullet vanishes at once. Finish still
                // runs afterwards, so the hit is reported either way.
                if (destroyTime > -1.0f)
                    StartRoutine(BulletDelayOff(destroyTime));
                else
                    self->SetActive(false);
            }
            if (group) {
                // Asked after HitBoard has applied the damage, so the group sees the board's new
                // state.
                auto* groupContainer = container->node()->GetComponentInParent<TargetBoardGroupContatiner>();
                if (groupContainer != nullptr) groupContainer->CheckReBuildTagerGroup();
            }
        }
        Finish(bonus);
        break;
    }
    currentDirTime += dt;
}

void BulletController::HitBoard(engine::Node* piece, const glm::vec3& point, TargetBoardContatiner* container,
                                bool placeHole) {
    engine::Node* hole = nullptr;
    if (placeHole) {
        // A missing hole prefab costs only the mark; effect, sound and damage still follow.
        if (const engine::Node* holeTemplate = Common::ResourceLoad(kBulletHolePath).prefab) {
            hole = InstantiateAt(*holeTemplate, piece->parent(), point, glm::quat(1, 0, 0, 0));
        } else {
            engine::Log::Warning(std::string("Not found bullet hole: ") + kBulletHolePath);
        }
    }

    // A board may bring its own effect and sound; without a container, or with those unset, the
    // defaults are used.
    const engine::Node* effect = container != nullptr && container->targetHitEffect
                                     ? container->targetHitEffect.get()
                                     : Common::ResourceLoad(kDefaultHitEffectPath).prefab;
    if (effect != nullptr) {
        // Placed 0.3 in front of the surface on the z axis and turned half round, so it is not
        // buried in the board and faces back along the flight.
        InstantiateAt(*effect, nullptr, point - glm::vec3(0.0f, 0.0f, 0.3f),
                      engine::EulerToQuat(glm::vec3(0.0f, 180.0f, 0.0f)));
    }
    PlaySFX(container != nullptr && !container->targetHitSoundName.empty() ? container->targetHitSoundName
                                                                           : "std_target_default");

    // Only a positive running total is taken off, and only while something is left. The result may
    // drop below zero: 5 left and a score of 10 gives -5, which the hide test treats like 0.
    if (container != nullptr && container->targetDestoryScore > 0 && addScore > 0)
        container->targetDestoryScore -= addScore;
    if (auto* board = piece->GetComponentInParent<TargetBoardBase>()) {
        board->DamagedTarget(addScore);
        // Multiplies the prefab's own scale, so 0.5 on a hole of scale 2 gives 1.
        if (hole != nullptr) hole->SetLocalScale(hole->localScale() * board->bulletHoleScale);
    }
    // Moves the bullet from its place before the surface to the hole. Without a hole it stays
    // where the step left it.
    if (hole != nullptr) node()->SetPosition(hole->position());
}

// Ends the flight once for either path. The flags go first, so later steps neither move the bullet
// nor report it again.
void BulletController::Finish(int bonus) {
    isReachedToTarget = true;
    isFlyBullet = false;
    engine::Time::SetTimeScale(1.0f);
    // A kinematic body with no velocity is no longer moved by physics, which keeps the bullet
    // where it struck.
    if (auto* body = node()->GetComponent<engine::Rigidbody>()) {
        body->isKinematic = true;
        body->velocity = glm::vec3(0.0f);
    }
    // addScore is still -1 here when no piece scored, which tells a miss from a hit worth 0.
    if (MatchHooks* hooks = MatchHooks::Current()) hooks->ReachedBullet(addScore, node(), bonus);
    if (!isArrowHitTweenRotation) {
        isArrowHitTweenRotation = true;
        if (bulletHitObject) {
            if (auto* spin = bulletHitObject->GetComponent<engine::TweenRotation>()) spin->SetEnabled(true);
        }
    }
}

// Follows the landing point instead of searching for hits on the way; the ray is cast only on
// arrival, to learn which piece lies there.
void BulletController::ReplayedFlight(float dt) {
    if (isReachedToTarget) return;
    engine::Node* self = node();
    glm::vec3 position = self->position();
    glm::vec3 landing = lastHitPosition;
    float distance = glm::distance(position, startPoition);

    if (distance < 2.0f) {
        // The slow start creeps here as well, but unlike the free flight it leaves the time scale
        // alone.
        position += flyForwardDir * dt * (SlowStart() ? 0.05f : Common::flyAdjustValue);
    } else {
        if (!isFlyPlaySound) {
            isFlyPlaySound = true;
            PlaySFX("std_ingame_flybullet");
        }
        // A power of 0 runs at normal speed, and 0.4 gives 0.4 * 1.25 + 1 = 1.5.
        engine::Time::SetTimeScale(bulletPower * 1.25f + 1.0f);
        // Straight to the landing point: the rival's wind is already in it.
        glm::vec3 toLanding = landing - position;
        float step = dt * 20.0f * Common::flyAdjustValue;
        float left = glm::length(toLanding);
        // The last step lands exactly on the point instead of passing it, and a distance of zero
        // is never divided by. With 5 left and a step of 0.5 the bullet covers a tenth of the way.
        position = left <= step ? landing : position + toLanding / left * step;
    }
    self->SetPosition(position);

    UpdateCameraFlags(distance);

    // Arrival is judged on z alone, so the flight has to run toward growing z.
    if (position.z >= landing.z - 0.01f) {
        // Starts a little before the landing point, so that a surface lying exactly there is still
        // in front of the ray.
        auto hit = engine::Physics::Raycast(position - glm::vec3(0.0f, 0.0f, 0.01f), self->forward(), 1.0f);
        if (hit) {
            engine::Node* piece = hit->node;
            beforeHitObject = piece;
            hittedPosition = landing;
            ShowTrail(false);
            if (ShootingRules::IsScorePiece(*piece)) {
                ShakeMainCamera(bulletFollowCamera.get());
                self->SetParent(piece->parent(), true);
                int value = ShootingRules::PieceValue(*piece);
                if (addScore == -1 && value >= 1) addScore = 0;
                // A "0" piece leaves the score at -1: a miss.
                if (value > 0) addScore += value;
                TargetBoardContatiner* container = piece->GetComponentInParent<TargetBoardContatiner>();
                HitBoard(piece, hit->point, container, true);
                if (container != nullptr) {
                    bulletFollowCamera->isZoomView = true;
                    bulletFollowCamera->zoomTarget = self;
                }
            } else {
                if (bulletObject) bulletObject->SetActive(false);
                engine::Destroy(self, 1.8f);
                beforeHitObject.reset();
                bulletFollowCamera->isZoomView = false;
                bulletFollowCamera->isSlowFollow = false;
            }
        }
        // Runs even when the ray found nothing, so the match gets an answer for every replayed
        // shot. Bonus is reported as 0 here.
        Finish(0);
        // Comes after Finish, which still hands this node to the match.
        if (addScore < 0) engine::Destroy(self);
    }
    currentFlyTime += dt;
}

}  // namespace rr
