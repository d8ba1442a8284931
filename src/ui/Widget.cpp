/*
 * Works out a widget's bounds, drawn colour and panel depth from its own fields and from the panel
 * and root found through its node. Nothing is cached, so changed fields or a new parent count from
 * the next call.
 */
#include "ui/Widget.h"

#include <algorithm>

#include "engine/Node.h"
#include "ui/Panel.h"
#include "ui/UiRoot.h"

namespace rr::ui {

void Widget::Reflect(engine::TypeBuilder<Widget>& t) {
    t.Field("width", &Widget::width)
        .Field("height", &Widget::height)
        .Field("pivot", &Widget::pivot)
        .Field("depth", &Widget::depth)
        .Field("color", &Widget::color);
}

glm::vec4 Widget::FinalColor() const {
    glm::vec4 result = color;
    if (const Panel* panel = Panel::Of(node())) result.a *= panel->FinalAlpha();
    return result;
}

int Widget::PanelDepth() const {
    const Panel* panel = Panel::Of(node());
    return panel != nullptr ? panel->depth : 0;
}

engine::Rect Widget::LocalRect() const {
    // With pivot 0.5 and width 100, x runs from -50 to 50.
    return engine::Rect{-pivot.x * width, -pivot.y * height, width, height};
}

engine::Rect Widget::RootRect() const {
    engine::Rect local = LocalRect();
    const UiRoot* root = UiRoot::Of(node());
    if (root == nullptr || node() == nullptr) return local;
    // Far-apart starting values make the first corner set both bounds. Bit 0 of the corner number
    // picks the right edge and bit 1 the top; a turned rectangle can have its extremes at any of
    // the four.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int corner = 0; corner < 4; ++corner) {
        glm::vec3 p(local.x + ((corner & 1) != 0 ? local.width : 0.0f),
                    local.y + ((corner & 2) != 0 ? local.height : 0.0f), 0.0f);
        glm::vec3 r = root->ToRootSpace(*node(), p);
        lo = glm::min(lo, glm::vec2(r));
        hi = glm::max(hi, glm::vec2(r));
    }
    return engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Widget::IsVisible() const {
    return isActiveAndEnabled() && FinalColor().a > 0.0f;
}

bool RectContains(const engine::Rect& rect, glm::vec2 point) {
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y &&
           point.y <= rect.y + rect.height;
}

}  // namespace rr::ui
