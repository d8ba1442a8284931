#pragma once
#include "shooting/GunBaseController.h"

namespace rr {

// A sniper rifle: behaves as every rifle does; the class names the model kind in the scenes.
class SniperGunController : public GunBaseController {
  public:
    static void Reflect(engine::TypeBuilder<SniperGunController>& t) { t.Base<GunBaseController>(); }
};

}  // namespace rr
