#pragma once

namespace rr {

// Connects the profile to the modules below it: the language setting and the gear bonus of the stakes go
// through the profile's checked store and equipment. Idempotent.
void RegisterProfileComponents();

}  // namespace rr
