#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Grid;
class Label;
class ScrollView;
}  // namespace rr::ui

namespace rr {

struct SingleModeData;

// The time-race tab: the mini game and one button per time race, and the total of the best scores.
class LobbyTimeRaceViewContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<LobbyTimeRaceViewContainer>& t);

    engine::Ref<engine::Node> loadingTopPanel;
    engine::Ref<ui::ScrollView> singleModeScollView;
    engine::Ref<ui::Grid> singleModeGrid;
    engine::Ref<ui::Label> totalBestScoreLabel;

    // Named callbacks of the buttons (the argument is the touched button's node).
    void OnEnterSingleMode(engine::Node* button);
    void OnEnterSingleMode(const std::shared_ptr<const SingleModeData>& data);
    void OnStartMiniGame();

    // Builds the list when the tab is first shown in a visit; fades in.
    void OnEnable() override;
    void BuildList();
    bool isBuilt() const { return built_; }

  private:
    bool built_ = false;
};

}  // namespace rr
