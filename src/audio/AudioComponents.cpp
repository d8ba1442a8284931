/*
 * Makes SoundManager known to the engine's type registry under its name.
 */
#include "audio/AudioComponents.h"

#include "audio/SoundManager.h"
#include "engine/TypeRegistry.h"

namespace rr {

void RegisterAudioComponents() {
    engine::RegisterComponent<SoundManager>("SoundManager");
}

}  // namespace rr
