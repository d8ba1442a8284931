#pragma once

namespace rr {

// Registers the match's component types (controller, stage rules, displays) and those they stand on;
// idempotent.
void RegisterMatchComponents();

}  // namespace rr
