#pragma once
#include <glm/glm.hpp>

#include "engine/ColorTarget.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {

// A rectangle of the interface: size in UI units around its node by a pivot (0,0 bottom-left, 0.5,0.5 centre,
// 1,1 top-right), a depth that orders it inside its panel, and a colour (colour and alpha tweens drive it).
// A plain Widget draws nothing; it gives bounds and a place to hang children.
class Widget : public engine::Component, public engine::ColorTarget {
  public:
    static void Reflect(engine::TypeBuilder<Widget>& t);

    float width = 100.0f;
    float height = 100.0f;
    glm::vec2 pivot{0.5f, 0.5f};
    int depth = 0;
    glm::vec4 color{1.0f};

    glm::vec4 GetColor() const override { return color; }
    void SetColor(const glm::vec4& value) override { color = value; }
    float alpha() const { return color.a; }
    void SetAlpha(float value) { color.a = value; }
    void SetSize(float w, float h) {
        width = w;
        height = h;
    }

    // The colour it is drawn with: its own, its alpha times that of its panels.
    glm::vec4 FinalColor() const;
    // Depth of the panel it belongs to (0 without a panel).
    int PanelDepth() const;
    // The rectangle in the node's own space.
    engine::Rect LocalRect() const;
    // The rectangle in the space of the UI root above it (the bounding box when scaled or turned); the local
    // rectangle when there is no root.
    engine::Rect RootRect() const;
    // Shown: active, enabled and not fully transparent.
    bool IsVisible() const;
};

// Whether a rectangle holds a point (edges included).
bool RectContains(const engine::Rect& rect, glm::vec2 point);

}  // namespace rr::ui
