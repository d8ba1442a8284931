/*
 * Places a node at a point of a rectangle and keeps it there as the screen changes. Apply picks
 * the rectangle (container first, then safe area, then screen), finds the point, adds the offset
 * and moves the node through its parent's space. It also records the screen it laid out for;
 * LateUpdate compares that record with the present screen and calls Apply on a difference.
 */
#include "ui/Anchor.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "ui/UiRoot.h"

namespace rr::ui {

void Anchor::Reflect(engine::TypeBuilder<Anchor>& t) {
    t.Field("side", &Anchor::side)
        .Field("pixelOffset", &Anchor::pixelOffset)
        .Field("container", &Anchor::container)
        .Field("safeArea", &Anchor::safeArea)
        .Field("stretch", &Anchor::stretch);
    t.Call("Apply", &Anchor::Apply);
}

namespace {
// The four sides leave one fraction at 0.5, which centres the point along that side. Y grows
// upwards: for a rectangle at (0,0) of 100 by 50, Right gives (100,25) and Top gives (50,50).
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
    const engine::InputState& input = engine::Engine::Current().input();
    const engine::Rect safe = input.safeArea();
    laidOutScreen_ = glm::vec4(static_cast<float>(input.screenWidth()),
                               static_cast<float>(input.screenHeight()), root->PixelScale(), 0.0f);
    laidOutSafe_ = glm::vec4(safe.x, safe.y, safe.width, safe.height);
    engine::Rect area = container ? container->RootRect() : safeArea ? root->SafeRect() : root->ScreenRect();
    // The offset is in screen pixels, the target in root units: at a PixelScale of 2, 10 pixels
    // become 5 units.
    glm::vec2 target = SidePoint(area, side) + pixelOffset / root->PixelScale();
    // Needed only for its z, so the anchor moves the node in the plane and keeps its depth.
    glm::vec3 current = root->ToRootSpace(*self->parent(), self->localPosition());
    glm::vec3 local = root->FromRootSpace(*self->parent(), glm::vec3(target, current.z));
    self->SetLocalPosition(local);
    if (stretch)
        if (auto* widget = self->GetComponent<Widget>()) widget->SetSize(area.width, area.height);
}

void Anchor::LateUpdate() {
    // A resized window, a turned phone or a new fit rule moves the screen's edges.
    const UiRoot* root = UiRoot::Of(node());
    // Quiet, since this runs every frame; Apply gives the warning.
    if (root == nullptr) return;
    const engine::InputState& input = engine::Engine::Current().input();
    const engine::Rect safe = input.safeArea();
    const glm::vec4 screen(static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight()),
                           root->PixelScale(), 0.0f);
    if (screen != laidOutScreen_ || glm::vec4(safe.x, safe.y, safe.width, safe.height) != laidOutSafe_)
        Apply();
}

}  // namespace rr::ui
