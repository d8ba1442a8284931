#pragma once
#include <glm/glm.hpp>

namespace rr::engine {

// Anything on a node that has a colour a tween may drive: widgets, renderers' materials. Alpha is colour.a.
// Colours are RGBA on a 0-1 scale.
class ColorTarget {
  public:
    virtual ~ColorTarget() = default;
    virtual glm::vec4 GetColor() const = 0;
    virtual void SetColor(const glm::vec4& color) = 0;
};

}  // namespace rr::engine
