#pragma once

namespace rr {

// The packet layer's component types (the network manager).
void RegisterNetComponents();

}  // namespace rr
