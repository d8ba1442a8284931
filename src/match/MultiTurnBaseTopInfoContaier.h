#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Label;
class Sprite;
}  // namespace rr::ui

namespace rr {

class PlayerInfoContainer;

// Top display of the turn-based modes: both players' panels, the set number and the turn clock.
class MultiTurnBaseTopInfoContaier : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<MultiTurnBaseTopInfoContaier>& t);

    std::vector<engine::Ref<PlayerInfoContainer>> playerInfos;  // [0] this phone's player, [1] the rival
    engine::Ref<ui::Sprite> timmerSprite;
    engine::Ref<ui::Label> timmerLabel;
    engine::Ref<ui::Label> setLabel;
    engine::Ref<ui::Label> offlineBattleSetLabel;
    float currentTime = 0.0f;
    bool isStartTimmer = false;
    engine::Ref<engine::Node> eventListener;
    std::string eventListenerFunction;
    engine::Ref<engine::Node> timmer;
    engine::Ref<engine::Node> offLineBattleTimmer;

    void Initialize();
    void ResetScore(bool myPlayer, int addScore);
    void SetShootOffValue(bool myPlayer, float value);
    void ResetShootOfValue(bool myPlayer);
    void ResetTimmer(bool isMyPlayer);
    void StartTimmer() { isStartTimmer = true; }
    void PauseTimmer() { isStartTimmer = false; }

    // The turn clock runs in the physics step.
    void FixedUpdate() override;

    // The clock's whole seconds as the label shows them.
    static int TimerLabelValue(float secondsLeft);

  private:
    PlayerInfoContainer* Panel(bool myPlayer) const;
    void ShowTime();
};

}  // namespace rr
