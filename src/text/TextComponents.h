#pragma once

namespace rr {

// Hooks the text tables into the session (the country table loads when GameManager starts); idempotent.
void RegisterTextComponents();

}  // namespace rr
