#pragma once
#include "engine/ColorTarget.h"
#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {

// Groups the widgets below it: one alpha for all of them (nested panels multiply) and a depth that orders
// whole panels for drawing and touches before the widgets' own depths. Alpha tweens drive it as a colour.
class Panel : public engine::Component, public engine::ColorTarget {
  public:
    static void Reflect(engine::TypeBuilder<Panel>& t);

    float alpha = 1.0f;
    int depth = 0;

    glm::vec4 GetColor() const override { return glm::vec4(1.0f, 1.0f, 1.0f, alpha); }
    void SetColor(const glm::vec4& color) override { alpha = color.a; }

    // This panel's alpha times that of every panel above it.
    float FinalAlpha() const;

    // The nearest panel at or above a node, or null.
    static Panel* Of(const engine::Node* node);
};

}  // namespace rr::ui
