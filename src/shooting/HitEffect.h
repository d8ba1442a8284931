#pragma once
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr {

// A hit effect: plays one of its sounds on its own channel and removes itself after its life time.
class HitEffect : public engine::Component {
  public:
    // Sound resource paths ("Sound/SFX/std_target_metal").
    std::vector<std::string> m_HitSounds;
    float m_HitEffectLifeTime = 0.0f;

    static void Reflect(engine::TypeBuilder<HitEffect>& t);

    void Start() override;

  private:
    engine::AudioChannel channel_;
};

}  // namespace rr
