#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"
#include "ui/Widget.h"

namespace rr::ui {

// Makes the widget on its node touchable. A touch pressed and released inside the same enabled button is a
// click: the named call `onClickCall` on `onClickListener` (given the button's node) and the `onClick`
// callback. Press and release report the finger going down and up on it (hold-to-fire buttons), whether or
// not it ends in a click. A disabled button ignores touches and lets them through to what lies below; an
// enabled button without any handler still catches them (full-screen blockers are made that way).
class Button : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<Button>& t);

    bool isEnabled = true;
    // The widget coloured by the state; without one the button changes no colour.
    engine::Ref<Widget> tweenTarget;
    glm::vec4 normalColor{1.0f};
    glm::vec4 disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    // A button whose node carries a Panel fades it, icon and all, to this alpha while disabled.
    float disabledAlpha = 0.45f;
    engine::Ref<engine::Node> onClickListener;
    std::string onClickCall;
    // Touch area in UI units centred on the node; zero means the area of the widget on this node.
    glm::vec2 hitSize{0.0f};

    std::function<void(Button&)> onClick;
    std::function<void(Button&)> onPress;
    std::function<void(Button&)> onRelease;

    bool IsEnabled() const { return isEnabled; }
    void SetIsEnabled(bool enabled);
    bool isPressed() const { return pressed_; }
    // Takes part in hit-testing: active, the component enabled and the button enabled.
    bool IsTouchable() const { return isActiveAndEnabled() && isEnabled; }
    // The touch area in the UI root's space; false when the button has neither a widget nor a hit size.
    bool HitRect(engine::Rect& out) const;

    // Driven by the touch dispatch (and by tests that press a button directly).
    void NotifyPress();
    void NotifyRelease();
    void NotifyClick();

    void OnEnable() override { ApplyStateColor(); }
    void OnDisable() override;

  private:
    void ApplyStateColor();
    bool pressed_ = false;
};

}  // namespace rr::ui
