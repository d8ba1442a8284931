#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {

// The top of an interface: lays a virtual canvas (720 x 1280 by default) over the screen. Fitting the width
// keeps all 720 units across whatever the height; fitting the height keeps all 1280 units up and down;
// both keeps the whole canvas on screen. Children are positioned in UI units, origin at the screen centre,
// y up. It also runs the toolkit's touch dispatch once per frame.
class UiRoot : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<UiRoot>& t);

    int manualWidth = 720;
    int manualHeight = 1280;
    bool fitWidth = false;
    bool fitHeight = true;

    // Screen pixels per UI unit for the current screen and fit rule.
    float PixelScale() const;
    // The whole screen in UI units.
    glm::vec2 Size() const;
    // Screen pixels (origin bottom-left, as the engine's input reports them) to UI units and back.
    glm::vec2 ScreenToUi(glm::vec2 screen) const;
    glm::vec2 UiToScreen(glm::vec2 ui) const;
    // The screen as a rectangle in UI units (centred on the root).
    engine::Rect ScreenRect() const;
    // The part of the screen clear of cut-outs and rounded corners, in UI units (the whole screen when the
    // device reports none).
    engine::Rect SafeRect() const;

    // Positions relative to this root's node, in UI units.
    glm::vec3 ToRootSpace(const engine::Node& node, glm::vec3 localPoint) const;
    glm::vec3 FromRootSpace(const engine::Node& node, glm::vec3 rootPoint) const;

    // The first active root of the scene, or null.
    static UiRoot* Find();
    // The root above a node (itself included), or null.
    static UiRoot* Of(const engine::Node* node);

    void Update() override;
};

}  // namespace rr::ui
