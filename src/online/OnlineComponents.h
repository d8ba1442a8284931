#pragma once

namespace rr {

// Registers sign-in, achievements and the cloud copy's component types; idempotent.
void RegisterOnlineComponents();

}  // namespace rr
