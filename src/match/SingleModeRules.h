#pragma once
#include "match/MatchModeRules.h"

namespace rr {

// A stage, a time race or the mini game: one shooter, shots until the stage controller ends the attempt.
class SingleModeRules : public MatchModeRules {
  public:
    explicit SingleModeRules(InGameManager& match) : m_(match) {}

    bool SetUpShooters() override;
    bool InitializeTopInfo(const StageData* data, UserInfo* user) override;
    engine::Routine StartState() override;
    engine::Routine RunState(InGameFlowState state) override;
    void AfterArrival() override;
    void AddScore(int addScore) override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause() override;
    bool BackKeyAsksToExit() const override { return true; }

  private:
    InGameManager& m_;
};

}  // namespace rr
