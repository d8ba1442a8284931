#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"
#include "ui/NamedEnum.h"
#include "ui/Widget.h"

namespace rr::ui {

// The side or corner of a rectangle an anchor holds on to.
enum class AnchorSide { BottomLeft, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };

// Pins its node to a side or corner of the screen (the UI root's rectangle), or of a container widget, plus
// an offset in screen pixels; with `safeArea` it holds to the screen's safe area instead of its edge. It lays
// out when enabled, at its first frame and whenever the screen's size, safe area or fit changes; after a new
// offset, disable and enable it, or call Apply.
class Anchor : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<Anchor>& t);

    AnchorSide side = AnchorSide::Center;
    glm::vec2 pixelOffset{0.0f};
    engine::Ref<Widget> container;
    bool safeArea = false;
    // Also sizes the widget on its node to the whole area (a frame along the screen's edges).
    bool stretch = false;

    void Apply();
    void OnEnable() override { Apply(); }
    void Start() override { Apply(); }
    void LateUpdate() override;

  private:
    // The screen this anchor last laid out for: size, safe area and the root's scale.
    glm::vec4 laidOutScreen_{-1.0f};
    glm::vec4 laidOutSafe_{-1.0f};
};

}  // namespace rr::ui

RR_UI_ENUM_NAMES(rr::ui::AnchorSide, {"BottomLeft", rr::ui::AnchorSide::BottomLeft},
                 {"Left", rr::ui::AnchorSide::Left}, {"TopLeft", rr::ui::AnchorSide::TopLeft},
                 {"Top", rr::ui::AnchorSide::Top}, {"TopRight", rr::ui::AnchorSide::TopRight},
                 {"Right", rr::ui::AnchorSide::Right}, {"BottomRight", rr::ui::AnchorSide::BottomRight},
                 {"Bottom", rr::ui::AnchorSide::Bottom}, {"Center", rr::ui::AnchorSide::Center})
