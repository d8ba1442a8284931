/*
 * Decides what may be listed, sold and repaired, working on the profile and records passed in and
 * keeping no state of its own. An item purchase runs from the record lookup through SecondTapBuys
 * and CheckFunds before the profile is touched; a repair goes through QuoteRepair and the same
 * funds check. The functions that change the profile test first and write last, which is what lets
 * false mean that nothing changed.
 */
#include "lobby/ShopRules.h"

#include <algorithm>
#include <climits>

#include "core/Common.h"
#include "data/GameDataBase.h"
#include "profile/UserInfo.h"

namespace rr::shop_rules {
namespace {

// Callers put this first in an && chain, so the subscript after it runs only for an index the
// array has.
bool InRange(const auto& array, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < array.size();
}

}  // namespace

bool IsOwned(const UserInfo& user, MainMenuTab tab, int index) {
    switch (tab) {
        case MainMenuTab::Rifle:
            // Only -1 means not owned here: a rifle worn down to 0 still counts as owned.
            return InRange(user.riffleDurability, index) && user.riffleDurability[index] != -1;
        case MainMenuTab::Bullet:
            return InRange(user.bulletCount, index) && user.bulletCount[index] > 0;
        case MainMenuTab::Gear:
            return InRange(user.arm, index) && user.arm[index];
        default:
            return false;
    }
}

int EquippedIndex(const UserInfo& user, MainMenuTab tab) {
    switch (tab) {
        case MainMenuTab::Rifle:
            return user.currentRiffleIndex;
        case MainMenuTab::Bullet:
            return user.currentBulletIndex;
        case MainMenuTab::Gear:
            return user.currentArmIndex;
        default:
            return -1;
    }
}

const ItemData* Item(const GameDataBase& data, MainMenuTab tab, int index) {
    switch (tab) {
        case MainMenuTab::Rifle:
            return data.GetRifleData(index);
        case MainMenuTab::Bullet:
            return data.GetBulletData(index);
        case MainMenuTab::Gear:
            return data.GetArmData(index);
        case MainMenuTab::HelpItem:
            return data.GetHelpItemData(index);
        default:
            return nullptr;
    }
}

std::vector<int> ListedItems(const UserInfo& user, const GameDataBase& data, MainMenuTab tab,
                             SubMenuTab sub) {
    std::vector<int> keys;
    auto collect = [&](const auto& table) {
        for (const auto& [key, record] : table) {
            if (!record) continue;
            // An item with both prices appears under Standard and Premium; one with neither can
            // appear only under Owned.
            const bool take = sub == SubMenuTab::Standard  ? record->gold != 0
                              : sub == SubMenuTab::Premium ? record->dia != 0
                              : sub == SubMenuTab::Owned   ? IsOwned(user, tab, key)
                                                           : false;
            if (take) keys.push_back(key);
        }
    };
    switch (tab) {
        case MainMenuTab::Rifle:
            collect(data.rifleDatase);
            break;
        case MainMenuTab::Bullet:
            collect(data.bulletDatase);
            break;
        case MainMenuTab::Gear:
            collect(data.armDatase);
            break;
        default:
            return keys;
    }
    // The equipped item leads the list so it is what the player sees selected first.
    const int equipped = EquippedIndex(user, tab);
    // With keys 0, 1, 2, 3 and item 2 equipped, the rotate gives 2, 0, 1, 3, so the others keep
    // their order. When the equipped item is not under this sub tab, the list stays as it is.
    if (auto it = std::find(keys.begin(), keys.end(), equipped); it != keys.end())
        std::rotate(keys.begin(), it, it + 1);
    return keys;
}

bool SecondTapBuys(const UserInfo& user, MainMenuTab tab, const ItemData& item) {
    if (user.level < item.limitLevel) return false;
    const int i = item.index;
    switch (tab) {
        case MainMenuTab::Rifle:
            return i > 0 && InRange(user.riffleDurability, i) && user.riffleDurability[i] < 0;
        case MainMenuTab::Bullet:
            // Bullets can be bought again only once the count is down to 0; with 1 left a second
            // tap does not buy.
            return i > 0 && InRange(user.bulletCount, i) && user.bulletCount[i] < 1;
        case MainMenuTab::Gear:
            return i > 0 && InRange(user.arm, i) && !user.arm[i];
        case MainMenuTab::HelpItem:
            return true;
        default:
            return false;
    }
}

RepairQuote QuoteRepair(const RifleData& rifle, int durability) {
    RepairQuote quote;
    if (rifle.repairDurabilityDia >= 1)
        quote.buyType = BuyType::Dia;
    else if (rifle.repairDurabilityGold >= 1)
        quote.buyType = BuyType::Gold;
    else
        quote.none = true;
    // Tested before the durability check, so a rifle that never wears quotes -1 even at durability
    // 100, where another rifle quotes 0.
    if (rifle.durability == -1) {
        quote.price = -1;
        return quote;
    }
    if (durability > 99 || quote.none) return quote;
    quote.price = quote.buyType == BuyType::Dia ? rifle.GetRepairPriceDia(durability)
                                                : rifle.GetRepairPriceGold(durability);
    return quote;
}

Shortfall CheckFunds(const UserInfo& user, int gold, int dia) {
    // A gold amount above 0 decides alone and dia is not looked at. Amounts of 0 or less pass as
    // affordable, so callers must reject such prices themselves.
    if (gold > 0) return user.gold < gold ? Shortfall::Gold : Shortfall::None;
    if (dia > 0 && user.cash < dia) return Shortfall::Dia;
    return Shortfall::None;
}

bool BuyItem(UserInfo& user, const GameDataBase& data, MainMenuTab tab, int index) {
    const ItemData* item = Item(data, tab, index);
    if (item == nullptr || !SecondTapBuys(user, tab, *item)) return false;
    // An item without a price has to stop here, since CheckFunds would let it through.
    if (item->gold <= 0 && item->dia <= 0) return false;
    // Gold wins when both prices are set: 300 gold and 5 dia is checked as 300 gold and 0 dia.
    if (CheckFunds(user, item->gold > 0 ? item->gold : 0, item->gold > 0 ? 0 : item->dia) != Shortfall::None)
        return false;
    user.BuyItem(tab, index);
    return true;
}

bool RepairRifle(UserInfo& user, const RifleData& rifle) {
    if (!InRange(user.riffleDurability, rifle.index)) return false;
    const int durability = user.riffleDurability[rifle.index];
    if (durability < 0) return false;  // not owned
    const RepairQuote quote = QuoteRepair(rifle, durability);
    // A rifle that never wears has nothing to repair: its -1 must never reach the profile.
    if (quote.none || quote.price < 0 || durability > 99) return false;
    const bool gold = quote.buyType == BuyType::Gold;
    if (CheckFunds(user, gold ? quote.price : 0, gold ? 0 : quote.price) != Shortfall::None) return false;
    user.rifleRepair(rifle, quote.buyType, quote.price);
    return true;
}

bool BuyGoldPack(UserInfo& user, const ShopData& pack) {
    // A negative price would add dia in the subtraction below; a price of 0 is accepted.
    if (pack.type != ShopData::ChargeType::_Gold || pack.index < 0 || pack.price < 0) return false;
    if (user.cash < pack.price) return false;
    // Added in 64 bits because the sum can pass the int range: 2147483000 plus 1000 is 2147484000,
    // which is then capped at INT_MAX, 2147483647.
    const long long gold = static_cast<long long>(user.gold) + pack.totalValue();
    user.cash -= pack.price;
    user.gold = static_cast<int>(std::min<long long>(gold, INT_MAX));
    // Both balances change in one save, so a kill between them can neither take dia nor give gold alone.
    user.SaveData();
    return true;
}

bool ShouldOpenPackageShop(bool isFirstPlay, const UserInfo& user, const GameDataBase& data, int r) {
    if (isFirstPlay) return false;
    bool anyLeft = false;
    // A shown bundle whose key lies outside the user's package array counts as not bought.
    for (const auto& [key, package] : data.packageDatase)
        if (package && package->isShow && !(InRange(user.package, key) && user.package[key])) anyLeft = true;
    if (!anyLeft) return false;
    // The bound is inclusive: a chance of 30 opens the shop for r from 1 to 30.
    return r <= Common::randomShowPackageProbability;
}

}  // namespace rr::shop_rules
