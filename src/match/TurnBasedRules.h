#pragma once
#include "match/MatchModeRules.h"

namespace rr {

// The two-player modes: two shooters taking turns on one range.
class TurnBasedRules : public MatchModeRules {
  public:
    explicit TurnBasedRules(InGameManager& match) : m_(match) {}

    bool SetUpShooters() override;
    bool InitializeTopInfo(const StageData* data, UserInfo* user) override;
    engine::Routine StartState() override;
    engine::Routine RunState(InGameFlowState state) override;
    void AfterArrival() override {}
    void AddScore(int) override {}
    void Update() override {}
    void LateUpdate() override {}
    // The two-player modes handle a pause through their room.
    void OnApplicationPause() override {}
    bool BackKeyAsksToExit() const override;

  private:
    InGameManager& m_;
};

}  // namespace rr
