#pragma once
#include <vector>

#include "core/Enums.h"

namespace rr {

class UserInfo;
class GameDataBase;
struct ItemData;
struct RifleData;
struct ShopData;

// The equipment screen's and the shops' decisions, apart from their widgets: what is listed, what a tap
// does, what a repair costs and what a purchase changes. The screens show; these decide.
namespace shop_rules {

// Owned as the item lists count it: a rifle with a durability, a bullet with bullets left, a flagged gear.
bool IsOwned(const UserInfo& user, MainMenuTab tab, int index);
// The equipped index of a kind (-1 for help items, which are never equipped).
int EquippedIndex(const UserInfo& user, MainMenuTab tab);
// The record of a kind (null when the table has none).
const ItemData* Item(const GameDataBase& data, MainMenuTab tab, int index);

// The item indices a sub tab lists, in table order with the equipped item moved to the front. Standard
// lists gold items, Premium dia items, Owned what the player has: a free default is listed only as owned.
std::vector<int> ListedItems(const UserInfo& user, const GameDataBase& data, MainMenuTab tab, SubMenuTab sub);

// Whether a second tap on an item asks to buy it: not owned (the free defaults always are) and the player's
// level reached. Help items are packs and may always be bought again once the level is reached.
bool SecondTapBuys(const UserInfo& user, MainMenuTab tab, const ItemData& item);

// The repair currency of a rifle and its price at a durability: `none` for a rifle that has no repair
// price, price -1 for one that never wears, 0 when nothing is worn.
struct RepairQuote {
    bool none = false;
    BuyType buyType = BuyType::Gold;
    int price = 0;
};
RepairQuote QuoteRepair(const RifleData& rifle, int durability);

// What stops a payment of `gold` or `dia` (whichever is above 0, gold first).
enum class Shortfall { None, Gold, Dia };
Shortfall CheckFunds(const UserInfo& user, int gold, int dia);

// Buys an item with the player's money, checking again at the moment of payment: false (and nothing
// changed) when it is already owned, the level is too low or the money is short.
bool BuyItem(UserInfo& user, const GameDataBase& data, MainMenuTab tab, int index);
// Repairs the rifle at its quoted price; false (and nothing changed) when there is nothing to repair, it
// never wears, or the money is short.
bool RepairRifle(UserInfo& user, const RifleData& rifle);
// Pays a gold pack's dia and grants its gold in one save; false (nothing changed) when dia is short or the
// record is not a shown gold pack.
bool BuyGoldPack(UserInfo& user, const ShopData& pack);

// Whether the package shop pops up at a lobby start: never on the first visit of a new install, never when
// every shown bundle is bought, otherwise when r (1 to 99) is at most the chance.
bool ShouldOpenPackageShop(bool isFirstPlay, const UserInfo& user, const GameDataBase& data, int r);

}  // namespace shop_rules
}  // namespace rr
