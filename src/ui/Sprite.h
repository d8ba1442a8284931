#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/Input.h"
#include "ui/NamedEnum.h"
#include "ui/Widget.h"

namespace rr::ui {

// How a sprite is cut to its fill amount (None: drawn whole).
enum class FillDirection { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };

// One of the nine pieces of a sliced sprite: where it goes (UI units) and which part of the picture it shows
// (u0, v0, u1, v1 with v up from the picture's bottom row).
struct SliceRect {
    engine::Rect dest;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
};

// Cuts `dest` into nine pieces for a picture of `pictureSize` pixels whose corners are `border` pixels in
// from its left, bottom, right and top. Corners keep their size with one picture pixel to one UI unit, shrunk
// to half the widget where it is too small for them; edges stretch along their side and the centre both ways.
// Pieces come by rows from the bottom, left to right; a piece may be empty (zero width or height).
std::array<SliceRect, 9> NineSliceRects(const engine::Rect& dest, glm::vec2 pictureSize,
                                        const glm::vec4& border);

// A picture by name. There are no atlases: the sprite named N is the picture resource "Graphics/Sprite/N"
// (file assets/Graphics/Sprite/N.png), so content names sprites the way the game code does ("trophy_lose",
// "GoldMedal"). A filled sprite shows only the part given by its fill amount (0..1) along its direction.
class Sprite : public Widget {
  public:
    static void Reflect(engine::TypeBuilder<Sprite>& t);
    static constexpr std::string_view kFolder = "Graphics/Sprite/";

    std::string spriteName;
    float fillAmount = 1.0f;
    FillDirection fillDirection = FillDirection::None;
    bool invert = false;  // fill from the other end
    // Insets in picture pixels (left, bottom, right, top) that keep a rounded picture's corners crisp however
    // large the widget; all zero draws the picture stretched whole.
    glm::vec4 border{0.0f};

    bool Sliced() const { return border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f; }

    // Changing the name to one without a picture logs a line; the sprite then draws nothing.
    void SetSpriteName(std::string name);
    const std::string& GetSpriteName() const { return spriteName; }
    void SetFillAmount(float amount);
    // The picture resource path of this sprite ("" without a name).
    std::string ResourcePath() const { return PathOf(spriteName); }
    static std::string PathOf(std::string_view spriteName);
};

}  // namespace rr::ui

RR_UI_ENUM_NAMES(rr::ui::FillDirection, {"None", rr::ui::FillDirection::None},
                 {"Horizontal", rr::ui::FillDirection::Horizontal},
                 {"Vertical", rr::ui::FillDirection::Vertical}, {"Radial90", rr::ui::FillDirection::Radial90},
                 {"Radial180", rr::ui::FillDirection::Radial180},
                 {"Radial360", rr::ui::FillDirection::Radial360})
