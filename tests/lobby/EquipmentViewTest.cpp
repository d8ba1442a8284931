/*
 * Checks the lobby's Equipment tab: listing, selecting, buying, repairing and equipping rifles and
 * bullets, and buying help items. Tests write levels, gold and owned items into the shared
 * profile, open the tab through the lobby's button and call the view's handlers as taps would. The
 * first tap on an item selects it, and a second tap on the same one asks to buy. A purchase or
 * repair is carried out when the popup is confirmed, through a handler stored by name, so several
 * tests also call that handler directly to show that a repeated or late answer takes nothing.
 */
#include <gtest/gtest.h>

#include "core/Format.h"
#include "lobby/ChargeShopContainer.h"
#include "lobby/EquipmentViewContainer.h"
#include "lobby/HelpItemContainer.h"
#include "lobby/ItemIconContainer.h"
#include "lobby/LobbyFixture.h"
#include "lobby/ShopRules.h"
#include "text/StringDatabase.h"
#include "ui/Button.h"
#include "ui/Grid.h"
#include "ui/Label.h"

namespace rr::test {
namespace {

// The shipped lobby on its Equipment tab.
class EquipmentView : public LobbyScene {
  protected:
    // Also fills the lobby member, which some tests use for the shop and the back key. The lobby
    // holds the container as a node, so the component is fetched from it; the result is null when
    // a step fails.
    EquipmentViewContainer* Open() {
        lobby = OpenLobby();
        if (lobby == nullptr) return nullptr;
        lobby->SelectedMainLobbyButton(Find("UI Root/BottomAnchor/Equipment"));
        Frame();
        return lobby->equipmentViewContainer
                   ? lobby->equipmentViewContainer->GetComponent<EquipmentViewContainer>()
                   : nullptr;
    }
    // The icons of the list, in grid order.
    std::vector<engine::Node*> Icons(EquipmentViewContainer* view) const {
        // Hidden icons and icons about to be destroyed are left out, so a rebuilt list is not
        // mixed with the one it replaces.
        std::vector<engine::Node*> icons;
        for (const auto& child : view->itemGrid->node()->children())
            if (child->activeSelf() && !child->destroying()) icons.push_back(child.get());
        return icons;
    }
    // An icon's node is named after the item's index in the data, not its place in the grid. Null
    // means that the item is not listed on the current tab.
    engine::Node* Icon(EquipmentViewContainer* view, int index) const {
        for (engine::Node* icon : Icons(view))
            if (icon->name() == std::to_string(index)) return icon;
        return nullptr;
    }
    // A missing node or button also gives false.
    static bool Enabled(engine::Node* node) {
        auto* button = node != nullptr ? node->GetComponent<ui::Button>() : nullptr;
        return button != nullptr && button->IsEnabled();
    }
    static std::string Text(engine::Node* node, const char* child = nullptr) {
        engine::Node* target = node != nullptr && child != nullptr ? node->Find(child) : node;
        auto* label = target != nullptr ? target->GetComponent<ui::Label>() : nullptr;
        return label != nullptr ? label->GetText() : "<none>";
    }
    // The frame after the tap lets the grid settle before its icons are read.
    void Tab(EquipmentViewContainer* view, const char* sub) {
        view->OnSelectedSubTab(view->subTabButtons->Find(sub));
        Frame();
    }

    // Null until Open has run.
    MainLobbyController* lobby = nullptr;
    // Bound after the LobbyScene constructor has run. It refers to the shared profile itself, so
    // what a test writes here is what the view reads.
    UserInfo& user = *Common::mainUserInfo;
    GameDataBase& data = *GameDataBase::GetInstance();
};

TEST_F(EquipmentView, OpensOnRiflesWithTheEquippedRifleFirstAndSelected) {
    const int bought = 2;
    // A durability of 0 or more marks a rifle as owned; -1 means not bought, as later tests check.
    user.riffleDurability[bought] = 100;
    user.currentRiffleIndex = bought;
    // Meets the rifle's level limit, so the level does not affect what is shown.
    user.level = data.GetRifleData(bought)->limitLevel;
    EquipmentViewContainer* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->currentMainTab, MainMenuTab::Rifle);
    EXPECT_EQ(view->currentSubTab, SubMenuTab::Standard);
    std::vector<engine::Node*> icons = Icons(view);
    ASSERT_FALSE(icons.empty());
    EXPECT_EQ(icons[0]->name(), std::to_string(bought));
    EXPECT_EQ(view->nowSelectedItem.get(), icons[0]);
    EXPECT_TRUE(icons[0]->Find("EquipmentBG")->activeSelf());
    EXPECT_TRUE(icons[0]->Find("SelectedLine")->activeSelf());
    // Rifle 0 is missing from the sales list but appears under Owned below.
    EXPECT_EQ(Icon(view, 0), nullptr) << "the free rifle is not sold";
    EXPECT_EQ(Text(view->itemNameLabel->node()), StringDatabase::GetString("RIFLE_2"));
    EXPECT_EQ(Text(view->rifleUseButton.get(), "Label"), StringDatabase::GetString("UI_Equipped"));
    // What is already equipped cannot be equipped again.
    EXPECT_FALSE(Enabled(view->rifleUseButton.get()));

    Tab(view, "Owned");
    icons = Icons(view);
    // The bought rifle and the free one, with the equipped one in front.
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0]->name(), std::to_string(bought));
    EXPECT_EQ(icons[1]->name(), "0");
}

TEST_F(EquipmentView, ASecondTapAsksToBuyAndTheReselectionAfterThePurchaseIsNoTap) {
    const RifleData& rifle = *data.GetRifleData(1);
    user.level = rifle.limitLevel;
    // Ten more than the price, so the remainder shows that the price was taken exactly once.
    user.gold = rifle.gold + 10;
    EquipmentViewContainer* view = Open();
    ASSERT_NE(view, nullptr);
    engine::Node* icon = Icon(view, 1);
    ASSERT_NE(icon, nullptr);
    // The first tap on this rifle; it selects and opens nothing.
    view->OnSelectedItem(icon);
    const int before = OpenPopups();
    EXPECT_EQ(Text(icon, "Price"), FormatInteger(rifle.gold, "#,#"));
    view->OnSelectedItem(icon);  // the second tap
    ASSERT_EQ(OpenPopups(), before + 1);
    PopupDialogController* question = LastPopup();
    EXPECT_EQ(question->confirmEventFuncName, "BuyItem");
    EXPECT_EQ(user.gold, rifle.gold + 10) << "nothing changes before the confirmation";
    question->OnConfirm();
    Frame();
    EXPECT_EQ(user.gold, 10);
    EXPECT_EQ(user.riffleDurability[1], rifle.durability);
    // Looked up again, because the purchase may have rebuilt the list and replaced the earlier
    // icon.
    EXPECT_TRUE(Icon(view, 1)->Find("Owned")->activeSelf());
    // The purchase re-selected the rifle; only the completion notice opened, no second question.
    EXPECT_EQ(LastPopup()->confirmEventFuncName, "");
    const int notices = OpenPopups();
    // A tap on the selected rifle now that it is owned: there is nothing left to buy, so no
    // question opens.
    view->OnSelectedItem(Icon(view, 1));
    EXPECT_EQ(OpenPopups(), notices);
    // A confirmation answered twice charges once.
    view->BuyItem();
    // The rifle is already owned, so the second answer leaves the remaining 10 gold alone.
    EXPECT_EQ(user.gold, 10);
}

TEST_F(EquipmentView, ALevelLockedItemShowsItsLevelAndCannotBeBought) {
    const RifleData& rifle = *data.GetRifleData(1);
    // One level short, with plenty of gold, so the level is the one thing that can block the
    // purchase.
    user.level = rifle.limitLevel - 1;
    user.gold = 1000000;
    EquipmentViewContainer* view = Open();
    ASSERT_NE(view, nullptr);
    engine::Node* icon = Icon(view, 1);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Text(icon, "Limited"), "LV." + std::to_string(rifle.limitLevel));
    EXPECT_FALSE(icon->Find("Price")->activeSelf());
    view->OnSelectedItem(icon);
    EXPECT_FALSE(Enabled(view->rifleBuyButton.get()));
    EXPECT_EQ(Text(view->rifleBuyButton.get(), "LimitedLabel"), "LV." + std::to_string(rifle.limitLevel));
    // Even the second tap, which would ask to buy an unlocked rifle, opens nothing.
    const int before = OpenPopups();
    view->OnSelectedItem(icon);
    EXPECT_EQ(OpenPopups(), before);
    EXPECT_EQ(user.riffleDurability[1], -1);
}

// Goes through the three states of the repair price: -1 for a rifle that never wears, 0 for one in
// full condition, and a positive amount for a worn one.
TEST_F(EquipmentView, RepairPanelShowsFreeZeroOrThePriceAndRepairsOnce) {
    const RifleData& rifle = *data.GetRifleData(1);
    user.level = rifle.limitLevel;
    user.riffleDurability[1] = 100;
    EquipmentViewContainer* view = Open();
    ASSERT_NE(view, nullptr);
    Tab(view, "Owned");
    engine::Node* repair = view->rifleRepairButton.get();

    view->OnSelectedItem(Icon(view, 0));  // never wears
    EXPECT_EQ(view->rifleRepairPrice, -1);
    EXPECT_TRUE(repair->Find("FreeValue")->activeSelf());
    EXPECT_EQ(Text(repair, "FreeValue"), StringDatabase::GetString("UI_Free"));
    EXPECT_FALSE(Enabled(repair));
    const int before = OpenPopups();
    // Calls the handler although the button is disabled, to show that the handler itself refuses.
    view->OnRifleRepair();
    EXPECT_EQ(OpenPopups(), before);
    EXPECT_EQ(user.riffleDurability[0], 100);

    view->OnSelectedItem(Icon(view, 1));  // full durability
    EXPECT_EQ(view->rifleRepairPrice, 0);
    EXPECT_EQ(Text(repair, "Value"), "0");
    view->OnRifleRepair();
    EXPECT_EQ(OpenPopups(), before);

    user.riffleDurability[1] = 40;
    user.gold = 100000;
    // The durability was changed behind the view's back, so the rifle is selected again to refresh
    // the panel. It is owned, so this is no request to buy.
    view->OnSelectedItem(Icon(view, 1));
    const int price = rifle.GetRepairPriceGold(40);
    ASSERT_GT(price, 0);
    EXPECT_EQ(Text(repair, "Value"), FormatInteger(price, "#,##0"));
    EXPECT_EQ(Text(view->rifleDurabilityLabel->node()), "40%");
    // The label's green follows the condition: 40 of 100 gives 0.4.
    EXPECT_FLOAT_EQ(view->rifleDurabilityLabel->color.g, 0.4f);
    view->OnRifleRepair();
    ASSERT_EQ(LastPopup()->confirmEventFuncName, "RifleRepair");
    LastPopup()->OnConfirm();
    Frame();
    EXPECT_EQ(user.riffleDurability[1], rifle.durability);
    EXPECT_EQ(user.gold, 100000 - price);
    // The rifle is in full condition by now, so the second answer has nothing to charge for.
    view->RifleRepair();  // answered twice
    EXPECT_EQ(user.gold, 100000 - price);
}

TEST_F(EquipmentView, AutoRepairDisablesTheManualRepair) {
    // Worn on purpose: with full durability the repair button would prove nothing about the
    // automatic setting.
    user.riffleDurability[1] = 50;
    user.level = data.GetRifleData(1)->limitLevel;
    EquipmentViewContainer* view = Open();
    ASSERT_NE(view, nullptr);
    Tab(view, "Owned");
    view->OnSelectedItem(Icon(view, 1));
    EXPECT_TRUE(Enabled(view->rifleRepairButton.get()));
    // Switching it on redraws the panel for the selected rifle, which must stay selected.
    view->OnAutoRepair();
    EXPECT_TRUE(user.isAutoRepair);
    EXPECT_TRUE(view->autoRepairCheckBoxUp->activeSelf());
    EXPECT_FALSE(Enabled(view->rifleRepairButton.get()));
    EXPECT_EQ(view->nowSelectedItem->name(), "1") << "the refresh is no second tap";
}

TEST_F(EquipmentView, ShortGoldLeadsToTheCurrencyShopOnTheGoldPage) {
    const RifleData& rifle = *data.GetRifleData(1);
    user.level = rifle.limitLevel;
    // One gold short, the closest amount that still has to be refused.
    user.gold = rifle.gold - 1;
    EquipmentViewContainer* view = Open();
    ASSERT_NE(view, nullptr);
    view->OnSelectedItem(Icon(view, 1));
    view->OnBuyItem();
    // The question is a different one from a purchase: confirming it leads to the shop, and the
    // rifle stays unbought.
    ASSERT_EQ(LastPopup()->confirmEventFuncName, "OnCharge");
    LastPopup()->OnConfirm();
    Frame();
    ChargeShopContainer* shop = lobby->chargeShopContainer.get();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_EQ(shop->chargeType, ShopData::ChargeType::_Gold);
    EXPECT_EQ(user.riffleDurability[1], -1);
}

TEST_F(EquipmentView, EquippingABulletAndTheBulletCountLabel) {
    const BulletData& bullet = *data.GetBulletData(1);
    user.level = bullet.limitLevel;
    // The count makes the bullet owned, so it is listed under Owned and can be equipped.
    user.bulletCount[1] = 7;
    EquipmentViewContainer* view = Open();
    ASSERT_NE(view, nullptr);
    // The main tab comes first, since the sub tab then filters the bullets and no longer the
    // rifles.
    view->OnSelectedMainTab(view->mainTabButtons->Find("Bullet"));
    Tab(view, "Owned");
    view->OnSelectedItem(Icon(view, 0));
    // Bullet 0 is not counted, so the label shows a word instead of a number.
    EXPECT_EQ(Text(view->bulletCountLabel->node()), StringDatabase::GetString("UI_Free"));
    view->OnSelectedItem(Icon(view, 1));
    EXPECT_EQ(Text(view->bulletCountLabel->node()), "x7");
    EXPECT_TRUE(view->abilityPowerMark->activeSelf());
    EXPECT_EQ(Text(view->abilityPowerMark.get(), "ValueLabel"), FormatNumber(bullet.power, "+#%"));
    // Better than the equipped standard round: the gain shows.
    EXPECT_TRUE(view->abilityPowerMark->Find("UPDiffLabel")->activeSelf());
    EXPECT_FALSE(view->abilityPowerMark->Find("DownDiffLabel")->activeSelf());
    // Equips whatever is selected, here bullet 1.
    view->SetEquipItem();
    EXPECT_EQ(user.currentBulletIndex, 1);
    EXPECT_EQ(Icons(view)[0]->name(), "1") << "the equipped bullet moves to the front";
}

TEST_F(EquipmentView, HelpItemsListEveryPackAndASecondTapBuysOne) {
    const HelpItemData& zoom = *data.GetHelpItemData(1);
    ASSERT_EQ(zoom.helpItemType, HelpItemType::Zoom);
    user.level = zoom.limitLevel;
    // Exactly the price, so the purchase has to bring the gold down to 0.
    user.gold = zoom.gold;
    user.zoomItemCount = 2;
    EquipmentViewContainer* view = Open();
    ASSERT_NE(view, nullptr);
    view->SelectMainTab(MainMenuTab::HelpItem);
    Frame();
    EXPECT_FALSE(view->mainItemGroup->activeSelf());
    EXPECT_TRUE(view->helpItemGroup->activeSelf());
    // One entry for each row of the data, whatever the player owns; each is named after its index.
    ASSERT_EQ(view->helpItemGrid->node()->children().size(), data.helpItemDatase.size());
    engine::Node* entry = view->helpItemGrid->node()->Find("1");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->Find("Zoom")->activeSelf());
    EXPECT_FALSE(entry->Find("DiableWind")->activeSelf());
    // The first tap selects the pack and shows the count already owned.
    view->OnSelectedHelpItem(entry);
    EXPECT_EQ(Text(view->helpItemCountLabel->node()), "2");
    EXPECT_EQ(Text(view->helpItemDescLabel->node()), StringDatabase::GetString("HELP_DESC_1"));
    view->OnSelectedHelpItem(entry);
    ASSERT_EQ(LastPopup()->confirmEventFuncName, "BuyItem");
    LastPopup()->OnConfirm();
    Frame();
    // A pack adds its own number of items to the two the player had.
    EXPECT_EQ(user.zoomItemCount, 2 + zoom.count);
    EXPECT_EQ(user.gold, 0);
    // The label has followed the purchase without another tap.
    EXPECT_EQ(Text(view->helpItemCountLabel->node()), std::to_string(2 + zoom.count));
}

TEST_F(EquipmentView, ThePopupSettingShowsItsBalancesAndCallsBackOnClose) {
    EquipmentViewContainer* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->closeButton->activeSelf()) << "the lobby's tab has no close button";
    user.gold = 1234567;
    user.cash = 89;
    // The amounts were set, but outside the popup this call leaves the labels at their zero.
    view->UpdateUserCoin();
    EXPECT_EQ(Text(view->userGoldLabel->node()), "0") << "balances are shown only in the popup";
    engine::Node* listener = engine.CreateNode("Listener");
    // Turns the tab already open into the popup: the close button and the background appear and
    // the balances are filled in.
    view->ShowAsPopup(listener, "UpdateUserInfo");
    EXPECT_TRUE(view->closeButton->activeSelf());
    EXPECT_TRUE(view->guardBG->activeSelf());
    EXPECT_EQ(Text(view->userGoldLabel->node()), "1,234,567");
    EXPECT_EQ(Text(view->userCashLabel->node()), "89");
    // Destruction takes effect with the frame, after which the lobby's reference reads null.
    view->OnClose();
    Frame();
    EXPECT_EQ(lobby->equipmentViewContainer.get(), nullptr) << "the popup is destroyed";
}

// One press of the back key closes one layer. The quit question must wait until the ability info
// and the shop are both closed.
TEST_F(EquipmentView, TheBackKeyClosesTheAbilityInfoThenTheShopBeforeAskingToQuit) {
    EquipmentViewContainer* view = Open();
    ASSERT_NE(view, nullptr);
    view->OnOpenAbilityInfoPopup();
    ASSERT_TRUE(view->AbilityInfoShown());
    lobby->OnBackKey();
    EXPECT_FALSE(view->AbilityInfoShown());
    // A popup here would mean that the key had closed the info and asked to quit in one press.
    EXPECT_EQ(OpenPopups(), 0);
    ASSERT_TRUE(lobby->OpenChargeShop(ShopData::ChargeType::_Gold));
    lobby->OnBackKey();
    EXPECT_FALSE(lobby->chargeShopContainer->IsOpen());
    EXPECT_EQ(OpenPopups(), 0);
    lobby->OnBackKey();
    EXPECT_EQ(OpenPopups(), 1) << "only now the quit question";
}

TEST_F(EquipmentView, NoPurchaseDuringAnOnlineBattle) {
    const RifleData& rifle = *data.GetRifleData(1);
    user.level = rifle.limitLevel;
    // Gold and level are both sufficient, so the battle is the one reason to refuse.
    user.gold = rifle.gold;
    EquipmentViewContainer* view = Open();
    ASSERT_NE(view, nullptr);
    view->OnSelectedItem(Icon(view, 1));
    view->OnBuyItem();
    ASSERT_EQ(LastPopup()->confirmEventFuncName, "BuyItem");
    // The battle begins while the question is open: neither a new question nor the old answer buys.
    GameManager::Instance()->gamePlayMode = GamePlayMode::Multi_2;
    view->OnBuyItem();
    EXPECT_EQ(LastPopup()->contextLabel->GetText(),
              StringDatabase::GetString("UI_MultiplayingItemCanNotBuyDesc"));
    // Calls the handler of the question that was opened before the battle, as a late confirmation
    // would.
    view->BuyItem();
    EXPECT_EQ(user.gold, rifle.gold);
    EXPECT_EQ(user.riffleDurability[1], -1);
}

}  // namespace
}  // namespace rr::test
