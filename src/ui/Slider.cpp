/*
 * Turns a root-space point into a fraction along the foreground, snaps it to a stop and hands it
 * to SetValue, which fills the bar and notifies the listener. The thumb is placed last, from the
 * stored value, so a listener still sees it at its old position.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "ui/UiRoot.h"

namespace rr::ui {

void Slider::Reflect(engine::TypeBuilder<Slider>& t) {
    t.Base<ProgressBar>().Field("thumb", &Slider::thumb).Field("numberOfSteps", &Slider::numberOfSteps);
}

void Slider::SetSteppedValue(float newValue) {
    float v = std::clamp(newValue, 0.0f, 1.0f);
    if (numberOfSteps > 1) {
        float steps = static_cast<float>(numberOfSteps - 1);
        // Five stops have four gaps: 0.6 * 4 = 2.4 rounds to 2, giving 0.5.
        v = std::round(v * steps) / steps;
    }
    SetValue(v);
    if (engine::Node* knob = thumb.get(); knob != nullptr && foreground) {
        engine::Rect rect = foreground->RootRect();
        engine::Node* parent = knob->parent();
        const UiRoot* root = UiRoot::Of(foreground->node());
        if (parent == nullptr || root == nullptr) return;
        bool vertical = foreground->fillDirection == FillDirection::Vertical;
        // Only the coordinate along the bar is replaced in root space, so the thumb keeps its
        // position across it.
        glm::vec3 rootPoint = root->ToRootSpace(*knob->parent(), knob->localPosition());
        if (vertical)
            rootPoint.y = rect.y + rect.height * value;
        else
            rootPoint.x = rect.x + rect.width * value;
        knob->SetLocalPosition(root->FromRootSpace(*parent, rootPoint));
    }
}

void Slider::SetValueFromRootPoint(glm::vec2 point) {
    if (!foreground) return;
    engine::Rect rect = foreground->RootRect();
    bool vertical = foreground->fillDirection == FillDirection::Vertical;
    float span = vertical ? rect.height : rect.width;
    if (span <= 0.0f) return;
    float along = vertical ? (point.y - rect.y) / span : (point.x - rect.x) / span;
    SetSteppedValue(foreground->invert ? 1.0f - along : along);
}

}  // namespace rr::ui
