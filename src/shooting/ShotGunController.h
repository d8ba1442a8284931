#pragma once
#include "shooting/GunBaseController.h"

namespace rr {

// A shotgun-class rifle: behaves as every rifle does; the class names the model kind in the scenes.
class ShotGunController : public GunBaseController {
  public:
    static void Reflect(engine::TypeBuilder<ShotGunController>& t) { t.Base<GunBaseController>(); }
};

}  // namespace rr
