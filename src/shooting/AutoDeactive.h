#pragma once
#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr {

// Switches its object off a while after each time it is switched on.
class AutoDeactive : public engine::Component {
  public:
    float delayTime = 0.0f;

    static void Reflect(engine::TypeBuilder<AutoDeactive>& t);

    void OnEnable() override;

  private:
    engine::Routine DeactivateLater(float delay);
};

}  // namespace rr
