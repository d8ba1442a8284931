#pragma once
#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr {

// Switches its object off lifeTime seconds after it starts, or after the last Reset.
class AudoDelayDeactive : public engine::Component {
  public:
    float lifeTime = 0.0f;

    static void Reflect(engine::TypeBuilder<AudoDelayDeactive>& t);

    void Start() override;
    void Reset();

  private:
    engine::Routine DeactivateLater(float delay);
    engine::RoutineHandle pending_;
};

}  // namespace rr
