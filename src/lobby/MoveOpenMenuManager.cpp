/*
 * Compares the player's level with the levels at which stakes and items open, and holds the lobby
 * tab to go to next. MainLobbyMenu::Size stands for no request throughout. Each check first clears
 * moveMainLobbyMenu and its own candidate tab, then sets the candidate on a match; the paired
 * callback copies it into moveMainLobbyMenu and leaves the match. Initialize has to run once the
 * game data is available, since it takes the stake records from there.
 */
#include "lobby/MoveOpenMenuManager.h"

#include "core/Common.h"
#include "core/Format.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "lobby/PopupDialogController.h"
#include "profile/UserInfo.h"

namespace rr {

void MoveOpenMenuManager::Reflect(engine::TypeBuilder<MoveOpenMenuManager>& t) {
    t.Field("moveMainLobbyMenu", &MoveOpenMenuManager::moveMainLobbyMenu)
        .Field("mainLobbyMenu", &MoveOpenMenuManager::mainLobbyMenu)
        .Field("itemOpenMainLobbyMenu", &MoveOpenMenuManager::itemOpenMainLobbyMenu);
    // CheckOpenMenu hands "OnMoveMenu" to the popup as text, so a rename has to change both
    // places.
    t.Call("OnMoveMenu", &MoveOpenMenuManager::OnMoveMenu)
        .Call("OnMoveItemOpenMenu", &MoveOpenMenuManager::OnMoveItemOpenMenu);
}

MoveOpenMenuManager* MoveOpenMenuManager::Instance() {
    return engine::Engine::Current().Singleton<MoveOpenMenuManager>("MoveOpenMenuManager");
}

void MoveOpenMenuManager::Initialize() {
    moveMainLobbyMenu = MainLobbyMenu::Size;
    mainLobbyMenu = MainLobbyMenu::Size;
    itemOpenMainLobbyMenu = MainLobbyMenu::Size;
    // Cleared before the data check, so an early return leaves no stale records; CheckOpenMenu
    // skips null ones.
    multi_1_LimitedData = multi_2_LimitedData = multi_3_LimitedData = nullptr;
    const GameDataBase* data = GameDataBase::GetInstance();
    if (data == nullptr) return;
    const auto& limits = data->menuLimitedDatase;
    auto record = [&](GamePlayMode mode) -> std::shared_ptr<const MenuLimitedData> {
        auto it = limits.find(mode);
        if (it != limits.end()) return it->second;
        engine::Log::Warning("MoveOpenMenuManager: no menu limit record for mode " + EnumName(mode));
        return nullptr;
    };
    multi_1_LimitedData = record(GamePlayMode::Multi_1);
    multi_2_LimitedData = record(GamePlayMode::Multi_2);
    multi_3_LimitedData = record(GamePlayMode::Multi_3);
}

bool MoveOpenMenuManager::CheckOpenMenu() {
    moveMainLobbyMenu = MainLobbyMenu::Size;
    mainLobbyMenu = MainLobbyMenu::Size;
    if (!Common::mainUserInfo) return false;
    int level = Common::mainUserInfo->level;
    const MenuLimitedData* record = nullptr;
    int index = -1;
    // The level must be equal, not just high enough, so a stake whose level was jumped over is not
    // offered. The first match wins: if Multi_1 and Multi_2 both opened at level 5, Multi_1 would
    // be announced with index 0.
    if (multi_1_LimitedData && level == multi_1_LimitedData->level) {
        record = multi_1_LimitedData.get();
        index = 0;
    } else if (multi_2_LimitedData && level == multi_2_LimitedData->level) {
        record = multi_2_LimitedData.get();
        index = 1;
    } else if (multi_3_LimitedData && level == multi_3_LimitedData->level) {
        record = multi_3_LimitedData.get();
        index = 2;
    }
    if (record == nullptr) return false;
    mainLobbyMenu = MainLobbyMenu::Multi;
    // The index ties the record to its prize, so Common::multiPrize must keep the order Multi_1,
    // Multi_2, Multi_3.
    std::string prize = FormatInteger(Common::multiPrize[static_cast<std::size_t>(index)], "#,###");
    PopupDialogController::Create(record->title, FormatText(record->message, {prize}), PopupType::MB_OKCancle,
                                  node(), "OnMoveMenu", "");
    return true;
}

bool MoveOpenMenuManager::CheckOpenItem() {
    moveMainLobbyMenu = MainLobbyMenu::Size;
    itemOpenMainLobbyMenu = MainLobbyMenu::Size;
    if (!Common::mainUserInfo) return false;
    int level = Common::mainUserInfo->level;
    const GameDataBase* data = GameDataBase::GetInstance();
    if (data == nullptr) return false;
    // Keys 0 .. count - 1 of a table, in order.
    auto opensAt = [level](const auto& table) {
        // Counts on keys that start at 0 without gaps: a table of three keyed 1, 2, 3 would be
        // asked for 0, 1, 2, and key 3 would never be looked at.
        for (int key = 0; key < static_cast<int>(table.size()); ++key) {
            auto it = table.find(key);
            if (it != table.end() && it->second && it->second->limitLevel == level) return true;
        }
        return false;
    };
    if (opensAt(data->rifleDatase) || opensAt(data->bulletDatase) || opensAt(data->armDatase) ||
        opensAt(data->helpItemDatase)) {
        // No popup is made here, unlike in CheckOpenMenu; the tab waits until OnMoveItemOpenMenu
        // is called.
        itemOpenMainLobbyMenu = MainLobbyMenu::ItemShop;
        return true;
    }
    return false;
}

void MoveOpenMenuManager::OnMoveMenu() {
    // Set before LeaveMatch, so the request is already in place when the match handles its
    // message.
    moveMainLobbyMenu = mainLobbyMenu;
    LeaveMatch();
}

void MoveOpenMenuManager::OnMoveItemOpenMenu() {
    moveMainLobbyMenu = itemOpenMainLobbyMenu;
    LeaveMatch();
}

void MoveOpenMenuManager::LeaveMatch() {
    // Found by its registered name: the match sits above this module.
    for (const auto& root : engine::Engine::Current().roots()) {
        for (engine::Component* component : root->GetComponentsInChildren<engine::Component>()) {
            // Stops at the first component found, so the message goes out once. With none found
            // nothing is sent, and the request stays set.
            if (component->TypeName() == "InGameManager") {
                engine::SendMessage(component->node(), "OnResultConfirm");
                return;
            }
        }
    }
}

}  // namespace rr
