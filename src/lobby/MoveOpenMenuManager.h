#pragma once
#include <memory>

#include "core/Enums.h"
#include "data/MenuLimitedData.h"
#include "engine/Component.h"
#include "engine/TypeRegistry.h"

namespace rr {

// Carries a request to open a lobby tab across the scene change back to the lobby, and announces at a
// level-up that a new multiplayer stake or a new item has opened. One persistent "MoveOpenMenuManager".
class MoveOpenMenuManager : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<MoveOpenMenuManager>& t);
    // Found or made on first use. Never null.
    static MoveOpenMenuManager* Instance();

    // At boot: no requests; takes the Multi_1 .. Multi_3 limit records from the game data.
    void Initialize();
    // After a level-up: offers the stake that opens at the player's new level (true when one does).
    bool CheckOpenMenu();
    // After a level-up: whether an item opens at the player's level.
    bool CheckOpenItem();
    // Named callbacks of the announcements: remember the tab and leave the match for the lobby.
    void OnMoveMenu();
    void OnMoveItemOpenMenu();

    MainLobbyMenu moveMainLobbyMenu = MainLobbyMenu::Size;
    MainLobbyMenu mainLobbyMenu = MainLobbyMenu::Size;
    MainLobbyMenu itemOpenMainLobbyMenu = MainLobbyMenu::Size;
    std::shared_ptr<const MenuLimitedData> multi_1_LimitedData;
    std::shared_ptr<const MenuLimitedData> multi_2_LimitedData;
    std::shared_ptr<const MenuLimitedData> multi_3_LimitedData;

  private:
    // The match's "OnResultConfirm" (back to the lobby), when a match is loaded.
    static void LeaveMatch();
};

}  // namespace rr
