#pragma once
#include <memory>

#include "engine/Routine.h"

namespace rr {

class InGameManager;
struct StageData;

// Leaving and replaying: the exit dialog and its pause, the back key, the interstitial before a departure,
// loading the lobby or the next map, restarting the stage and going on to the next one.
class MatchExits {
  public:
    explicit MatchExits(InGameManager& match) : m_(match) {}

    bool InterstitialCountReached() const;
    void OnExitButton();
    void OnExitButtonCancel();
    void OnMoveLobby();
    void GoMoveLobby();
    void OnRestart();
    void Restart();
    void OnNextStage();
    void NextStage();
    void HandleBackKey();

    bool exitPaused_ = false;
    bool controlBeforeExitPause_ = false;
    bool leavingForScene_ = false;

  private:
    void SilenceAudioListener();
    void RestoreAudioListener();
    void ShowInterstitialThen(void (MatchExits::*then)());
    void PauseForExitDialog();
    engine::Routine LeaveThroughInterstitial();
    engine::Routine LoadLobby();
    engine::Routine LoadNextMap(std::shared_ptr<const StageData> next);

    InGameManager& m_;
};

}  // namespace rr
