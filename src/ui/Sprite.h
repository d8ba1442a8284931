#pragma once
#include <string>
#include <string_view>

#include "ui/NamedEnum.h"
#include "ui/Widget.h"

namespace rr::ui {

// How a sprite is cut to its fill amount (None: drawn whole).
enum class FillDirection { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };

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
