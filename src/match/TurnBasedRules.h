#pragma once
#include <memory>

#include "match/MatchModeRules.h"

namespace rr {

class BattleInfo;
class DuelRival;
class PlayerManager;

// The two-player modes: two shooters taking turns on one range, each at a board of their own. A set is two
// shots each; the sets won decide the match, and a shoot-off by distance to the head zone breaks a tie. The
// other side is a DuelRival: the computer, or a second player on this device.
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
    void OnBulletFlying() override;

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

    InGameManager& m_;
    std::unique_ptr<DuelRival> rival_;
    bool stakeTaken_ = false;
    bool endEntered_ = false;
    bool settled_ = false;
    int prizePaid_ = 0;
};

}  // namespace rr
