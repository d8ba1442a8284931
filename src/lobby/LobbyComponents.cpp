#include "lobby/LobbyComponents.h"

#include "engine/TypeRegistry.h"
#include "lobby/LoadingTopPanel.h"
#include "lobby/MoveOpenMenuManager.h"
#include "lobby/PopupDialogController.h"
#include "lobby/UiInputLockRunner.h"
#include "ui/UiComponents.h"

namespace rr {

void RegisterLobbyComponents() {
    ui::RegisterUiComponents();
    engine::RegisterComponent<PopupDialogController>("PopupDialogController");
    engine::RegisterComponent<LoadingTopPanel>("LoadingTopPanel");
    engine::RegisterComponent<MoveOpenMenuManager>("MoveOpenMenuManager");
    engine::RegisterComponent<UiInputLockRunner>("UiInputLockRunner");
}

}  // namespace rr
