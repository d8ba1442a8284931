#include "lobby/LobbyMultiViewContainer.h"

#include "lobby/LobbyUi.h"

namespace rr {

void LobbyMultiViewContainer::Reflect(engine::TypeBuilder<LobbyMultiViewContainer>& t) {
    t.Field("leaveRoomButton", &LobbyMultiViewContainer::leaveRoomButton);
    t.Call("OnLeaveRoom", &LobbyMultiViewContainer::OnLeaveRoom);
}

bool LobbyMultiViewContainer::LeaveRoomShown() const {
    engine::Node* button = leaveRoomButton.get();
    return button != nullptr && button->activeInHierarchy();
}

void LobbyMultiViewContainer::OnLeaveRoom() {
    lobby_ui::SetActive(leaveRoomButton.get(), false);
}

void LobbyMultiViewContainer::OnEnable() {
    lobby_ui::ClearPanelAlpha(node());
}

}  // namespace rr
