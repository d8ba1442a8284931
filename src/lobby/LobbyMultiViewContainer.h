#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr {

// The duel tab. Until duels are playable it only says that they are coming, and offers no button.
class LobbyMultiViewContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<LobbyMultiViewContainer>& t);

    // The waiting room's leave button (none until duels exist).
    engine::Ref<engine::Node> leaveRoomButton;

    bool LeaveRoomShown() const;
    void OnLeaveRoom();
    void OnEnable() override;
};

}  // namespace rr
