#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Label;
}

namespace rr {

class ScoreGageContainer;

// Top display of a numbered stage: the mission, the bullets left and the score bar.
class StageInfoTopInfoContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<StageInfoTopInfoContainer>& t);

    engine::Ref<ui::Label> missionLabel;
    engine::Ref<ui::Label> remainBulletLabel;
    engine::Ref<ScoreGageContainer> scoreGageContainer;

    void Initialize(const std::string& mission, int remainBulletCount);
    // The increment of this shot (the bar keeps the total).
    void AddScore(int addScore);
};

}  // namespace rr
