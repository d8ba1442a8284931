/*
 * Supplies the other side of a duel: a second player on the same device, the computer, or a person
 * in a room. ComputerRival acts out a drag on the rival's PlayerManager: DriveRivalShooter runs
 * the wait, Hand raises the rifle and aims through AimAtZone, and Release fires and clears the
 * state for the next shot. RoomRival links the match to the network: its handlers pass incoming
 * packets to the match's TurnBasedRules, and its Send methods put local actions on the wire.
 */
#include "match/DuelRival.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "core/BattleInfo.h"
#include "core/Common.h"
#include "core/MultiAIManager.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "match/InGameManager.h"
#include "match/MatchFlowHelpers.h"
#include "match/TurnBasedRules.h"
#include "net/NetworkManager.h"
#include "profile/UserInfo.h"
#include "shooting/PlayerManager.h"
#include "shooting/ShootingRules.h"

namespace rr {

using engine::Node;
using match_ui::SetActive;

namespace {

// The computer's aim speeds in degrees per second: (steady, slow), by its wait before the release and by the
// zone it aims at.
glm::vec2 AimSpeeds(float waitingTime, int zone) {
    // Zones from 11 up get the faster pair, and so does a wait of 6 s or less, which leaves less
    // time to reach the mark. A wait of 7 s on zone 9 gives 2.0 and 0.5.
    const bool head = zone >= 11;
    if (waitingTime <= 6.0f) return head ? glm::vec2(2.7f, 1.2f) : glm::vec2(2.2f, 0.7f);
    return head ? glm::vec2(2.5f, 1.0f) : glm::vec2(2.0f, 0.5f);
}

// Turns `from` toward `to` by at most `maxDegrees`, landing exactly on it when closer.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // The dot product of two unit quaternions is the cosine of half the angle between them. A
    // quaternion and its negative are the same rotation, so the sign is dropped.
    const float dot = std::abs(glm::dot(from, to));
    // Nearly equal rotations end here, before a tiny angle could become the divisor below.
    if (dot > 0.999999f) return to;
    const float angle = glm::degrees(2.0f * std::acos(std::clamp(dot, -1.0f, 1.0f)));
    if (angle <= maxDegrees) return to;
    // With 10 degrees to go and at most 0.04 allowed, the turn covers a share of 0.004.
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace

// The order of the checks decides: a started computer match comes before a room connection, and a
// room also needs the rival's equipment. The result is null when no kind of rival fits.
std::unique_ptr<DuelRival> DuelRival::For(GamePlayMode mode, InGameManager& match) {
    if (mode == GamePlayMode::OfflineBattle) return std::make_unique<SameDeviceRival>();
    MultiAIManager* ai = MultiAIManager::Instance();
    if (ShootingRules::IsOnlineMode(mode) && ai != nullptr && ai->isMultiAIStart)
        return std::make_unique<ComputerRival>(match);
    // A person: the lobby made a room with a rival in it and has its equipment.
    const BattleInfo* battle = BattleInfo::Instance();
    if (ShootingRules::IsOnlineMode(mode) && battle != nullptr && battle->isConnected &&
        Common::rivalUserInfo)
        return std::make_unique<RoomRival>(match);
    return nullptr;
}

void ComputerRival::SetIdlePose(PlayerManager& shooter) {
    const float side = engine::Random::Range(0, 2) == 0 ? -2.0f : 2.0f;
    shooter.node()->SetLocalEulerAngles(glm::vec3(3.0f, side, 0.0f));
}

void ComputerRival::DriveRivalShooter(PlayerManager& p) {
    const float dt = engine::Time::deltaTime();
    // Both timers at zero with isAIReady off means that no wait is running, so one is drawn.
    // Running out of time below leaves the same values, so the next call draws a new wait before
    // Hand gets to release the shot.
    if (p.fireAIwaitingTime == 0.0f && p.fireAIwaitingTimer == 0.0f && !p.isAIReady) {
        p.isAIEquipGun = false;
        p.isAIReady = true;
        p.fireAIwaitingTime = static_cast<float>(engine::Random::Range(6, 8));
        SetIdlePose(p);
    }
    // Scope time drains only while the rifle is up. Hand also releases when it reaches zero, even
    // if the wait is not over.
    if (p.playerState == PlayerActionState::FireReady && ShootingRules::HasScopeTimeLimit())
        p.remainZoomTime -= dt;
    p.fireAIwaitingTimer += dt;
    if (p.fireAIwaitingTimer > p.fireAIwaitingTime && p.isAIReady) {
        p.isAIReady = false;
        p.fireAIwaitingTimer = 0.0f;
        p.isAIFire = true;
        p.fireAIwaitingTime = 0.0f;
        // Clearing the drag start makes this call's Hand open a new drag and return, so the
        // release itself comes with the next call.
        p.touchStartPoz = glm::vec2(0.0f);
    }
    // Runs before isAIEquipGun is set below, so the raise starts one call after the timer passes
    // 1.5 s.
    Hand(p);
    // The rifle comes up a moment into the turn, as a person takes a breath first.
    if (p.fireAIwaitingTimer > 1.5f) p.isAIEquipGun = true;
}

void ComputerRival::Hand(PlayerManager& p) {
    SetActive(m_.exitButton.get(), false);
    auto& input = engine::Engine::Current().input();
    // A zero start point stands for no drag. The first call only opens one at the screen centre,
    // and the work begins with the next.
    if (p.touchStartPoz == glm::vec2(0.0f)) {
        p.isTouchDragStart = true;
        p.touchStartPoz = glm::vec2(static_cast<float>(input.screenWidth()) / 2.0f,
                                    static_cast<float>(input.screenHeight()) / 2.0f);
        return;
    }
    if (!p.isTouchDragStart) return;
    const float dt = engine::Time::deltaTime();
    if (p.remainZoomTime > 0.0f && !p.isAIFire) {
        if (!p.isAIEquipGun) return;
        if (p.playerState == PlayerActionState::Wait) {
            p.StartReloadClips();
            p.stateChangeTime = 0.0f;
            SoundManager::Instance()->PlaySFX("bowready");
        }
        if (p.playerState == PlayerActionState::Wait || p.playerState == PlayerActionState::Equip) {
            // EquipPose gets the frame time on each call until it reports that the raise is done.
            if (p.EquipPose(dt)) p.CompleteEquip(false);
        }
        // The state is read again here, so if CompleteEquip has made the rifle ready, aiming
        // begins in the same call.
        if (p.playerState == PlayerActionState::FireReady) AimAtZone(p, dt);
        p.isMovePlayer = true;
        for (Node* hidden : {m_.changeWeaponButton.get(), m_.disableWindUseItemButton.get(),
                             m_.zoomUseItemButton.get(), m_.bulletRemainCountGroup.get()})
            SetActive(hidden, false);
        m_.RelayLeftButtons();
        return;
    }
    Release(p);
}

void ComputerRival::AimAtZone(PlayerManager& p, float dt) {
    MultiAIManager* ai = MultiAIManager::Instance();
    if (ai == nullptr) return;
    // Position and zone number are kept for the whole shot, with zero meaning not yet chosen.
    // Release zeroes both so that the next shot draws its own.
    if (p.aiTargetPosition == glm::vec3(0.0f) || ai->targetNo <= 0)
        p.aiTargetPosition = ai->GetAiTargetPosition();
    if (p.aiTargetNo <= 0) p.aiTargetNo = ai->GetTargetNo();
    Node* stage = m_.stageObject();
    Node* zone = stage != nullptr
                     ? stage->Find("NormalCircleTarget_Rival/TargetCore/" + std::to_string(p.aiTargetNo))
                     : nullptr;
    Node* pivot = p.node();
    if (zone != nullptr) {
        // Speeds are also drawn once per shot, with both at zero meaning unset. A wait that has
        // already been cleared to 0 counts as 7 s and gets the slower pair.
        if (p.aiMoveSpeed == 0.0f && p.aiMoveDelaySpeed == 0.0f) {
            const glm::vec2 speeds =
                AimSpeeds(p.fireAIwaitingTime == 0.0f ? 7.0f : p.fireAIwaitingTime, p.aiTargetNo);
            p.aiMoveSpeed = speeds.x;
            p.aiMoveDelaySpeed = speeds.y;
        }
        const glm::quat current = pivot->rotation();
        // LookAt turns the pivot all the way at once. That is only used to read the wanted
        // rotation, and SetRotation then replaces it with the limited step.
        pivot->LookAt(zone->position());
        const glm::quat wanted = pivot->rotation();
        // Drawn anew on each call, so the aim creeps unevenly between the two speeds. At 2.7
        // degrees per second, a frame of 1/60 s turns it by 0.045 degrees.
        const float speed = engine::Random::Range(0, 2) == 0 ? p.aiMoveSpeed : p.aiMoveDelaySpeed;
        pivot->SetRotation(RotateTowards(current, wanted, speed * dt));
        return;
    }
    // Without the zone to look at, the hand wanders like a drag that has lost its mark.
    const glm::vec2 before = p.touchStartPoz;
    const float e = static_cast<float>(engine::Random::Range(5, 10));
    const float f = static_cast<float>(engine::Random::Range(10, 15));
    const glm::quat rotation = pivot->localRotation();
    // The start point moves instead of a finger, and the difference serves as the drag: with
    // rotation.x above 0 and e at 6, the start shifts by -6 and finger.x becomes 6.
    p.touchStartPoz.x += rotation.x > 0.0f ? -e : e;
    p.touchStartPoz.y += rotation.y > 0.0f ? -e : e;
    auto& input = engine::Engine::Current().input();
    // At least 1, because both sizes are divisors below.
    const float width = static_cast<float>(std::max(1, input.screenWidth()));
    const float height = static_cast<float>(std::max(1, input.screenHeight()));
    float sway = 0.0f;
    // The sway begins at half the scope time and grows as it runs out: 2 s left of 10 gives (0.5 -
    // 0.2) * 50 = 15.
    if (p.remainZoomTime < p.zoomTime * 0.5f) sway = (0.5f - p.remainZoomTime / p.zoomTime) * 50.0f;
    const glm::vec2 finger = before - p.touchStartPoz;
    p.Rotation(dt * (finger.x * (sway + p.controlPower) / width * 0.5f) * f,
               dt * (finger.y * (sway + p.controlPower) / height * 0.5f) * f);
}

// Ends the drag whether or not a shot is possible. Only a ready rifle fires; otherwise it goes
// back to its waiting position.
void ComputerRival::Release(PlayerManager& p) {
    p.isAIFire = false;
    p.ResetGunGuntrollerPosition();
    p.PutCartridgeAtRest();
    SoundManager::Instance()->StopSFX("bowropeidle");
    if (p.playerState == PlayerActionState::FireReady) {
        SetActive(m_.exitButton.get(), false);
        p.ForceShoot(p.shootLastHitRotation, p.aiTargetPosition);
        p.aiTargetPosition = glm::vec3(0.0f);
        // Must be read before SetIdlePose turns the pivot away. ForceShoot above was given the
        // value held before this one.
        p.shootLastHitRotation = ShootingRules::PositiveEuler(p.node()->eulerAngles());
        p.isAIEquipGun = false;
        p.aiTargetNo = 0;
        SetIdlePose(p);
        p.aiMoveSpeed = 0.0f;
        p.aiMoveDelaySpeed = 0.0f;
    } else {
        p.ResetGunGuntrollerPosition();
        p.SetWaitPosition();
        // No exit while the computer plays: leaving is a forfeit the player asks for on the own turn.
        SetActive(m_.exitButton.get(), false);
    }
    p.isMovePlayer = false;
    p.isContiShoot = false;
    p.isTouchDragStart = false;
    // Back to the zero that Hand takes as no drag, so its next call opens a new one.
    p.touchStartPoz = glm::vec2(0.0f);
}

void ComputerRival::OnRivalScored(int addScore) {
    // Half of its scoring shots the computer reacts to, as a person with a chat button would.
    if (engine::Random::Range(0, 2) == 0) m_.StartRoutine(m_.SetAIEmotion(addScore));
}

// The handlers are in place for exactly as long as this object lives; the destructor takes them
// out again.
RoomRival::RoomRival(InGameManager& match) : m_(&match), network_(NetworkManager::Instance()) {
    Install();
}

RoomRival::~RoomRival() {
    Uninstall();
}

namespace {

glm::vec3 ToVec(const net::Vector3f& v) {
    return {v.x, v.y, v.z};
}

// Wind and aim angles go out through this rounding. SendShot does not use it and passes on the
// vectors as the caller filled them in.
net::Vector3f ToWire(const glm::vec3& v) {
    return {net::RoundToWire(v.x), net::RoundToWire(v.y), net::RoundToWire(v.z)};
}

}  // namespace

void RoomRival::Install() {
    NetworkManager* network = network_.get();
    if (network == nullptr) return;
    // The handlers hold a copy of this handle and not this, so none of them points into the
    // RoomRival.
    engine::Ref<InGameManager> match = m_;
    // Each handler finds the match again: a message may come after the map has gone.
    auto rules = [match]() -> TurnBasedRules* { return match ? match->turnRules() : nullptr; };
    using net::PacketHeader;
    // std::get throws when the packet holds another type, so each header must be paired with its
    // own packet struct.
    network->SetEventRecvFunction(PacketHeader::StartWait, [rules](const net::Packet& p) {
        if (TurnBasedRules* r = rules()) r->OnRecvStartWait(ToVec(std::get<net::Packet_StartWait>(p).wind));
    });
    network->SetEventRecvFunction(PacketHeader::EquipWeapon, [rules](const net::Packet&) {
        if (TurnBasedRules* r = rules()) r->OnRecvEquipWeapon();
    });
    network->SetEventRecvFunction(PacketHeader::EquipWeaponCancel, [rules](const net::Packet&) {
        if (TurnBasedRules* r = rules()) r->OnRecvEquipWeaponCancel();
    });
    network->SetEventRecvFunction(PacketHeader::MoveAim, [rules](const net::Packet& p) {
        if (TurnBasedRules* r = rules()) r->OnRecvMoveAim(ToVec(std::get<net::Packet_MoveAim>(p).rot));
    });
    network->SetEventRecvFunction(PacketHeader::ShootBullet, [rules](const net::Packet& p) {
        if (TurnBasedRules* r = rules()) r->OnRecvShootBullet(std::get<net::Packet_ShootBullet>(p));
    });
    network->SetEventRecvFunction(PacketHeader::ChangeWeapon, [rules](const net::Packet& p) {
        if (TurnBasedRules* r = rules()) r->OnRecvChangeWeapon(std::get<net::Packet_ChangeWeapon>(p));
    });
    network->SetEventRecvFunction(PacketHeader::EmoticonChat, [rules](const net::Packet& p) {
        if (TurnBasedRules* r = rules())
            r->OnRecvEmoticonChat(std::get<net::Packet_EmoticonChat>(p).emoticonIndex);
    });
    network->SetEventRecvFunction(PacketHeader::TurnTimeOut, [rules](const net::Packet&) {
        if (TurnBasedRules* r = rules()) r->OnTurnTimeOut();
    });
    network->_OnDisconnectedRival = [rules] {
        if (TurnBasedRules* r = rules()) r->OnDisconnectedRival();
    };
    network->_OnDisconnected = [rules] {
        if (TurnBasedRules* r = rules()) r->OnDisconnected();
    };
}

void RoomRival::Uninstall() {
    NetworkManager* network = network_.get();
    if (network == nullptr) return;
    using net::PacketHeader;
    // These must be the same headers that Install sets; one added there and not here would keep
    // its handler after the rival is gone. Packets get an empty handler, while the two disconnect
    // callbacks become null.
    for (PacketHeader header :
         {PacketHeader::StartWait, PacketHeader::EquipWeapon, PacketHeader::EquipWeaponCancel,
          PacketHeader::MoveAim, PacketHeader::ShootBullet, PacketHeader::ChangeWeapon,
          PacketHeader::EmoticonChat, PacketHeader::TurnTimeOut})
        network->SetEventRecvFunction(header, [](const net::Packet&) {});
    network->_OnDisconnectedRival = nullptr;
    network->_OnDisconnected = nullptr;
}

// Like the other Send methods, does nothing when the network manager is gone. An emoticon carries
// no turn number.
void RoomRival::SendEmoticon(int emoticonIndex) {
    if (NetworkManager* network = network_.get())
        network->SendPacket(net::Packet_EmoticonChat{emoticonIndex});
}

// The turn number is read from the network manager at the moment of sending, here and in the
// packets below that carry one.
void RoomRival::SendTurnTimeOut() {
    if (NetworkManager* network = network_.get())
        network->SendPacket(net::Packet_TurnTimeOut{network->turn()});
}

void RoomRival::SendStartWait(const glm::vec3& wind) {
    if (NetworkManager* network = network_.get())
        network->SendPacket(net::Packet_StartWait{network->turn(), ToWire(wind)});
}

void RoomRival::SendEquipWeapon() {
    if (NetworkManager* network = network_.get())
        network->SendPacket(net::Packet_EquipWeapon{network->turn()});
}

void RoomRival::SendEquipWeaponCancel() {
    if (NetworkManager* network = network_.get())
        network->SendPacket(net::Packet_EquipWeaponCancel{network->turn()});
}

void RoomRival::SendMoveAim(const glm::vec3& euler) {
    // Goes through the manager's own SendMoveAim instead of SendPacket, and no turn is given here.
    if (NetworkManager* network = network_.get()) network->SendMoveAim(ToWire(euler));
}

void RoomRival::SendChangeWeapon() {
    NetworkManager* network = network_.get();
    const UserInfo* user = Common::mainUserInfo.get();
    // The packet is made of the local player's equipment indices, so without a user there is
    // nothing to send.
    if (network == nullptr || user == nullptr) return;
    network->SendPacket(net::Packet_ChangeWeapon{network->turn(), user->currentRiffleIndex,
                                                 user->currentBulletIndex, user->currentArmIndex});
}

void RoomRival::SendShot(const net::Packet_ShootBullet& shot) {
    if (NetworkManager* network = network_.get()) {
        // Works on a copy because the caller's shot is const. Its turn is overwritten, so whatever
        // the caller put there is not sent.
        net::Packet_ShootBullet sent = shot;
        sent.turn = network->turn();
        network->SendPacket(sent);
    }
}

}  // namespace rr
