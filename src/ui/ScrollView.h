#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/TypeRegistry.h"
#include "ui/NamedEnum.h"

namespace rr::ui {

enum class ScrollMovement { Horizontal, Vertical, Both };

// A window of `viewSize` UI units centred on its node onto content larger than it: the node's children,
// whose widgets make up the content's bounds. Scrolling shifts the children by the content offset. The drag
// amount runs 0..1 on each axis: 0 puts the content's left (top) edge on the view's left (top) edge, 1 its
// right (bottom) edge on the view's right (bottom) edge. A touch dragged across the view scrolls it.
class ScrollView : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ScrollView>& t);

    ScrollMovement movement = ScrollMovement::Vertical;
    glm::vec2 viewSize{720.0f, 1280.0f};
    // Distance in UI units a touch must move before it becomes a drag rather than a press.
    float dragThreshold = 10.0f;

    // Back to the start: drag amount (0, 0).
    void ResetPosition();
    void SetDragAmount(float x, float y);
    glm::vec2 DragAmount() const;
    glm::vec2 contentOffset() const { return contentOffset_; }
    void SetContentOffset(glm::vec2 offset);
    // Moves the content by a drag in UI units along the allowed axes, kept within the content's range.
    void Drag(glm::vec2 delta);

    // The visible window in the node's space.
    engine::Rect ViewRect() const;
    // The content's widgets as they stand now, in the node's space (empty rect without content).
    engine::Rect ContentBounds() const;

  private:
    // Offsets that put the content at drag amount 0 and 1 on each axis.
    void OffsetRange(glm::vec2& atStart, glm::vec2& atEnd) const;
    glm::vec2 contentOffset_{0.0f};
};

// The part of its root a node's widgets may show in: the windows of every scroll view above it (not its
// own), intersected, in the root's UI units. False when no scroll view holds it; an empty rect when the
// windows do not overlap. Content scrolled out of the window is neither drawn nor touched.
bool ClipRectOf(const engine::Node& node, engine::Rect& clip);

// The overlap of two rectangles (width and height 0 when they do not meet).
engine::Rect IntersectRects(const engine::Rect& a, const engine::Rect& b);

}  // namespace rr::ui

RR_UI_ENUM_NAMES(rr::ui::ScrollMovement, {"Horizontal", rr::ui::ScrollMovement::Horizontal},
                 {"Vertical", rr::ui::ScrollMovement::Vertical}, {"Both", rr::ui::ScrollMovement::Both})
