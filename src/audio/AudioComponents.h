#pragma once

namespace rr {

// Registers the sound module's component types; idempotent.
void RegisterAudioComponents();

}  // namespace rr
