#pragma once
#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Label;
class ProgressBar;
}  // namespace rr::ui

namespace rr {

// The stage's score bar: the score against the three-star mark, with a star lit at each medal threshold.
class ScoreGageContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ScoreGageContainer>& t);

    int oneStarScore = 0;
    int twoStarScore = 0;
    int threeStarScore = 0;
    int currentSocre = 0;
    StarStepType starStep = StarStepType::Zero;
    engine::Ref<ui::Label> scoreLabel;
    engine::Ref<engine::Node> oneStar;
    engine::Ref<engine::Node> twoStar;
    engine::Ref<engine::Node> threeStar;
    engine::Ref<ui::ProgressBar> scoreProgress;

    // Takes the thresholds of the stage being played and empties the bar.
    void Initialize();
    // Adds points; every threshold passed lights its star (one big hit may light several).
    void AddScore(int addScore);

  private:
    void RefreshLabel();
    float BarWidth() const;
};

}  // namespace rr
