/*
 * Keeps a button's enabled and pressed state and passes presses, releases and clicks on to its
 * handlers. NotifyPress and NotifyRelease share `pressed_`, so a release is sent only after a
 * press, and disabling a held button sends it at once. NotifyClick does not look at `pressed_`;
 * its caller decides what counts as a click.
 */
#include "ui/Button.h"

#include "engine/Node.h"
#include "ui/Panel.h"
#include "ui/UiRoot.h"

namespace rr::ui {

void Button::Reflect(engine::TypeBuilder<Button>& t) {
    t.Field("isEnabled", &Button::isEnabled)
        .Field("tweenTarget", &Button::tweenTarget)
        .Field("normalColor", &Button::normalColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("disabledAlpha", &Button::disabledAlpha)
        .Field("onClickListener", &Button::onClickListener)
        .Field("onClickCall", &Button::onClickCall)
        .Field("hitSize", &Button::hitSize);
}

void Button::SetIsEnabled(bool enabled) {
    // Sent while the button still counts as enabled, so a hold-to-fire handler is not left
    // running.
    if (!enabled && pressed_) NotifyRelease();
    isEnabled = enabled;
    ApplyStateColor();
}

void Button::ApplyStateColor() {
    if (Widget* target = tweenTarget.get()) target->SetColor(isEnabled ? normalColor : disabledColor);
    if (auto* group = node()->GetComponent<Panel>()) group->alpha = isEnabled ? 1.0f : disabledAlpha;
}

void Button::OnDisable() {
    if (pressed_) NotifyRelease();
}

bool Button::HitRect(engine::Rect& out) const {
    if (hitSize.x > 0.0f && hitSize.y > 0.0f) {
        const UiRoot* root = UiRoot::Of(node());
        glm::vec3 centre = root != nullptr ? root->ToRootSpace(*node(), glm::vec3(0.0f)) : glm::vec3(0.0f);
        glm::vec3 scale = node()->lossyScale();
        // Takes the node's world scale relative to the root: a width of 100 with scales 0.02 and
        // 0.01 gives 200 units. The abs keeps a mirrored node's size positive.
        glm::vec2 size = hitSize * glm::abs(glm::vec2(scale));
        if (root != nullptr) size /= glm::abs(glm::vec2(root->node()->lossyScale()));
        out = engine::Rect{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
        return true;
    }
    if (const Widget* widget = node()->GetComponent<Widget>()) {
        out = widget->RootRect();
        return true;
    }
    return false;
}

void Button::NotifyPress() {
    if (pressed_) return;
    pressed_ = true;
    if (onPress) onPress(*this);
}

void Button::NotifyRelease() {
    if (!pressed_) return;
    // Cleared before the handler runs, so a handler that disables the button causes no second
    // release.
    pressed_ = false;
    if (onRelease) onRelease(*this);
}

void Button::NotifyClick() {
    if (!IsTouchable()) return;
    // Handlers may destroy this button's node; keep what they need first.
    engine::Ref<Button> self(this);
    engine::Node* listener = onClickListener.get();
    std::string call = onClickCall;
    engine::Node* own = node();
    if (listener != nullptr && !call.empty()) engine::SendMessage(listener, call, engine::CallArg{own});
    if (self && onClick) {
        // A copy, because the handler may replace onClick or destroy the button while it runs.
        auto callback = onClick;
        callback(*this);
    }
}

}  // namespace rr::ui
