#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"
#include "ui/Sprite.h"

namespace rr::ui {

// A bar showing a value 0..1 as the fill amount of its foreground sprite.
class ProgressBar : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ProgressBar>& t);

    float value = 1.0f;
    engine::Ref<Sprite> foreground;
    // Told each time the value changes.
    std::function<void(float)> onChange;

    float GetValue() const { return value; }
    void SetValue(float newValue);

    void Start() override { Apply(); }

  protected:
    void Apply();
};

}  // namespace rr::ui
