#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Button;
class Label;
class Sprite;
}  // namespace rr::ui

namespace rr {

struct StageData;

// One stage on the lobby map: its number on a stand, the ground under it, the lock or the best medal, and
// the marker over the player's current stage.
class StagePointContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<StagePointContainer>& t);

    std::shared_ptr<const StageData> stageData;
    engine::Ref<ui::Label> stageIndex;
    engine::Ref<ui::Sprite> credleSprite;
    engine::Ref<ui::Sprite> credleGroundSprite;
    engine::Ref<ui::Sprite> clearMedalSprite;
    engine::Ref<ui::Sprite> lockSprite;
    engine::Ref<engine::Node> nowStageRay;
    std::vector<glm::vec4> stageIndexColor;  // by cradleIndex
    engine::Ref<ui::Button> button;

    // The whole look of the point.
    void SetStagePoint(std::shared_ptr<const StageData> data, bool isLock, MedalType medalType,
                       bool isLastStage);
    // Lock, number, medal and button only (the map is already built).
    void RefrashStagePoint(bool isLock, MedalType medalType);

    // The marker follows the point (the map scrolls under it).
    void Update() override;
};

}  // namespace rr
