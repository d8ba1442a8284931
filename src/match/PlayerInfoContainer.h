#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Label;
class Sprite;
class TextureWidget;
}  // namespace rr::ui

namespace rr {

// One player's panel on the turn-based display: name, picture, flag, score, set trophies, shoot-off distance.
class PlayerInfoContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<PlayerInfoContainer>& t);

    engine::Ref<ui::Label> nameLabel;
    engine::Ref<ui::TextureWidget> iconTexture;
    std::vector<engine::Ref<engine::Node>> trophys;
    engine::Ref<ui::Label> scoreLabel;
    engine::Ref<ui::Label> shootOffLabel;
    engine::Ref<engine::Node> isTurnBG;
    int trophyCount = 0;
    engine::Ref<ui::Sprite> emoticonSprite;
    engine::Ref<ui::Sprite> flagSprite;

    void Awake() override;

    void Initialize(const std::string& name, const engine::Texture* icon, const std::string& flagName);
    // One trophy per set, left to right.
    void SetWinTrophy(bool isWin);
    void SetEmoticon(int emoticonIndex);
    void ResetScore(int score);
    // The largest float means the shot missed.
    void SetShootOffValue(float value);
    void ResetShootOffValue();
};

}  // namespace rr
