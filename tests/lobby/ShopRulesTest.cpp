/*
 * Exercises the shop's rules without touching its screens: what each tab lists, what counts as
 * owned, what a purchase or repair costs, and when the package shop opens by itself. The rules are
 * free functions that take the profile and the game data, so each test writes the profile fields
 * directly, calls a rule and compares the fields afterwards. Most prices and limits are read from
 * the shipped data rather than written as numbers, which keeps the tests valid when an item is
 * rebalanced. Item key 0 is the free default among rifles, bullets and gear.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "lobby/LobbyFixture.h"
#include "lobby/ShopRules.h"

namespace rr::test {
namespace {

namespace rules = shop_rules;

// The shipped data and a new player's profile (saved in the test's own data folder).
class ShopRules : public LobbyScene {
  protected:
    // Bound to the object in use when the fixture is built. Pointing Common::mainUserInfo at
    // another profile does not move this reference.
    UserInfo& user = *Common::mainUserInfo;
    GameDataBase& data = *GameDataBase::GetInstance();

    // The profile as saved (loading puts a new profile in use; the one under test is put back).
    UserInfo Reloaded() const {
        // This copy of the pointer also keeps the profile alive while loading replaces the global
        // one. Without it the fixture's user reference could be left dangling.
        std::shared_ptr<UserInfo> inUse = Common::mainUserInfo;
        UserInfo().LoadData();
        // Copied by value before the pointer is put back, so the result doesn't depend on the
        // loaded profile staying in use.
        UserInfo saved = *Common::mainUserInfo;
        Common::mainUserInfo = inUse;
        return saved;
    }
};

// ------------------------------------------------------------------------------------------------ lists

TEST_F(ShopRules, AFreeDefaultIsListedOnlyUnderOwned) {
    struct Case {
        MainMenuTab tab;
        SubMenuTab sub;
        bool listsDefault;
    };
    const Case cases[] = {
        {MainMenuTab::Rifle, SubMenuTab::Standard, false}, {MainMenuTab::Rifle, SubMenuTab::Premium, false},
        {MainMenuTab::Rifle, SubMenuTab::Owned, true},     {MainMenuTab::Bullet, SubMenuTab::Standard, false},
        {MainMenuTab::Bullet, SubMenuTab::Owned, true},    {MainMenuTab::Gear, SubMenuTab::Premium, false},
        {MainMenuTab::Gear, SubMenuTab::Owned, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.tab)) + "/" + std::string(EnumName(c.sub)));
        const std::vector<int> listed = rules::ListedItems(user, data, c.tab, c.sub);
        // Counting instead of searching also catches a default that is listed twice under Owned.
        EXPECT_EQ(std::count(listed.begin(), listed.end(), 0), c.listsDefault ? 1 : 0);
    }
    // Standard lists exactly the gold items, Premium exactly the dia items.
    for (int key : rules::ListedItems(user, data, MainMenuTab::Rifle, SubMenuTab::Standard))
        EXPECT_NE(data.GetRifleData(key)->gold, 0) << key;
    for (int key : rules::ListedItems(user, data, MainMenuTab::Rifle, SubMenuTab::Premium))
        EXPECT_NE(data.GetRifleData(key)->dia, 0) << key;
}

TEST_F(ShopRules, TheEquippedItemLeadsTheListAndTheRestKeepTheirOrder) {
    const std::vector<int> before = rules::ListedItems(user, data, MainMenuTab::Rifle, SubMenuTab::Standard);
    ASSERT_GE(before.size(), 3u);
    const int third = before[2];
    // Any durability other than -1 makes the rifle owned. It has to be owned as well as equipped
    // for the Owned list checked at the end.
    user.riffleDurability[static_cast<std::size_t>(third)] = 100;
    user.currentRiffleIndex = third;
    const std::vector<int> after = rules::ListedItems(user, data, MainMenuTab::Rifle, SubMenuTab::Standard);
    ASSERT_EQ(after.size(), before.size());
    // With the list [a, b, c] and c equipped, the result must be [c, a, b]. Swapping the first and
    // third entries would give [c, b, a] and fail.
    EXPECT_EQ(after[0], third);
    EXPECT_EQ(after[1], before[0]);
    EXPECT_EQ(after[2], before[1]);
    // Owned lists the default rifle and the bought one, the equipped first.
    EXPECT_EQ(rules::ListedItems(user, data, MainMenuTab::Rifle, SubMenuTab::Owned),
              (std::vector<int>{third, 0}));
}

TEST_F(ShopRules, ABulletWithNoneLeftIsNotOwned) {
    const int bullet = 1;
    // Ownership of bullets follows from the count, where 0 means none. Rifles differ: their
    // durability may be 0 and they are still owned.
    user.bulletCount[bullet] = 0;
    EXPECT_FALSE(rules::IsOwned(user, MainMenuTab::Bullet, bullet));
    const auto owned = rules::ListedItems(user, data, MainMenuTab::Bullet, SubMenuTab::Owned);
    EXPECT_EQ(std::count(owned.begin(), owned.end(), bullet), 0);
    user.bulletCount[bullet] = 1;
    EXPECT_TRUE(rules::IsOwned(user, MainMenuTab::Bullet, bullet));
}

// --------------------------------------------------------------------------------------------- buying

TEST_F(ShopRules, ASecondTapBuysOnlyWhatIsNotOwnedAndWithinTheLevel) {
    const RifleData& rifle = *data.GetRifleData(1);
    // Guards the step below, which needs a valid level under the limit. With a limit of 1 it would
    // set the level to 0.
    ASSERT_GT(rifle.limitLevel, 1);
    user.level = rifle.limitLevel - 1;
    EXPECT_FALSE(rules::SecondTapBuys(user, MainMenuTab::Rifle, rifle)) << "level lock";
    // The limit itself is enough: a rifle with limit 5 is refused at level 4 and offered at level
    // 5.
    user.level = rifle.limitLevel;
    EXPECT_TRUE(rules::SecondTapBuys(user, MainMenuTab::Rifle, rifle));
    // Only -1 stands for "not owned". A rifle worn down to 0 needs a repair, so the second tap
    // must not buy it again.
    user.riffleDurability[1] = 0;  // owned, worn out
    EXPECT_FALSE(rules::SecondTapBuys(user, MainMenuTab::Rifle, rifle));
    EXPECT_FALSE(rules::SecondTapBuys(user, MainMenuTab::Rifle, *data.GetRifleData(0))) << "the free default";
    EXPECT_FALSE(rules::SecondTapBuys(user, MainMenuTab::Gear, *data.GetArmData(0)));
}

TEST_F(ShopRules, BuyingChecksTheMoneyAtPaymentAndChargesOnce) {
    const RifleData& rifle = *data.GetRifleData(1);
    user.level = rifle.limitLevel;
    // One gold short, so the purchase is refused as a whole: neither the gold nor the durability
    // may change.
    user.gold = rifle.gold - 1;
    EXPECT_FALSE(rules::BuyItem(user, data, MainMenuTab::Rifle, 1));
    EXPECT_EQ(user.riffleDurability[1], -1);
    EXPECT_EQ(user.gold, rifle.gold - 1);

    // The 5 extra gold left afterwards shows that exactly the price was taken.
    user.gold = rifle.gold + 5;
    EXPECT_TRUE(rules::BuyItem(user, data, MainMenuTab::Rifle, 1));
    EXPECT_EQ(user.gold, 5);
    EXPECT_EQ(user.riffleDurability[1], rifle.durability);
    // A second confirmation finds the rifle owned: nothing is charged again.
    user.gold = rifle.gold;
    EXPECT_FALSE(rules::BuyItem(user, data, MainMenuTab::Rifle, 1));
    EXPECT_EQ(user.gold, rifle.gold);
    // The test never saves by itself, so finding the rifle in the reloaded profile proves that the
    // purchase did.
    EXPECT_EQ(Reloaded().riffleDurability[1], rifle.durability);
}

TEST_F(ShopRules, ABulletPackSetsTheCountToItsSize) {
    const BulletData& bullet = *data.GetBulletData(1);
    user.level = bullet.limitLevel;
    user.gold = bullet.gold;
    ASSERT_TRUE(rules::BuyItem(user, data, MainMenuTab::Bullet, 1));
    // The purchase starts from none, and the pack's size becomes the count. The refusal further
    // down keeps a pack from replacing bullets that are still there.
    EXPECT_EQ(user.bulletCount[1], bullet.count);
    EXPECT_EQ(user.gold, 0);
    // Bullets are bought only when none are left.
    user.gold = bullet.gold;
    EXPECT_FALSE(rules::BuyItem(user, data, MainMenuTab::Bullet, 1));
    EXPECT_EQ(user.bulletCount[1], bullet.count);
}

TEST_F(ShopRules, HelpItemPacksAddToTheirCounter) {
    const HelpItemData& wind = *data.GetHelpItemData(0);
    ASSERT_EQ(wind.helpItemType, HelpItemType::DiableWind);
    user.level = wind.limitLevel;
    // Enough for exactly two packs, so the third attempt fails on money alone.
    user.gold = wind.gold * 2;
    user.noWindItemCount = 1;
    ASSERT_TRUE(rules::BuyItem(user, data, MainMenuTab::HelpItem, 0));
    ASSERT_TRUE(rules::BuyItem(user, data, MainMenuTab::HelpItem, 0));
    // Unlike bullets, help items can be bought while some are held, and the packs add up. Starting
    // from 1, two packs of 3 would give 7.
    EXPECT_EQ(user.noWindItemCount, 1 + 2 * wind.count);
    EXPECT_EQ(user.gold, 0);
    EXPECT_FALSE(rules::BuyItem(user, data, MainMenuTab::HelpItem, 0)) << "no gold left";
}

// --------------------------------------------------------------------------------------------- repair

TEST_F(ShopRules, RepairPrices) {
    // The price is the lost durability divided by useDurability, times the repair price. At 80 of
    // 100 that is 20 / 2 * 10 = 100 gold, and at 0 it is 100 / 2 * 10 = 500.
    RifleData gold;
    gold.index = 1;
    gold.durability = 100;
    gold.useDurability = 2;
    gold.repairDurabilityGold = 10;
    RifleData dia = gold;
    // This rifle has both prices, and the dia price wins: 20 / 2 * 3 = 30 dia.
    dia.repairDurabilityDia = 3;
    RifleData never = gold;
    // A durability of -1 in the data marks a rifle that never wears. Its quote has a price of -1,
    // which is different from the 0 quoted at full durability.
    never.durability = -1;
    RifleData none = gold;
    // With neither a gold nor a dia price there is nothing to quote, and the none flag says so.
    // The price of 0 alone would look like a rifle at full durability.
    none.repairDurabilityGold = 0;
    struct Case {
        const char* what;
        const RifleData& rifle;
        int durability;
        bool none;
        BuyType type;
        int price;
    };
    const Case cases[] = {
        {"full", gold, 100, false, BuyType::Gold, 0},
        {"worn", gold, 80, false, BuyType::Gold, 100},
        {"broken", gold, 0, false, BuyType::Gold, 500},
        {"dia first", dia, 80, false, BuyType::Dia, 30},
        {"never wears", never, 100, false, BuyType::Gold, -1},
        {"no price", none, 50, true, BuyType::Gold, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const rules::RepairQuote quote = rules::QuoteRepair(c.rifle, c.durability);
        EXPECT_EQ(quote.none, c.none);
        // A quote without a price has no meaningful currency, so its type is left unchecked.
        if (!c.none) {
            EXPECT_EQ(quote.buyType, c.type);
        }
        EXPECT_EQ(quote.price, c.price);
    }
}

TEST_F(ShopRules, RepairingANeverWearingRifleChangesNothing) {
    const RifleData& free = *data.GetRifleData(0);
    // The test depends on the default rifle being one that never wears. If the shipped data
    // changes, this stops the test with a clear cause.
    ASSERT_EQ(free.durability, -1);
    user.gold = 1000;
    const int durability = user.riffleDurability[0];
    EXPECT_FALSE(rules::RepairRifle(user, free));
    EXPECT_EQ(user.riffleDurability[0], durability);
    EXPECT_EQ(user.gold, 1000);
    // The profile's own repair refuses it too: a -1 there would mean "not owned".
    user.rifleRepair(free, BuyType::Gold, -1);
    EXPECT_EQ(user.riffleDurability[0], durability);
    EXPECT_EQ(user.gold, 1000);
}

TEST_F(ShopRules, RepairingAWornRiflePaysItsPriceOnce) {
    const RifleData& rifle = *data.GetRifleData(1);
    user.riffleDurability[1] = 60;
    const rules::RepairQuote quote = rules::QuoteRepair(rifle, 60);
    // A price of 0 or -1 would make the payment below meaningless, so the worn rifle must have a
    // real one.
    ASSERT_GT(quote.price, 0);
    user.gold = quote.price - 1;
    // Both currencies are one short, so the refusal holds whichever one the quote names. Only the
    // quoted currency is then raised to the exact price.
    user.cash = quote.price - 1;
    EXPECT_FALSE(rules::RepairRifle(user, rifle)) << "short";
    EXPECT_EQ(user.riffleDurability[1], 60);
    (quote.buyType == BuyType::Gold ? user.gold : user.cash) = quote.price;
    EXPECT_TRUE(rules::RepairRifle(user, rifle));
    EXPECT_EQ(user.riffleDurability[1], rifle.durability);
    EXPECT_EQ(quote.buyType == BuyType::Gold ? user.gold : user.cash, 0);
    EXPECT_FALSE(rules::RepairRifle(user, rifle)) << "already at full durability";
}

// ------------------------------------------------------------------------------------------ the shops

ShopData GoldPack(int value, int bonus, int price) {
    ShopData pack;
    pack.index = 9;
    pack.type = ShopData::ChargeType::_Gold;
    pack.value = value;
    pack.bonus = bonus;
    pack.price = price;
    pack.isShow = true;
    return pack;
}

TEST_F(ShopRules, AGoldPackPaidWithExactlyTheDiaHeldLeavesNoneAndSavesBoth) {
    const ShopData pack = GoldPack(1000, 20, 50);
    // The bonus is a percentage of the value: 20 percent of 1000 is 200, which makes 1200 in
    // total.
    EXPECT_EQ(pack.bonusValue(), 200);
    EXPECT_EQ(pack.totalValue(), 1200);
    // Holding exactly the price must be enough, so the comparison can't be a strict one. The 7
    // gold held before shows that the pack adds to the gold: 7 + 1200 = 1207.
    user.cash = 50;
    user.gold = 7;
    ASSERT_TRUE(rules::BuyGoldPack(user, pack));
    EXPECT_EQ(user.cash, 0);
    EXPECT_EQ(user.gold, 1207);
    const UserInfo saved = Reloaded();
    EXPECT_EQ(saved.cash, 0);
    EXPECT_EQ(saved.gold, 1207);
    // Dia is checked at payment: the second buy finds none and changes nothing.
    EXPECT_FALSE(rules::BuyGoldPack(user, pack));
    EXPECT_EQ(user.gold, 1207);
    EXPECT_EQ(user.cash, 0);
}

TEST_F(ShopRules, ADiaPackIsNeverSoldForDia) {
    ShopData pack = GoldPack(100, 0, 10);
    // Ten times the needed dia is held, so only the pack's type can be the reason for the refusal.
    pack.type = ShopData::ChargeType::_Dia;
    user.cash = 100;
    EXPECT_FALSE(rules::BuyGoldPack(user, pack));
    EXPECT_EQ(user.cash, 100);
}

TEST_F(ShopRules, ThePackageShopNeverOpensOnTheFirstVisitAndAboutOneInTenLater) {
    for (int r = 1; r <= 99; ++r)
        EXPECT_FALSE(rules::ShouldOpenPackageShop(true, user, data, r)) << r;
    // A seeded draw as the lobby makes it.
    engine::RandomSource random;
    // A fixed seed gives the same 2000 draws on each run, so the range check below can't fail by
    // chance.
    random.Seed(12345);
    int shown = 0;
    const int visits = 2000;
    for (int i = 0; i < visits; ++i)
        shown += rules::ShouldOpenPackageShop(false, user, data, random.Range(1, 100)) ? 1 : 0;
    // One visit in ten would be 200 of 2000. The bounds accept 141 to 259, wide enough for the
    // spread of the draw and narrow enough to notice a different rate.
    EXPECT_GT(shown, visits * 7 / 100);
    EXPECT_LT(shown, visits * 13 / 100);
    // The edge of the rule: draws of 1 to 10 out of 100 open the shop, and 11 is the first that
    // doesn't.
    EXPECT_TRUE(rules::ShouldOpenPackageShop(false, user, data, 10));
    EXPECT_FALSE(rules::ShouldOpenPackageShop(false, user, data, 11));
    // Every bundle bought: never.
    for (auto&& bought : user.package)
        bought = true;
    // A draw of 1 would open the shop if a bundle were left, so the refusal comes from the bought
    // bundles.
    EXPECT_FALSE(rules::ShouldOpenPackageShop(false, user, data, 1));
}

}  // namespace
}  // namespace rr::test
