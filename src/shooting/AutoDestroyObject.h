#pragma once
#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr {

// Removes its object delayTime seconds after it starts.
class AutoDestroyObject : public engine::Component {
  public:
    float delayTime = 0.0f;

    static void Reflect(engine::TypeBuilder<AutoDestroyObject>& t);

    void Start() override;
};

}  // namespace rr
