/*
 * Plays one random sound from the list when the effect starts and schedules the node's removal
 * after its life time.
 */
#include "shooting/HitEffect.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"

namespace rr {

void HitEffect::Reflect(engine::TypeBuilder<HitEffect>& t) {
    t.Field("m_HitSounds", &HitEffect::m_HitSounds)
        .Field("m_HitEffectLifeTime", &HitEffect::m_HitEffectLifeTime);
}

void HitEffect::Start() {
    if (!m_HitSounds.empty()) {
        // The pick indexes the list unchecked, so it must stay below the size: 0, 1 or 2 for three
        // sounds.
        int pick = engine::Random::Range(0, static_cast<int>(m_HitSounds.size()));
        const std::string& path = m_HitSounds[static_cast<std::size_t>(pick)];
        engine::Engine& engine = engine::Engine::Current();
        if (const engine::AudioClip* clip = engine.resources().LoadAudio(path)) {
            channel_ = engine::AudioChannel(engine.audio());
            channel_.PlayOneShot(*clip);
        } else {
            engine::Log::Warning("Not found hit sound: " + path);
        }
    }
    // Runs with or without a sound, so a silent effect is removed too.
    engine::Destroy(node(), m_HitEffectLifeTime);
}

}  // namespace rr
