#pragma once

namespace rr::engine {

// Registers the engine's own component types (colliders, tweens, animation, renderers, camera, ...) so scene
// and prefab files can name them. Idempotent.
void RegisterEngineComponents();

}  // namespace rr::engine
