#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "match/MatchModeRules.h"
#include "net/MatchPackets.h"

namespace rr {

class BattleInfo;
class DuelRival;
class PlayerManager;
class RoomRival;

// The two-player modes: two shooters taking turns on one range, each at a board of their own. A set is two
// shots each; the sets won decide the match, and a shoot-off by distance to the head zone breaks a tie. The
// other side is a DuelRival: the computer, a second player on this device, or a person in a room, whose game
// decides its own shots and announces its own turns.
class TurnBasedRules : public MatchModeRules {
  public:
    explicit TurnBasedRules(InGameManager& match);
    ~TurnBasedRules() override;

    bool SetUpShooters() override;
    bool InitializeTopInfo(const StageData* data, UserInfo* user) override;
    engine::Routine StartState() override;
    engine::Routine RunState(InGameFlowState state) override;
    void AfterArrival() override;
    void AddScore(int addScore) override;
    void Update() override;
    void LateUpdate() override {}
    void OnApplicationPause() override;
    bool BackKeyAsksToExit() const override;
    void OnLeaveMatch() override;
    bool IsShootOff() const override;
    void AfterScored(int addScore) override;
    void AfterSettled(int addScore, BulletController* flight) override;
    std::optional<SettledShot> TakeRivalShot() override;
    void OnBulletFlying() override;

    // A person in a room plays the other side.
    bool InRoom() const;
    RoomRival* roomRival() const;
    // What the rival's game told this one.
    void OnRecvStartWait(const glm::vec3& wind);
    void OnRecvEquipWeapon();
    void OnRecvEquipWeaponCancel();
    void OnRecvMoveAim(const glm::vec3& euler);
    void OnRecvShootBullet(const net::Packet_ShootBullet& shot);
    void OnRecvChangeWeapon(const net::Packet_ChangeWeapon& change);
    void OnRecvEmoticonChat(int emoticonIndex);
    void OnTurnTimeOut();
    // The rival left, went missing, or stayed silent past the watchdog: this side wins, once nothing the
    // rival already sent is still being played out.
    void OnDisconnectedRival();
    // This side lost the room (the server went away): the match ends here with nothing paid.
    void OnDisconnected();
    bool connectionLost() const { return connectionLost_; }
    bool rivalGone() const { return rivalGone_; }

    // The shooter whose turn it is, or null.
    PlayerManager* ShooterOfTurn() const;
    DuelRival* rival() const { return rival_.get(); }
    // The turn clock of this device's player ran out.
    void OnMultiTurnTimeOut();
    // The result is decided: enters Network_End once, however many decisions arrive.
    void EnterNetworkEnd();
    // The shooter in the target guard of the offline battle: the shooter's board moves, the other stands.
    void OfflineBattleStopMoveTarget();
    // The gold paid to the winner of this match (0 until it is paid, and for a loss).
    int prizePaid() const { return prizePaid_; }
    bool stakeTaken() const { return stakeTaken_; }

  private:
    engine::Routine NetworkWait();
    // True when the set decided the match.
    engine::Routine SetEnd(bool& decided);
    engine::Routine TurnTimeOut();
    engine::Routine NetworkEnd();
    void TakeStake();
    void Settle();
    void ShowGuards(bool myTurn);
    void ShowTurnBanner(BattleInfo& battle);
    // Both guns back in their waiting pose and loaded with their owners' bullets.
    void RearmShooters();
    // The shot number turn messages carry: two per exchange.
    int TurnNumber() const;
    // Nothing of the rival's is in flight or being counted, so its departure cannot race a decision.
    bool CanForfeitRival() const;
    void ForfeitRival();
    // Where a rival's shot lands on this device's range, from the point on its struck board.
    glm::vec3 ReplayPoint(const net::Packet_ShootBullet& shot) const;

    InGameManager& m_;
    std::unique_ptr<DuelRival> rival_;
    bool stakeTaken_ = false;
    bool endEntered_ = false;
    bool settled_ = false;
    int prizePaid_ = 0;
    // Room play: the first turn has been started; the rival has gone; this side lost the room; a rival shot
    // received and not yet counted; an arrival not yet passed on; the turn start (set end, shoot-off check,
    // banner) running.
    bool firstTurnStarted_ = false;
    bool rivalGone_ = false;
    bool connectionLost_ = false;
    std::optional<net::Packet_ShootBullet> rivalShot_;
    bool rivalShotPending_ = false;
    bool arrivalPending_ = false;
    bool networkWaitRunning_ = false;
};

}  // namespace rr
