/*
 * Binds engine component classes to text names in a single pass, so that code holding only a name
 * read from a file can still reach the C++ type.
 */
#include "engine/EngineComponents.h"

#include "engine/Animation.h"
#include "engine/PathTween.h"
#include "engine/Physics.h"
#include "engine/Rendering.h"
#include "engine/Tween.h"

namespace rr::engine {

void RegisterEngineComponents() {
    // The string is a literal, not derived from the type, so renaming a class leaves the name used
    // by files unchanged, while editing the string breaks files that still carry the old one.
    RegisterComponent<BoxCollider>("BoxCollider");
    RegisterComponent<SphereCollider>("SphereCollider");
    RegisterComponent<CapsuleCollider>("CapsuleCollider");
    RegisterComponent<DiscCollider>("DiscCollider");
    RegisterComponent<Rigidbody>("Rigidbody");

    RegisterComponent<TweenPosition>("TweenPosition");
    RegisterComponent<TweenScale>("TweenScale");
    RegisterComponent<TweenRotation>("TweenRotation");
    RegisterComponent<TweenAlpha>("TweenAlpha");
    RegisterComponent<TweenColor>("TweenColor");
    RegisterComponent<PathTween>("PathTween");

    RegisterComponent<Animation>("Animation");
    RegisterComponent<Animator>("Animator");

    RegisterComponent<MeshRenderer>("MeshRenderer");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<Light>("Light");
    RegisterComponent<ParticleSystem>("ParticleSystem");
    RegisterComponent<AudioListener>("AudioListener");
    RegisterComponent<TrailRenderer>("TrailRenderer");
}

}  // namespace rr::engine
