/*
 * Finds a sprite's picture by name and works out how it is cut. Names become resource paths under
 * one folder, and a change of name checks that the picture exists. Slicing builds four cut
 * positions per axis, once in UI units and once in picture fractions, and pairs them into nine
 * pieces.
 */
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
        .Field("invert", &Sprite::invert)
        .Field("border", &Sprite::border);
}

std::array<SliceRect, 9> NineSliceRects(const engine::Rect& dest, glm::vec2 pictureSize,
                                        const glm::vec4& border) {
    std::array<SliceRect, 9> pieces{};
    // The picture size divides the insets further down, so it must be above zero.
    if (pictureSize.x <= 0.0f || pictureSize.y <= 0.0f) return pieces;
    // Insets past the picture's middle would make its pieces overlap.
    const float left = std::clamp(border.x, 0.0f, pictureSize.x * 0.5f);
    const float bottom = std::clamp(border.y, 0.0f, pictureSize.y * 0.5f);
    const float right = std::clamp(border.z, 0.0f, pictureSize.x * 0.5f);
    const float top = std::clamp(border.w, 0.0f, pictureSize.y * 0.5f);
    const float width = std::max(dest.width, 0.0f), height = std::max(dest.height, 0.0f);
    const float halfW = width * 0.5f, halfH = height * 0.5f;
    // Borders of 30 on a 20 wide dest are held to 10 each, leaving a middle column of zero width.
    const float xs[4] = {dest.x, dest.x + std::min(left, halfW), dest.x + width - std::min(right, halfW),
                         dest.x + width};
    const float ys[4] = {dest.y, dest.y + std::min(bottom, halfH), dest.y + height - std::min(top, halfH),
                         dest.y + height};
    // These use the full inset, so a squeezed corner still shows its whole part of the picture,
    // only smaller: 30 of 100 pixels ends at 0.3.
    const float us[4] = {0.0f, left / pictureSize.x, 1.0f - right / pictureSize.x, 1.0f};
    const float vs[4] = {0.0f, bottom / pictureSize.y, 1.0f - top / pictureSize.y, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SliceRect& piece = pieces[static_cast<std::size_t>(row * 3 + col)];
            piece.dest = {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            piece.uv = {us[col], vs[row], us[col + 1], vs[row + 1]};
        }
    return pieces;
}

void Sprite::SetSpriteName(std::string name) {
    // Returning early also keeps a missing picture from being logged again on repeated calls with
    // the same name.
    if (name == spriteName) return;
    spriteName = std::move(name);
    if (!spriteName.empty() && !engine::Engine::Current().resources().Exists(ResourcePath()))
        engine::Log::Warning("Sprite: no picture " + ResourcePath() + " for sprite " + spriteName);
}

void Sprite::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

std::string Sprite::PathOf(std::string_view spriteName) {
    // No name yields an empty path rather than the bare folder.
    return spriteName.empty() ? std::string() : std::string(kFolder) + std::string(spriteName);
}

}  // namespace rr::ui
