#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "core/Enums.h"
#include "engine/Handle.h"
#include "net/MatchPackets.h"

namespace rr {

class InGameManager;
class NetworkManager;
class PlayerManager;

// The other side of a duel, as the turn-based rules see it: the computer on this device, a second player on
// this device, or a person in a room. The rules run the turns; the rival says who plays the other
// shooter and carries what has to reach the other side.
class DuelRival {
  public:
    virtual ~DuelRival() = default;

    // The rival for the mode and the session (the computer when it was started), or null when there is none.
    static std::unique_ptr<DuelRival> For(GamePlayMode mode, InGameManager& match);

    // The computer plays the rival's shooter through MultiAIManager.
    virtual bool IsComputer() const = 0;
    // Two people on one device: both shooters take this device's touches, there is no turn timer, no money.
    virtual bool SharesDevice() const = 0;
    // A person on another device: the rival's shooter is moved by its messages, and each side starts only
    // its own turns.
    virtual bool InRoom() const { return false; }
    // One frame of the rival shooter's turn when this device does not take its input.
    virtual void DriveRivalShooter(PlayerManager& shooter) = 0;
    // The rival's shot arrived with these points.
    virtual void OnRivalScored(int addScore) = 0;
    // This device's player showed an emoticon.
    virtual void SendEmoticon(int /*emoticonIndex*/) {}
    // This device's turn ran out.
    virtual void SendTurnTimeOut() {}
};

// A person in a room: the rival's shooter follows the messages of the rival's game, and this device's turns
// are told to it. The handlers it installs forward to the match's turn-based rules; they are taken down
// with it.
class RoomRival : public DuelRival {
  public:
    explicit RoomRival(InGameManager& match);
    ~RoomRival() override;
    RoomRival(const RoomRival&) = delete;
    RoomRival& operator=(const RoomRival&) = delete;

    bool IsComputer() const override { return false; }
    bool SharesDevice() const override { return false; }
    bool InRoom() const override { return true; }
    void DriveRivalShooter(PlayerManager&) override {}
    void OnRivalScored(int) override {}
    void SendEmoticon(int emoticonIndex) override;
    void SendTurnTimeOut() override;

    void SendStartWait(const glm::vec3& wind);
    void SendEquipWeapon();
    void SendEquipWeaponCancel();
    void SendMoveAim(const glm::vec3& euler);
    void SendChangeWeapon();
    void SendShot(const net::Packet_ShootBullet& shot);

  private:
    void Install();
    void Uninstall();

    engine::Ref<InGameManager> m_;
    // Held, not looked up: at the engine's end the manager may be gone first and must not be made again.
    engine::Ref<NetworkManager> network_;
};

// A second player on this device: nothing to drive, nothing to send.
class SameDeviceRival : public DuelRival {
  public:
    bool IsComputer() const override { return false; }
    bool SharesDevice() const override { return true; }
    void DriveRivalShooter(PlayerManager&) override {}
    void OnRivalScored(int) override {}
};

// The computer: it raises the rival's rifle, aims at the zone MultiAIManager chose and fires a replayed shot
// at the landing point, through the shooter's own operations; it answers its own good shots with emoticons.
class ComputerRival : public DuelRival {
  public:
    explicit ComputerRival(InGameManager& match) : m_(match) {}

    bool IsComputer() const override { return true; }
    bool SharesDevice() const override { return false; }
    void DriveRivalShooter(PlayerManager& shooter) override;
    void OnRivalScored(int addScore) override;

    // The idle pose of the computer's aim between shots: up 3 degrees, 2 degrees to one side.
    static void SetIdlePose(PlayerManager& shooter);

  private:
    void Hand(PlayerManager& shooter);
    void AimAtZone(PlayerManager& shooter, float dt);
    void Release(PlayerManager& shooter);

    InGameManager& m_;
};

}  // namespace rr
