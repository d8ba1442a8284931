#include "ui/Anchor.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "ui/UiRoot.h"

namespace rr::ui {

void Anchor::Reflect(engine::TypeBuilder<Anchor>& t) {
    t.Field("side", &Anchor::side)
        .Field("pixelOffset", &Anchor::pixelOffset)
        .Field("container", &Anchor::container);
    t.Call("Apply", &Anchor::Apply);
}

namespace {
glm::vec2 SidePoint(const engine::Rect& rect, AnchorSide side) {
    float fx = 0.5f, fy = 0.5f;
    switch (side) {
        case AnchorSide::BottomLeft:
            fx = 0.0f, fy = 0.0f;
            break;
        case AnchorSide::Left:
            fx = 0.0f;
            break;
        case AnchorSide::TopLeft:
            fx = 0.0f, fy = 1.0f;
            break;
        case AnchorSide::Top:
            fy = 1.0f;
            break;
        case AnchorSide::TopRight:
            fx = 1.0f, fy = 1.0f;
            break;
        case AnchorSide::Right:
            fx = 1.0f;
            break;
        case AnchorSide::BottomRight:
            fx = 1.0f, fy = 0.0f;
            break;
        case AnchorSide::Bottom:
            fy = 0.0f;
            break;
        case AnchorSide::Center:
            break;
    }
    return glm::vec2(rect.x + rect.width * fx, rect.y + rect.height * fy);
}
}  // namespace

void Anchor::Apply() {
    engine::Node* self = node();
    if (self == nullptr || self->parent() == nullptr) return;
    const UiRoot* root = UiRoot::Of(self);
    if (root == nullptr) {
        engine::Log::Warning("Anchor: " + self->Path() + " has no UI root above it; not laid out");
        return;
    }
    engine::Rect area = container ? container->RootRect() : root->ScreenRect();
    glm::vec2 target = SidePoint(area, side) + pixelOffset / root->PixelScale();
    glm::vec3 current = root->ToRootSpace(*self->parent(), self->localPosition());
    glm::vec3 local = root->FromRootSpace(*self->parent(), glm::vec3(target, current.z));
    self->SetLocalPosition(local);
}

}  // namespace rr::ui
