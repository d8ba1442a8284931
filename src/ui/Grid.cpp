/*
 * Gives each counted child a cell position computed from its index. Cells lists the children that
 * count, Reposition places them and remembers the list, and Update compares a fresh list with it,
 * so a changed order of children also lays out again. Changed cell sizes or a changed pivot are
 * not noticed; they need `repositionNow` or a call to Reposition.
 */
#include "ui/Grid.h"

#include <algorithm>
#include <vector>

#include "engine/Node.h"

namespace rr::ui {

void Grid::Reflect(engine::TypeBuilder<Grid>& t) {
    t.Field("arrangement", &Grid::arrangement)
        .Field("cellWidth", &Grid::cellWidth)
        .Field("cellHeight", &Grid::cellHeight)
        .Field("maxPerLine", &Grid::maxPerLine)
        .Field("hideInactive", &Grid::hideInactive)
        .Field("pivot", &Grid::pivot)
        .Field("repositionNow", &Grid::repositionNow);
    t.Call("Reposition", &Grid::Reposition);
}

void Grid::Update() {
    if (repositionNow || Cells() != laidOut_) Reposition();
}

std::vector<engine::Node*> Grid::Cells() const {
    std::vector<engine::Node*> cells;
    for (const auto& child : node()->children()) {
        if (child->destroying()) continue;
        if (hideInactive && !child->activeSelf()) continue;
        cells.push_back(child.get());
    }
    return cells;
}

void Grid::Reposition() {
    repositionNow = false;
    laidOut_ = Cells();
    const std::vector<engine::Node*>& cells = laidOut_;
    if (cells.empty()) return;
    int count = static_cast<int>(cells.size());
    int perLine = maxPerLine > 0 ? maxPerLine : count;
    // Rounded up: 5 cells at 3 per line make 2 lines.
    int lines = (count + perLine - 1) / perLine;
    int along = std::min(count, perLine);
    bool horizontal = arrangement == GridArrangement::Horizontal;
    int columns = horizontal ? along : lines;
    int rows = horizontal ? lines : along;
    float maxX = static_cast<float>(columns - 1) * cellWidth;
    float maxY = static_cast<float>(rows - 1) * cellHeight;
    float shiftX = pivot.x * maxX;
    // With 3 columns, 2 rows, 200-unit cells and pivot (0.5,0.5), shiftX is 200 and shiftY is
    // -100, so the first cell sits at (-200,100).
    float shiftY = -maxY + pivot.y * maxY;
    for (int i = 0; i < count; ++i) {
        int column = horizontal ? i % perLine : i / perLine;
        int row = horizontal ? i / perLine : i % perLine;
        glm::vec3 position = cells[static_cast<std::size_t>(i)]->localPosition();
        position.x = static_cast<float>(column) * cellWidth - shiftX;
        position.y = -static_cast<float>(row) * cellHeight - shiftY;
        cells[static_cast<std::size_t>(i)]->SetLocalPosition(position);
    }
}

}  // namespace rr::ui
