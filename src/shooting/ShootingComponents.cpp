/*
 * Adds the shooter, rifle, bullet, target board and camera component types to the engine's type
 * registry, each under a text name. One function does it all in a fixed order and keeps no state
 * of its own. The order carries meaning: a type's Reflect can draw on a base type through Base<>,
 * so that base has to be registered first.
 */
#include "shooting/ShootingComponents.h"

#include "engine/TypeRegistry.h"
#include "shooting/AssertGunController.h"
#include "shooting/AudoDelayDeactive.h"
#include "shooting/AutoDeactive.h"
#include "shooting/AutoDestroyObject.h"
#include "shooting/BulletController.h"
#include "shooting/FollowCamera.h"
#include "shooting/GunBaseController.h"
#include "shooting/HitEffect.h"
#include "shooting/HumanPaperTargetBoard.h"
#include "shooting/HumanTargetBoard.h"
#include "shooting/LocalPositionFrontMove.h"
#include "shooting/PlayerManager.h"
#include "shooting/ShotGunController.h"
#include "shooting/SniperGunController.h"
#include "shooting/TargetBoardBase.h"
#include "shooting/TargetBoardContatiner.h"
#include "shooting/TargetBoardGroupContatiner.h"

namespace rr {

void RegisterShootingComponents() {
    using engine::RegisterComponent;
    // The string is a name of its own, apart from the C++ identifier: renaming the class leaves
    // the registered name as it is.
    RegisterComponent<PlayerManager>("PlayerManager");
    // Bases first: the derived types take over their fields.
    RegisterComponent<GunBaseController>("GunBaseController");
    // ShotGunController and SniperGunController add no fields; their Reflect just calls
    // Base<GunBaseController>(), so they depend wholly on the registration above.
    RegisterComponent<ShotGunController>("ShotGunController");
    RegisterComponent<SniperGunController>("SniperGunController");
    RegisterComponent<AssertGunController>("AssertGunController");
    RegisterComponent<BulletController>("BulletController");
    RegisterComponent<TargetBoardBase>("TargetBoardBase");
    RegisterComponent<HumanPaperTargetBoard>("HumanPaperTargetBoard");
    RegisterComponent<HumanTargetBoard>("HumanTargetBoard");
    RegisterComponent<TargetBoardContatiner>("TargetBoardContatiner");
    RegisterComponent<TargetBoardGroupContatiner>("TargetBoardGroupContatiner");
    RegisterComponent<FollowCamera>("FollowCamera");
    RegisterComponent<LocalPositionFrontMove>("LocalPositionFrontMove");
    RegisterComponent<HitEffect>("HitEffect");
    RegisterComponent<AutoDeactive>("AutoDeactive");
    RegisterComponent<AudoDelayDeactive>("AudoDelayDeactive");
    RegisterComponent<AutoDestroyObject>("AutoDestroyObject");
}

}  // namespace rr
