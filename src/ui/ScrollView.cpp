/*
 * Scrolls by moving the direct children of the view's node and keeping their total shift in
 * contentOffset_. Dragging, resetting and setting a drag amount all measure the widgets below,
 * derive the offsets for both ends of the content and finish in SetContentOffset. The measured
 * bounds already include the current shift, so contentOffset_ has to agree with how far the
 * children were really moved. ClipRectOf looks from the content's side instead, climbing from a
 * node to gather the windows that limit it.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <vector>

#include "engine/Node.h"
#include "ui/UiRoot.h"
#include "ui/Widget.h"

namespace rr::ui {

void ScrollView::Reflect(engine::TypeBuilder<ScrollView>& t) {
    t.Field("movement", &ScrollView::movement)
        .Field("viewSize", &ScrollView::viewSize)
        .Field("dragThreshold", &ScrollView::dragThreshold);
    t.Call("ResetPosition", &ScrollView::ResetPosition);
}

engine::Rect ScrollView::ViewRect() const {
    return engine::Rect{-viewSize.x * 0.5f, -viewSize.y * 0.5f, viewSize.x, viewSize.y};
}

namespace {

// Widgets of the content that are switched on below the view, whether or not the view itself is active yet:
// a list filled while its tab is being opened is measured as it will be shown.
void CollectContent(const engine::Node& node, std::vector<const Widget*>& out) {
    for (const auto& child : node.children()) {
        // Skipping a child skips its whole subtree, since the recursion below is not reached
        // either.
        if (!child->activeSelf() || child->destroying()) continue;
        for (const Widget* widget : child->GetComponents<Widget>())
            out.push_back(widget);
        CollectContent(*child, out);
    }
}

}  // namespace

engine::Rect ScrollView::ContentBounds() const {
    // An inside-out box, so the first corner measured replaces both limits.
    glm::vec2 lo(1e30f), hi(-1e30f);
    bool any = false;
    std::vector<const Widget*> widgets;
    CollectContent(*node(), widgets);
    for (const Widget* widget : widgets) {
        engine::Rect local = widget->LocalRect();
        for (int corner = 0; corner < 4; ++corner) {
            glm::vec3 p(local.x + ((corner & 1) != 0 ? local.width : 0.0f),
                        local.y + ((corner & 2) != 0 ? local.height : 0.0f), 0.0f);
            // Rotation can make any of the corners the outermost one, so all four go through the
            // transforms.
            glm::vec3 r = node()->InverseTransformPoint(widget->node()->TransformPoint(p));
            lo = glm::min(lo, glm::vec2(r));
            hi = glm::max(hi, glm::vec2(r));
            any = true;
        }
    }
    if (!any) return engine::Rect{};
    return engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void ScrollView::OffsetRange(glm::vec2& atStart, glm::vec2& atEnd) const {
    engine::Rect bounds = ContentBounds();
    // Nothing to show: nothing to move.
    if (bounds.width <= 0.0f && bounds.height <= 0.0f) {
        // Both ends become the current offset, so dragging or setting an amount leaves the content
        // where it is.
        atStart = atEnd = contentOffset_;
        return;
    }
    // Where the content would be without any offset.
    bounds.x -= contentOffset_.x;
    bounds.y -= contentOffset_.y;
    engine::Rect view = ViewRect();
    // With a view spanning -50..50 and unshifted content spanning -50..250, atStart.x is 0 and
    // atEnd.x is 50 - 250 = -200: the content moves left to show its right edge.
    atStart.x = view.x - bounds.x;
    atEnd.x = (view.x + view.width) - (bounds.x + bounds.width);
    // Y points up and the start is the top, so the signs turn round: content from -250 to 50 in
    // the same view gives 0 at the start and 200 at the end.
    atStart.y = (view.y + view.height) - (bounds.y + bounds.height);
    atEnd.y = view.y - bounds.y;
    // Content that fits the view has nowhere to go.
    if (bounds.width <= view.width) atEnd.x = atStart.x;
    if (bounds.height <= view.height) atEnd.y = atStart.y;
    // A locked axis gets a range of one point at its present offset, so SetDragAmount cannot move
    // it and DragAmount reports 0 for it.
    if (movement == ScrollMovement::Vertical) atStart.x = atEnd.x = contentOffset_.x;
    if (movement == ScrollMovement::Horizontal) atStart.y = atEnd.y = contentOffset_.y;
}

void ScrollView::SetContentOffset(glm::vec2 offset) {
    glm::vec2 delta = offset - contentOffset_;
    // Stored as given, without limits; Drag and SetDragAmount do the limiting beforehand. The
    // children move by the difference, which preserves their positions relative to each other.
    contentOffset_ = offset;
    if (delta == glm::vec2(0.0f)) return;
    for (const auto& child : node()->children()) {
        child->SetLocalPosition(child->localPosition() + glm::vec3(delta, 0.0f));
    }
}

void ScrollView::ResetPosition() {
    SetDragAmount(0.0f, 0.0f);
}

void ScrollView::SetDragAmount(float x, float y) {
    glm::vec2 atStart, atEnd;
    OffsetRange(atStart, atEnd);
    glm::vec2 amount(std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f));
    SetContentOffset(atStart + (atEnd - atStart) * amount);
}

glm::vec2 ScrollView::DragAmount() const {
    glm::vec2 atStart, atEnd;
    OffsetRange(atStart, atEnd);
    glm::vec2 amount(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        float span = atEnd[axis] - atStart[axis];
        // Without a span there is nothing to divide by, and the amount stays 0.
        if (span != 0.0f)
            amount[axis] = std::clamp((contentOffset_[axis] - atStart[axis]) / span, 0.0f, 1.0f);
    }
    return amount;
}

void ScrollView::Drag(glm::vec2 delta) {
    if (movement == ScrollMovement::Horizontal) delta.y = 0.0f;
    if (movement == ScrollMovement::Vertical) delta.x = 0.0f;
    glm::vec2 atStart, atEnd;
    OffsetRange(atStart, atEnd);
    glm::vec2 target = contentOffset_ + delta;
    for (int axis = 0; axis < 2; ++axis) {
        // For content larger than the view the end offset is the lower one on x but the higher one
        // on y, and std::clamp needs its limits in order.
        float lo = std::min(atStart[axis], atEnd[axis]);
        float hi = std::max(atStart[axis], atEnd[axis]);
        target[axis] = std::clamp(target[axis], lo, hi);
    }
    SetContentOffset(target);
}

engine::Rect IntersectRects(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Spans 0..10 and 20..30 give x0 = 20 and x1 = 10; the negative width becomes 0.
    return engine::Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// On false, clip is left unwritten, so callers must test the result before reading it.
bool ClipRectOf(const engine::Node& node, engine::Rect& clip) {
    const UiRoot* root = UiRoot::Of(&node);
    if (root == nullptr) return false;
    bool clipped = false;
    for (const engine::Node* above = node.parent(); above != nullptr; above = above->parent()) {
        const ScrollView* view = above->GetComponent<ScrollView>();
        if (view == nullptr || !view->enabled()) continue;
        const engine::Rect local = view->ViewRect();
        const glm::vec3 lo = root->ToRootSpace(*above, glm::vec3(local.x, local.y, 0.0f));
        const glm::vec3 hi =
            root->ToRootSpace(*above, glm::vec3(local.x + local.width, local.y + local.height, 0.0f));
        // A negative scale can swap the two corners, hence the min and abs.
        const engine::Rect window{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x),
                                  std::abs(hi.y - lo.y)};
        // The first window is taken whole because clip holds nothing of ours yet; later ones can
        // only narrow it.
        clip = clipped ? IntersectRects(clip, window) : window;
        clipped = true;
        if (above == root->node()) break;
    }
    return clipped;
}

}  // namespace rr::ui
