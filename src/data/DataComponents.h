#pragma once

namespace rr {

// Registers the GameDataBase component and hooks the tables into the session's restart; idempotent.
void RegisterDataComponents();

}  // namespace rr
