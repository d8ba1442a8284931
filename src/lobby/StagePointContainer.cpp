/*
 * Draws one stage point on the map: its number, stand, ground picture, lock and medal, plus a
 * marker and a burst effect on the last stage. SetStagePoint takes the stage record and does the
 * full setup, leaving lock and medal to RefrashStagePoint, which can also be called alone when
 * only those change. Update then keeps the marker on the point.
 */
#include "lobby/StagePointContainer.h"

#include <utility>

#include "core/EnumNames.h"
#include "data/StageData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "lobby/LobbyUi.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace rr {

namespace {
const glm::vec4 kLockedStand{120.0f / 255.0f, 120.0f / 255.0f, 120.0f / 255.0f, 1.0f};
const glm::vec4 kRushNumber{1.0f, 142.0f / 255.0f, 0.0f, 1.0f};

// Passes null through, so an unset widget reference is not dereferenced for its node.
engine::Node* NodeOf(engine::Component* component) {
    return component != nullptr ? component->node() : nullptr;
}
}  // namespace

void StagePointContainer::Reflect(engine::TypeBuilder<StagePointContainer>& t) {
    t.Field("stageIndex", &StagePointContainer::stageIndex)
        .Field("credleSprite", &StagePointContainer::credleSprite)
        .Field("credleGroundSprite", &StagePointContainer::credleGroundSprite)
        .Field("clearMedalSprite", &StagePointContainer::clearMedalSprite)
        .Field("lockSprite", &StagePointContainer::lockSprite)
        .Field("nowStageRay", &StagePointContainer::nowStageRay)
        .Field("stageIndexColor", &StagePointContainer::stageIndexColor)
        .Field("button", &StagePointContainer::button);
}

void StagePointContainer::SetStagePoint(std::shared_ptr<const StageData> data, bool isLock,
                                        MedalType medalType, bool isLastStage) {
    stageData = std::move(data);
    if (!stageData) return;
    if (ui::Label* number = stageIndex.get()) {
        // Stage indices start at 0 and the player sees them from 1: index 0 shows as 1.
        number->SetText(std::to_string(stageData->index + 1));
        const auto cradle = static_cast<std::size_t>(stageData->cradleIndex);
        // Cradle indices above 1 take the fixed colour even if the list has an entry for them.
        // Only 0 and 1 read the list, and a negative index or a missing entry leaves the label's
        // colour alone.
        if (stageData->cradleIndex > 1)
            number->color = kRushNumber;
        else if (stageData->cradleIndex >= 0 && cradle < stageIndexColor.size())
            number->color = stageIndexColor[cradle];
    }
    if (credleSprite) credleSprite->SetSpriteName("stagecradle_" + std::to_string(stageData->cradleIndex));
    if (credleGroundSprite) credleGroundSprite->SetSpriteName("stage_" + stageData->mapSceneName);
    RefrashStagePoint(isLock, medalType);

    if (!isLastStage) return;
    engine::Engine& engine = engine::Engine::Current();
    // The marker is made once and reused by later calls, while the burst effect below is created
    // on each call for the last stage.
    if (!nowStageRay) {
        if (const engine::Node* marker = engine.resources().LoadPrefab("Prefabs/UI/NowStageRay")) {
            // The marker becomes a sibling of this node, not a child, so the same local position
            // puts it on the same spot.
            engine::Node* ray = engine.Instantiate(*marker, node()->parent());
            ray->SetLocalPosition(node()->localPosition());
            nowStageRay = engine::Ref<engine::Node>(ray);
        } else {
            engine::Log::Warning("StagePointContainer: Prefabs/UI/NowStageRay is missing");
        }
    }
    if (const engine::Node* effect = engine.resources().LoadPrefab("Prefabs/UI/StarBangEffect")) {
        engine::Node* bang = engine.Instantiate(*effect, node());
        bang->SetLocalPosition(glm::vec3(0.0f));
    }
}

void StagePointContainer::RefrashStagePoint(bool isLock, MedalType medalType) {
    if (credleGroundSprite) credleGroundSprite->SetAlpha(isLock ? 0.25f : 1.0f);
    lobby_ui::SetActive(NodeOf(lockSprite.get()), isLock);
    lobby_ui::SetActive(NodeOf(stageIndex.get()), !isLock);
    if (ui::Sprite* medal = clearMedalSprite.get()) {
        // Size and values outside the enum's range mean no medal; the sprite name is taken only
        // from a valid one.
        const bool shown = medalType != MedalType::Size && static_cast<int>(medalType) >= 0 &&
                           static_cast<int>(medalType) < static_cast<int>(MedalType::Size);
        lobby_ui::SetActive(medal->node(), shown);
        if (shown) medal->SetSpriteName(EnumName(medalType));
    }
    if (button) button->SetIsEnabled(!isLock);
    // White restores the stand's own colours, so a point that was locked loses its grey tint when
    // it opens.
    if (credleSprite) credleSprite->color = isLock ? kLockedStand : glm::vec4(1.0f);
}

void StagePointContainer::Update() {
    // As a sibling the marker does not follow this node by itself, so its position is copied here.
    if (engine::Node* ray = nowStageRay.get()) ray->SetLocalPosition(node()->localPosition());
}

}  // namespace rr
