#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Routine.h"

namespace rr {

class InGameManager;

// The end of a single-mode attempt: the clear, fail and time-race panels, rewards, medals and experience, the
// continue offer (dia or video), the clear panel's double-gold video and the new-item button.
class StageResults {
  public:
    explicit StageResults(InGameManager& match) : m_(match) {}

    void SubscribeRewardEvents();
    void UnsubscribeRewardEvents();
    int GetRewardGold(MedalType beforeMedal, MedalType nowMedal) const;
    void ShowStageResult();
    void OnStageContinueUseCash();
    void StageContinueUseCashStartSave();
    void StageContinueUseCashEndSave(std::string result);
    void OnStageContinueUseAD();
    void OnAdCancleCallback();
    void ContinueStage();
    void OnClickStageClearBonusCoinReward();
    void StartStageClearBonusCoinReward();
    void onReward();
    void onRewardClosed();
    void onRewardAdFailedToShow();
    void RewardAdsEndCloudSave(std::string result);
    void OnNewItemOpenButton();
    void OnUnLockNewItemMoveMenu();
    void OnCloseNewItemOpenButton();

    bool resultRunning_ = false;

  private:
    void ShowTimeRaceResult();
    void ShowExpBar(int level, int exp);
    engine::Routine StageClearResult();
    void ShowStageFailResult();
    engine::Routine ContinueAfterVideo();
    engine::Routine PayOutBonusCoin();
    void OpenBonusCoinDialog(const std::string& saveText);

    InGameManager& m_;
    std::vector<std::uint64_t> rewardTokens_;
};

}  // namespace rr
