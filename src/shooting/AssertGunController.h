#pragma once
#include "shooting/GunBaseController.h"

namespace rr {

// An assault rifle: behaves as every rifle does; the class names the model kind in the scenes.
class AssertGunController : public GunBaseController {
  public:
    static void Reflect(engine::TypeBuilder<AssertGunController>& t) { t.Base<GunBaseController>(); }
};

}  // namespace rr
