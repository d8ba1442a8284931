#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Label;
}

namespace rr {

// Top display of the time race (best and current score) and of the mini game (score and bullets left).
class SingleModeTopInfoContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<SingleModeTopInfoContainer>& t);

    engine::Ref<ui::Label> bestScoreLabel;
    engine::Ref<ui::Label> nowScoreLabel;
    engine::Ref<ui::Label> miniGameMowScoreLabel;
    engine::Ref<ui::Label> remainBulletLabel;
    engine::Ref<engine::Node> singleMode;
    engine::Ref<engine::Node> miniGame;

    void Initialize(int bestScore);
    void InitializeMini(int remainBulletCount);
    // The new total of the run.
    void AddScore(int score);

  private:
    // The score label of the layout shown.
    ui::Label* ActiveScoreLabel() const;
};

}  // namespace rr
