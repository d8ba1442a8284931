/*
 * Gives the engine's type registry the lobby's component classes, each under a fixed string name.
 * The widgets go in first, through their own register function, and then the lobby's types one by
 * one. There is no state here beyond what the registry keeps.
 */
#include "lobby/LobbyComponents.h"

#include "engine/TypeRegistry.h"
#include "lobby/ChargeItemContainer.h"
#include "lobby/ChargeShopContainer.h"
#include "lobby/EquipmentViewContainer.h"
#include "lobby/HelpItemContainer.h"
#include "lobby/ItemIconContainer.h"
#include "lobby/LoadingTopPanel.h"
#include "lobby/LobbyMultiViewContainer.h"
#include "lobby/LobbyStageViewContainer.h"
#include "lobby/LobbyTimeRaceViewContainer.h"
#include "lobby/MainLobbyController.h"
#include "lobby/MoveOpenMenuManager.h"
#include "lobby/PackageItemContainer.h"
#include "lobby/PackageShopContainer.h"
#include "lobby/PopupDialogController.h"
#include "lobby/PromotionPopup.h"
#include "lobby/SettingContainer.h"
#include "lobby/SingleModeButtonController.h"
#include "lobby/StagePointContainer.h"
#include "lobby/UiInputLockRunner.h"
#include "ui/UiComponents.h"

namespace rr {

void RegisterLobbyComponents() {
    ui::RegisterUiComponents();
    // The string is the name the type is registered under, and here it matches the class name
    // throughout. It does not follow a rename of the class, so the two have to be kept in step by
    // hand.
    engine::RegisterComponent<PopupDialogController>("PopupDialogController");
    engine::RegisterComponent<LoadingTopPanel>("LoadingTopPanel");
    engine::RegisterComponent<MoveOpenMenuManager>("MoveOpenMenuManager");
    engine::RegisterComponent<UiInputLockRunner>("UiInputLockRunner");
    engine::RegisterComponent<MainLobbyController>("MainLobbyController");
    engine::RegisterComponent<LobbyStageViewContainer>("LobbyStageViewContainer");
    engine::RegisterComponent<StagePointContainer>("StagePointContainer");
    engine::RegisterComponent<LobbyTimeRaceViewContainer>("LobbyTimeRaceViewContainer");
    engine::RegisterComponent<SingleModeButtonController>("SingleModeButtonController");
    engine::RegisterComponent<LobbyMultiViewContainer>("LobbyMultiViewContainer");
    engine::RegisterComponent<SettingContainer>("SettingContainer");
    // This type and LanguageTypeSelectButton have no header of their own in the list above, yet
    // each still needs its own registration.
    engine::RegisterComponent<SettingOnOffButton>("SettingOnOffButton");
    engine::RegisterComponent<LanguageTypeSelectButton>("LanguageTypeSelectButton");
    engine::RegisterComponent<EquipmentViewContainer>("EquipmentViewContainer");
    // The list entries are components like the screens that show them, so they are registered
    // separately from EquipmentViewContainer.
    engine::RegisterComponent<ItemIconContainer>("ItemIconContainer");
    engine::RegisterComponent<HelpItemContainer>("HelpItemContainer");
    engine::RegisterComponent<ChargeShopContainer>("ChargeShopContainer");
    engine::RegisterComponent<ChargeItemContainer>("ChargeItemContainer");
    engine::RegisterComponent<PackageShopContainer>("PackageShopContainer");
    engine::RegisterComponent<PackageItemContainer>("PackageItemContainer");
    engine::RegisterComponent<PromotionPopup>("PromotionPopup");
}

}  // namespace rr
