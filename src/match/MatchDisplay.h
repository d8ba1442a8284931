#pragma once
#include <string>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace rr::ui {
class Label;
}

namespace rr {

class InGameManager;

// What the match shows every frame and on cue: screen fit, the scope gauge and its warning frame, the stage
// clock, bullet and combo counters, notices, tutorial hints and the looping cues that go with them.
class MatchDisplay {
  public:
    explicit MatchDisplay(InGameManager& match) : m_(match) {}

    void ApplyScreenFit(float width, float height);
    void RelayScreenWhenResized();
    void HideMatchUi();
    void ColorDistanceSigns();
    // The bullets left, on the top display and the magazine panel alike.
    void ShowRemainBullets(int count);
    void KeepOneTutorialHint();
    void UpdateZoomGauge();
    void UpdateStageTime();
    void SetHeartHeatSound(bool on);
    void SetTimeTickSound(bool on);
    void RefreshBulletRemainCount();
    void RefrashComboCount(int comboCount, bool isReset);
    void DisComboCount();
    void CheckWeaponRepairAlert();
    void ShowNotice(ui::Label* label, const std::string& text);
    void RelayLeftButtons();

    bool zoomGaugeBlinking_ = false;

  private:
    engine::Routine NoticeRoutine(engine::Ref<ui::Label> label);

    InGameManager& m_;
    // The clock's text is formatted again only when its value changes (a bullet stage's clock stands still).
    float shownRemainTime_ = -1.0f;
    std::string shownRemainText_;
};

}  // namespace rr
