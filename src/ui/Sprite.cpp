#include "ui/Sprite.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Resources.h"

namespace rr::ui {

void Sprite::Reflect(engine::TypeBuilder<Sprite>& t) {
    t.Base<Widget>()
        .Field("spriteName", &Sprite::spriteName)
        .Field("fillAmount", &Sprite::fillAmount)
        .Field("fillDirection", &Sprite::fillDirection)
        .Field("invert", &Sprite::invert);
}

void Sprite::SetSpriteName(std::string name) {
    if (name == spriteName) return;
    spriteName = std::move(name);
    if (!spriteName.empty() && !engine::Engine::Current().resources().Exists(ResourcePath()))
        engine::Log::Warning("Sprite: no picture " + ResourcePath() + " for sprite " + spriteName);
}

void Sprite::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

std::string Sprite::PathOf(std::string_view spriteName) {
    return spriteName.empty() ? std::string() : std::string(kFolder) + std::string(spriteName);
}

}  // namespace rr::ui
