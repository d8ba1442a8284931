#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class ScrollView;
}

namespace rr {

struct StageData;
class StagePointContainer;

// The stage tab: every numbered stage as a point on a horizontally scrolling map, one background page per
// map of 20 stages, and the stage information popup whose start button enters the stage.
class LobbyStageViewContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<LobbyStageViewContainer>& t);

    static constexpr int kStagesPerPage = 20;
    static constexpr float kPageWidth = 720.0f;

    bool isInitContainer = false;
    std::vector<engine::Ref<StagePointContainer>> stagePoints;  // by stage index
    std::vector<engine::Ref<engine::Node>> backgrounds;         // pages in build order
    engine::Ref<engine::Node> stageInfoPopup;
    std::shared_ptr<const StageData> selectedStageData;
    // The map's scroll view: the pages are its children.
    engine::Ref<ui::ScrollView> stageScrollView;

    // Builds the map on the first call, refreshes it on later ones, and scrolls to the current page.
    void ResetViewContainer();
    // A stage point's button: the point's name is the stage index.
    void OnSelectedStage(engine::Node* point);
    void OnStartStage();
    void OnCloseStagePopup();
    // Shows only the pages near the scroll position.
    void CheckOnOffStageBG();
    bool StagePopupShown() const;

    void OnEnable() override;
    void Update() override;

    // Where the i-th stage (from 0) stands on its page: a serpentine over 4 columns and 5 rows.
    static glm::vec2 PointPosition(int i);
    // The connector from the i-th point to the next: its offset from point i, its turn and its width.
    struct Connector {
        glm::vec2 offset{0.0f};
        float rotation = 0.0f;
        float width = 150.0f;
    };
    static Connector ConnectorAfter(int i);
    // The page the map opens on for the player's frontier.
    static int PageFor(int currentStageIndex, int stageCount, int pageCount);
    // The horizontal scroll amount (0 … 1) that shows a page; 0 with a single page.
    static float ScrollAmountFor(int page, int pageCount);

  private:
    void Build();
    void ScrollToCurrentPage();
    float lastOffsetX_ = 1e30f;
};

}  // namespace rr
