#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/TypeRegistry.h"
#include "ui/NamedEnum.h"

namespace rr::ui {

// Which way a grid fills a line before starting the next.
enum class GridArrangement { Horizontal, Vertical };

// Lays its children out in cells: left to right and top to bottom (Horizontal), or top to bottom and then
// left to right (Vertical), `maxPerLine` cells a line (0: one line). It lays out when enabled and again
// whenever a child is shown, hidden, added or removed, so a row of buttons never sits stacked on one spot.
// The pivot places the block of cells around the grid's node: (0,1) puts the first cell on it, (0.5,0.5)
// centres the block.
class Grid : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<Grid>& t);

    GridArrangement arrangement = GridArrangement::Horizontal;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    int maxPerLine = 0;
    bool hideInactive = true;  // inactive children take no cell
    glm::vec2 pivot{0.0f, 1.0f};
    // Set to lay out on the next frame (content that adds many children at once).
    bool repositionNow = false;

    void Reposition();
    void OnEnable() override { Reposition(); }
    void Update() override;

  private:
    // The children that took cells at the last layout, to see when that changes.
    std::vector<engine::Node*> laidOut_;
    std::vector<engine::Node*> Cells() const;
};

}  // namespace rr::ui

RR_UI_ENUM_NAMES(rr::ui::GridArrangement, {"Horizontal", rr::ui::GridArrangement::Horizontal},
                 {"Vertical", rr::ui::GridArrangement::Vertical})
