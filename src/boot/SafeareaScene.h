#pragma once
#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr {

// The first scene: fixes number and date formatting to the invariant culture and moves on to the splash.
class SafeareaScene : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<SafeareaScene>& t);
    void Start() override;
    // Number and date texts never depend on the player's locale after this.
    static void UseInvariantCulture();
};

}  // namespace rr
