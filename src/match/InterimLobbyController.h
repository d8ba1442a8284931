#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Label;
}

namespace rr {

struct StageData;

// Stands in for the lobby until the real one lands: shows the player's level and gold and offers the next
// open stage, so a session can go from stage to stage. Its scene is "1_Lobby".
class InterimLobbyController : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<InterimLobbyController>& t);

    engine::Ref<ui::Label> levelLabel;
    engine::Ref<ui::Label> goldLabel;
    engine::Ref<ui::Label> stageLabel;
    engine::Ref<ui::Label> playButtonLabel;

    void Start() override;
    // Refreshes the labels from the profile.
    void UpdateUserInfo();
    // Sets the session up for the offered stage and loads its map scene.
    void OnPlayStage();

    // The stage offered: the player's frontier, or the last stage once every stage is cleared.
    static const StageData* OfferedStage();
    // Sets the session up for a numbered stage and loads its map scene (false when it cannot be loaded).
    // The profile's frontier is left as it is: replaying an old stage never closes the later ones.
    static bool PlayStage(engine::Engine& engine, const std::shared_ptr<const StageData>& stage);
};

}  // namespace rr
