/*
 * Maps screen pixels to the virtual canvas and back. PixelScale is the one factor behind Size,
 * ScreenToUi and UiToScreen, and the two rectangles are built from those. The screen size is read
 * from the engine's input on each call, so a resize or a changed fit rule takes effect without any
 * refresh. ToRootSpace and FromRootSpace work on node transforms alone, and Update passes the
 * frame on to UiInput.
 */
#include "ui/UiRoot.h"

#include <algorithm>

#include "engine/Engine.h"
#include "ui/UiInput.h"

namespace rr::ui {

void UiRoot::Reflect(engine::TypeBuilder<UiRoot>& t) {
    t.Field("manualWidth", &UiRoot::manualWidth)
        .Field("manualHeight", &UiRoot::manualHeight)
        .Field("fitWidth", &UiRoot::fitWidth)
        .Field("fitHeight", &UiRoot::fitHeight);
}

// On a 1080 x 2400 screen the default canvas gives 1.5 by width and 1.875 by height. The default
// rule takes 1.875, both flags together take the smaller 1.5, and with neither flag the height
// decides.
float UiRoot::PixelScale() const {
    const engine::InputState& input = engine::Engine::Current().input();
    float byWidth = static_cast<float>(input.screenWidth()) / static_cast<float>(std::max(1, manualWidth));
    float byHeight = static_cast<float>(input.screenHeight()) / static_cast<float>(std::max(1, manualHeight));
    float scale = byHeight;
    if (fitWidth && fitHeight)
        scale = std::min(byWidth, byHeight);
    else if (fitWidth)
        scale = byWidth;
    // A screen size of zero would give a scale of 0, and the callers divide by it.
    return scale > 0.0f ? scale : 1.0f;
}

glm::vec2 UiRoot::Size() const {
    const engine::InputState& input = engine::Engine::Current().input();
    return glm::vec2(static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())) /
           PixelScale();
}

glm::vec2 UiRoot::ScreenToUi(glm::vec2 screen) const {
    const engine::InputState& input = engine::Engine::Current().input();
    glm::vec2 centre(static_cast<float>(input.screenWidth()) * 0.5f,
                     static_cast<float>(input.screenHeight()) * 0.5f);
    // At 1080 x 2400 and scale 1.875, pixel (0, 0) becomes (-288, -640).
    return (screen - centre) / PixelScale();
}

glm::vec2 UiRoot::UiToScreen(glm::vec2 ui) const {
    const engine::InputState& input = engine::Engine::Current().input();
    glm::vec2 centre(static_cast<float>(input.screenWidth()) * 0.5f,
                     static_cast<float>(input.screenHeight()) * 0.5f);
    return ui * PixelScale() + centre;
}

engine::Rect UiRoot::ScreenRect() const {
    glm::vec2 size = Size();
    return engine::Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

engine::Rect UiRoot::SafeRect() const {
    const engine::Rect safe = engine::Engine::Current().input().safeArea();
    if (safe.width <= 0.0f || safe.height <= 0.0f) return ScreenRect();
    const glm::vec2 lo = ScreenToUi(glm::vec2(safe.x, safe.y));
    // The scale is positive, so hi stays above lo and the size comes out positive.
    const glm::vec2 hi = ScreenToUi(glm::vec2(safe.x + safe.width, safe.y + safe.height));
    return engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec3 UiRoot::ToRootSpace(const engine::Node& node, glm::vec3 localPoint) const {
    return this->node()->InverseTransformPoint(node.TransformPoint(localPoint));
}

glm::vec3 UiRoot::FromRootSpace(const engine::Node& node, glm::vec3 rootPoint) const {
    return node.InverseTransformPoint(this->node()->TransformPoint(rootPoint));
}

UiRoot* UiRoot::Find() {
    return engine::Engine::Current().FindObjectOfType<UiRoot>();
}

UiRoot* UiRoot::Of(const engine::Node* node) {
    return node != nullptr ? node->GetComponentInParent<UiRoot>() : nullptr;
}

void UiRoot::Update() {
    UiInput::Get().Dispatch();
}

}  // namespace rr::ui
