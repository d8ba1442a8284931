#pragma once

namespace rr {

// Registers the session components (GameManager); idempotent.
void RegisterCoreComponents();

}  // namespace rr
