#pragma once

namespace rr {

// Registers the shooter, weapon, bullet, target board and camera component types; idempotent.
void RegisterShootingComponents();

}  // namespace rr
