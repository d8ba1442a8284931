#pragma once

namespace rr {

// Registers the lobby's component types (and the widget types its layouts use); safe to call again.
void RegisterLobbyComponents();

}  // namespace rr
