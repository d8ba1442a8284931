/*
 * Runs the equipment screen: it lists the items of a tab, previews the selected one and lets the
 * player buy, equip or repair. A tab choice passes through SelectMainTab to ResetMenu or
 * ShowHelpItems, which rebuild a grid and select its first entry; OnSelectedItem or SelectHelpItem
 * then fills the panels. Paying takes two steps: a question is asked and remembered in the pending
 * fields, then the dialog calls back by name and shop_rules applies the payment. nowSelectedItem,
 * isBuyItem and the buyItem prices are shared by these paths, so a selection has to come before a
 * purchase.
 */
#include "lobby/EquipmentViewContainer.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "core/Common.h"
#include "core/EnumNames.h"
#include "core/Format.h"
#include "core/GameManager.h"
#include "data/GameDataBase.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "lobby/ChargeShopContainer.h"
#include "lobby/HelpItemContainer.h"
#include "lobby/ItemIconContainer.h"
#include "lobby/LoadingTopPanel.h"
#include "lobby/LobbySeams.h"
#include "lobby/LobbyUi.h"
#include "lobby/MainLobbyController.h"
#include "lobby/PopupDialogController.h"
#include "lobby/ShopRules.h"
#include "profile/UserInfo.h"
#include "text/StringDatabase.h"
#include "ui/Button.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"

namespace rr {

using lobby_ui::SetActive;
using lobby_ui::SetChildActive;
using lobby_ui::SetChildLabelText;

namespace {

std::string Str(std::string_view key) {
    return StringDatabase::GetString(key);
}

// The prefix and the item's index together form the string key of its name: bullet 3 is looked up
// as "BULLET_3". Any tab other than the three named ones falls back to the help items.
const char* ItemKeyPrefix(MainMenuTab tab) {
    switch (tab) {
        case MainMenuTab::Rifle:
            return "RIFLE_";
        case MainMenuTab::Bullet:
            return "BULLET_";
        case MainMenuTab::Gear:
            return "GEAR_";
        default:
            return "HELP_";
    }
}

// Works on the numeric order of the enum, so the modes from Multi_1 to Multi_5 have to stay next
// to each other.
bool InOnlineMatch() {
    const int mode = static_cast<int>(GameManager::Instance()->gamePlayMode);
    return mode >= static_cast<int>(GamePlayMode::Multi_1) && mode <= static_cast<int>(GamePlayMode::Multi_5);
}

// Accepts a null node and a node without a Button, so callers can pass optional references without
// checking them first.
void SetButtonEnabled(engine::Node* node, bool enabled) {
    if (node == nullptr) return;
    if (auto* button = node->GetComponent<ui::Button>()) button->SetIsEnabled(enabled);
}

// A text that is not empty wins over the key, which lets OnBuyItem pass a finished sentence with
// an empty key. `confirm` is the name of a call on the listener and has to be registered in
// Reflect.
void Question(const std::string& textKey, engine::Node* listener, const std::string& confirm,
              const std::string& text = {}) {
    PopupDialogController::Create(Str("UI_DialogTitleMessage"), text.empty() ? Str(textKey) : text,
                                  PopupType::MB_OKCancle, listener, confirm, "OnCancel");
}

void Notice(const std::string& text) {
    PopupDialogController::Create(Str("UI_DialogTitleMessage"), text, PopupType::MB_OK, nullptr, "", "");
}

// A difference of abilities: a higher selected value shows its gain, a lower one its loss.
void ResetDiffDataValue(engine::Node* mark, float diff) {
    if (mark == nullptr) return;
    // The difference is equipped minus selected, so a positive one is a loss: 0.30 equipped
    // against 0.20 selected gives 0.10 and shows DownDiffLabel. The sign is dropped from the text
    // because the choice of label already tells it. Equal values hide both labels.
    const std::string text = FormatNumber(std::fabs(diff), "#%");
    SetChildActive(mark, "DownDiffLabel", diff > 0.0f);
    SetChildActive(mark, "UPDiffLabel", diff < 0.0f);
    if (diff > 0.0f) SetChildLabelText(mark, "DownDiffLabel", text);
    if (diff < 0.0f) SetChildLabelText(mark, "UPDiffLabel", text);
}

void ShowMark(engine::Node* mark, float value, float equipped) {
    // A mark whose value is 0 or less is left as it is, which means hidden, because OnSelectedItem
    // switches all the marks off before it calls here.
    if (mark == nullptr || value <= 0.0f) return;
    SetActive(mark, true);
    SetChildLabelText(mark, "ValueLabel", FormatNumber(value, "+#%"));
    ResetDiffDataValue(mark, equipped - value);
}

}  // namespace

void EquipmentViewContainer::Reflect(engine::TypeBuilder<EquipmentViewContainer>& t) {
    t.Field("mainTabButtons", &EquipmentViewContainer::mainTabButtons)
        .Field("subTabButtons", &EquipmentViewContainer::subTabButtons)
        .Field("mainItemGroup", &EquipmentViewContainer::mainItemGroup)
        .Field("helpItemGroup", &EquipmentViewContainer::helpItemGroup)
        .Field("itemGrid", &EquipmentViewContainer::itemGrid)
        .Field("itemScrollView", &EquipmentViewContainer::itemScrollView)
        .Field("helpItemGrid", &EquipmentViewContainer::helpItemGrid)
        .Field("itemNameLabel", &EquipmentViewContainer::itemNameLabel)
        .Field("bulletCountLabel", &EquipmentViewContainer::bulletCountLabel)
        .Field("abilityBG", &EquipmentViewContainer::abilityBG)
        .Field("abilityPowerMark", &EquipmentViewContainer::abilityPowerMark)
        .Field("abilityReloadSpeedMark", &EquipmentViewContainer::abilityReloadSpeedMark)
        .Field("abilitySubWindMark", &EquipmentViewContainer::abilitySubWindMark)
        .Field("abilityZoomInMark", &EquipmentViewContainer::abilityZoomInMark)
        .Field("abilityWinBonusMark", &EquipmentViewContainer::abilityWinBonusMark)
        .Field("abilityLoseBonusMark", &EquipmentViewContainer::abilityLoseBonusMark)
        .Field("rifleViewModelPoint", &EquipmentViewContainer::rifleViewModelPoint)
        .Field("bulletViewModelPoint", &EquipmentViewContainer::bulletViewModelPoint)
        .Field("gearViewModelPoint", &EquipmentViewContainer::gearViewModelPoint)
        .Field("useButton", &EquipmentViewContainer::useButton)
        .Field("buyButton", &EquipmentViewContainer::buyButton)
        .Field("rifleUseButton", &EquipmentViewContainer::rifleUseButton)
        .Field("rifleBuyButton", &EquipmentViewContainer::rifleBuyButton)
        .Field("riflePanel", &EquipmentViewContainer::riflePanel)
        .Field("rifleRepairButton", &EquipmentViewContainer::rifleRepairButton)
        .Field("autoRepairButton", &EquipmentViewContainer::autoRepairButton)
        .Field("autoRepairCheckBoxUp", &EquipmentViewContainer::autoRepairCheckBoxUp)
        .Field("rifleDurabilityLabel", &EquipmentViewContainer::rifleDurabilityLabel)
        .Field("helpItemDescLabel", &EquipmentViewContainer::helpItemDescLabel)
        .Field("helpItemCountLabel", &EquipmentViewContainer::helpItemCountLabel)
        .Field("helpItemBuyButton", &EquipmentViewContainer::helpItemBuyButton)
        .Field("abilityHelpInfoPopup", &EquipmentViewContainer::abilityHelpInfoPopup)
        .Field("centerPopupAttachUI", &EquipmentViewContainer::centerPopupAttachUI)
        .Field("closeButton", &EquipmentViewContainer::closeButton)
        .Field("guardBG", &EquipmentViewContainer::guardBG)
        .Field("userCashLabel", &EquipmentViewContainer::userCashLabel)
        .Field("userGoldLabel", &EquipmentViewContainer::userGoldLabel);
    // These names are how buttons, dialogs and other components reach the methods. BuyItem,
    // RifleRepair, OnCharge, OnSelectedItem, OnSelectedHelpItem, EndCloudSave and UpdateUserCoin
    // are also written as text further down, so a name has to change in both places.
    t.Call<EquipmentViewContainer, engine::Node*>("OnSelectedMainTab",
                                                  &EquipmentViewContainer::OnSelectedMainTab)
        .Call<EquipmentViewContainer, engine::Node*>("OnSelectedSubTab",
                                                     &EquipmentViewContainer::OnSelectedSubTab)
        .Call<EquipmentViewContainer, engine::Node*>("OnSelectedItem",
                                                     &EquipmentViewContainer::OnSelectedItem)
        .Call<EquipmentViewContainer, engine::Node*>("OnSelectedHelpItem",
                                                     &EquipmentViewContainer::OnSelectedHelpItem)
        .Call<EquipmentViewContainer, engine::Node*>("OnChargeButton",
                                                     &EquipmentViewContainer::OnChargeButton)
        .Call("OnBuyItem", &EquipmentViewContainer::OnBuyItem)
        .Call("SetEquipItem", &EquipmentViewContainer::SetEquipItem)
        .Call("OnRifleRepair", &EquipmentViewContainer::OnRifleRepair)
        .Call("OnAutoRepair", &EquipmentViewContainer::OnAutoRepair)
        .Call("OnOpenAbilityInfoPopup", &EquipmentViewContainer::OnOpenAbilityInfoPopup)
        .Call("OnCloseAbilityInfoPopup", &EquipmentViewContainer::OnCloseAbilityInfoPopup)
        .Call("OnClose", &EquipmentViewContainer::OnClose)
        .Call("BuyItem", &EquipmentViewContainer::BuyItem)
        .Call("RifleRepair", &EquipmentViewContainer::RifleRepair)
        .Call("OnCharge", &EquipmentViewContainer::OnCharge)
        .Call("OnCancel", &EquipmentViewContainer::OnCancel)
        .Call<EquipmentViewContainer, std::string>("EndCloudSave", &EquipmentViewContainer::EndCloudSave)
        .Call("UpdateUserCoin", &EquipmentViewContainer::UpdateUserCoin);
}

// ----------------------------------------------------------------------------------------------- opening

void EquipmentViewContainer::Awake() {
    // The match shows these two for its popup; the lobby's tab has neither.
    SetActive(closeButton.get(), false);
    SetActive(guardBG.get(), false);
    UpdateUserCoin();
}

// Each time the panel is switched on it starts over on the rifle page with the Standard sub tab.
// The close button and the guard background are not touched here, so the look given by ShowAsPopup
// is kept.
void EquipmentViewContainer::OnEnable() {
    lobby_ui::ClearPanelAlpha(node());
    SetActive(abilityHelpInfoPopup.get(), false);
    currentMainTab = MainMenuTab::Rifle;
    currentSubTab = SubMenuTab::Standard;
    SetActive(mainItemGroup.get(), true);
    SetActive(helpItemGroup.get(), false);
    SetActive(abilityBG.get(), false);
    isBuyItem = false;
    SelectMainTab(MainMenuTab::Rifle);
}

// Has to run after Awake, which hides the two nodes shown here. The balances are updated last
// because UpdateUserCoin does nothing until the close button is active.
void EquipmentViewContainer::ShowAsPopup(engine::Node* listener, const std::string& function) {
    closeEventListener = engine::Ref<engine::Node>(listener);
    closeEventListenerFuntion = function;
    SetActive(closeButton.get(), true);
    SetActive(guardBG.get(), true);
    UpdateUserCoin();
}

void EquipmentViewContainer::UpdateUserCoin() {
    const UserInfo* user = Common::mainUserInfo.get();
    engine::Node* close = closeButton.get();
    // The active close button serves as the sign that the screen runs as a popup; without it the
    // balance labels are left alone.
    if (user == nullptr || close == nullptr || !close->activeSelf()) return;
    if (userCashLabel) userCashLabel->SetText(FormatInteger(user->cash, "#,##0"));
    if (userGoldLabel) userGoldLabel->SetText(FormatInteger(user->gold, "#,##0"));
}

void EquipmentViewContainer::MarkTabs(engine::Node* group, const std::string& chosen) {
    if (group == nullptr) return;
    for (const auto& child : group->children()) {
        // Tabs are recognised by node name, which has to equal the enum name of the tab.
        const bool on = child->name() == chosen;
        SetChildActive(child.get(), "SelectedBG", on);
        SetChildActive(child.get(), "UnSelectedBG", !on);
    }
}

// ------------------------------------------------------------------------------------------------- tabs

void EquipmentViewContainer::OnSelectedMainTab(engine::Node* tab) {
    if (tab == nullptr) return;
    auto parsed = TryParseEnum<MainMenuTab>(tab->name());
    // Size is a value of the enum but no tab, so a node with that name would parse and has to be
    // turned away separately.
    if (!parsed || *parsed == MainMenuTab::Size) {
        engine::Log::Warning("EquipmentViewContainer: no main tab is named " + tab->name());
        return;
    }
    SelectMainTab(*parsed);
}

void EquipmentViewContainer::SelectMainTab(MainMenuTab tab) {
    if (tab == MainMenuTab::Size) return;
    // The tab is stored before the lists are built, because ResetMenu and ShowAbilities read it
    // from the field and not from an argument.
    currentMainTab = tab;
    MarkTabs(mainTabButtons.get(), std::string(EnumName(tab)));
    if (tab == MainMenuTab::HelpItem) {
        SetActive(mainItemGroup.get(), false);
        SetActive(helpItemGroup.get(), true);
        ShowHelpItems();
        return;
    }
    SetActive(mainItemGroup.get(), true);
    SetActive(helpItemGroup.get(), false);
    // Changing the main tab drops the sub tab back to Standard. Field and button marks are set
    // together so that the list built by ResetMenu matches the highlighted button.
    currentSubTab = SubMenuTab::Standard;
    MarkTabs(subTabButtons.get(), "Standard");
    ResetMenu();
}

void EquipmentViewContainer::OnSelectedSubTab(engine::Node* tab) {
    if (tab == nullptr) return;
    auto parsed = TryParseEnum<SubMenuTab>(tab->name());
    if (!parsed || *parsed == SubMenuTab::Size) {
        engine::Log::Warning("EquipmentViewContainer: no sub tab is named " + tab->name());
        return;
    }
    currentSubTab = *parsed;
    MarkTabs(subTabButtons.get(), tab->name());
    ResetMenu();
}

// Short of the price: asks whether to open the shop on the missing currency's page, and says it asked.
bool EquipmentViewContainer::AskToChargeIfShort(const UserInfo& user, int gold, int dia) {
    switch (shop_rules::CheckFunds(user, gold, dia)) {
        case shop_rules::Shortfall::Gold:
            // The dialog's answer carries no argument, so the page to open is kept here until
            // OnCharge reads it.
            chargeTargetName = ShopData::ChargeType::_Gold;
            Question("UI_NotEnoughGoldDesc", node(), "OnCharge");
            return true;
        case shop_rules::Shortfall::Dia:
            chargeTargetName = ShopData::ChargeType::_Dia;
            Question("UI_NotEnoughCashDesc", node(), "OnCharge");
            return true;
        case shop_rules::Shortfall::None:
            break;
    }
    return false;
}

void EquipmentViewContainer::ClearGrid(ui::Grid* grid) {
    if (grid != nullptr) lobby_ui::DestroyChildren(grid->node());
}

// ------------------------------------------------------------------------------------------------- list

void EquipmentViewContainer::ResetMenu() {
    const UserInfo* user = Common::mainUserInfo.get();
    GameDataBase* data = GameDataBase::GetInstance();
    const bool rifles = currentMainTab == MainMenuTab::Rifle;
    // Rifles have their own panel with durability and repair, so the common use and buy buttons
    // give way to it. This only picks the set of buttons; ShowAbilities or ShowRifle later decides
    // which one of the pair stays visible.
    SetActive(useButton.get(), !rifles);
    SetActive(buyButton.get(), !rifles);
    SetActive(riflePanel.get(), rifles);
    SetActive(rifleUseButton.get(), rifles);
    SetActive(rifleBuyButton.get(), rifles);
    // Both grids are emptied and the selection is dropped before the checks below, so an early
    // return leaves an empty list with no reference to an entry that is gone.
    ClearGrid(itemGrid.get());
    ClearGrid(helpItemGrid.get());
    subTabShowFirstItemCount = 0;
    subTabShowFirstItemObject = {};
    nowSelectedItem = {};
    if (user == nullptr || itemGrid == nullptr || currentMainTab == MainMenuTab::HelpItem) return;

    engine::Engine& engine = engine::Engine::Current();
    const engine::Node* iconTemplate = engine.resources().LoadPrefab("Prefabs/UI/ItemIconContainer");
    if (iconTemplate == nullptr) {
        engine::Log::Error("EquipmentViewContainer: Prefabs/UI/ItemIconContainer is missing");
        return;
    }
    const int equipped = shop_rules::EquippedIndex(*user, currentMainTab);
    for (int key : shop_rules::ListedItems(*user, *data, currentMainTab, currentSubTab)) {
        const ItemData* item = shop_rules::Item(*data, currentMainTab, key);
        if (item == nullptr) continue;
        engine::Node* entry = engine.Instantiate(*iconTemplate, itemGrid->node());
        entry->SetLocalScale(glm::vec3(1.0f));
        auto* icon = entry->GetComponent<ItemIconContainer>();
        if (icon == nullptr) continue;
        // The key is used both for ownership and for the equipped mark, so only the entry whose
        // key equals the equipped index is shown as worn.
        icon->SetItemIcon(currentMainTab, *item, shop_rules::IsOwned(*user, currentMainTab, key),
                          key == equipped, user->level);
        icon->SetSelected(false);
        if (auto* button = entry->GetComponent<ui::Button>()) {
            // A click on the entry comes back to this component under the registered name, with
            // OnSelectedItem expecting the entry's node.
            button->onClickListener = engine::Ref<engine::Node>(node());
            button->onClickCall = "OnSelectedItem";
        }
        if (subTabShowFirstItemCount == 0) subTabShowFirstItemObject = engine::Ref<engine::Node>(entry);
        ++subTabShowFirstItemCount;
    }
    itemGrid->Reposition();
    if (itemScrollView) itemScrollView->ResetPosition();
    // Nothing is selected at this point, so this first selection cannot pass for a second tap and
    // open a purchase question.
    if (engine::Node* first = subTabShowFirstItemObject.get()) OnSelectedItem(first);
}

const ItemData* EquipmentViewContainer::SelectedItem() const {
    engine::Node* selected = nowSelectedItem.get();
    // The handle gives null when nothing is selected. Otherwise the entry is one of two kinds, an
    // item icon or a help entry, and each keeps its own record.
    if (selected == nullptr) return nullptr;
    if (auto* icon = selected->GetComponent<ItemIconContainer>()) return icon->itemData;
    if (auto* entry = selected->GetComponent<HelpItemContainer>()) return entry->helpItemData;
    return nullptr;
}

int EquipmentViewContainer::SelectedIndex() const {
    const ItemData* item = SelectedItem();
    // -1 stands for no selection.
    return item != nullptr ? item->index : -1;
}

// ----------------------------------------------------------------------------------------- selecting

void EquipmentViewContainer::OnSelectedItem(engine::Node* iconNode) {
    auto* icon = iconNode != nullptr ? iconNode->GetComponent<ItemIconContainer>() : nullptr;
    UserInfo* user = Common::mainUserInfo.get();
    if (icon == nullptr || icon->itemData == nullptr || user == nullptr) return;
    const ItemData& item = *icon->itemData;
    // SetPriceButton writes only one of the two prices, so both are cleared first. Otherwise a
    // gold item chosen after a dia item would carry both.
    buyItemGold = buyItemCash = 0;
    // Starts from "no repair", so that only ShowRifle can make a repair possible and the quote of
    // an earlier rifle does not carry over to another item.
    rifleRepairNone = true;
    rifleRepairPrice = 0;

    engine::Node* previous = nowSelectedItem.get();
    if (previous != nullptr && previous != iconNode)
        if (auto* old = previous->GetComponent<ItemIconContainer>()) old->SetSelected(false);
    icon->SetSelected(true);
    // A tap on the selected item asks to buy it; the re-selection after a purchase is no such tap.
    const bool secondTap = previous == iconNode && !isBuyItem;
    nowSelectedItem = engine::Ref<engine::Node>(iconNode);
    if (secondTap && shop_rules::SecondTapBuys(*user, icon->itemType, item)) {
        OnBuyItem();
    } else {
        // The flag covers a single selection: a refresh uses it up here, and the next tap on the
        // same entry counts as a tap again.
        isBuyItem = false;
    }

    // Everything optional is hidden first, because the cases below only switch on what their kind
    // of item has.
    for (engine::Node* mark :
         {abilityPowerMark.get(), abilityReloadSpeedMark.get(), abilitySubWindMark.get(),
          abilityZoomInMark.get(), abilityWinBonusMark.get(), abilityLoseBonusMark.get()})
        SetActive(mark, false);
    SetActive(abilityBG.get(), false);
    SetActive(bulletCountLabel ? bulletCountLabel->node() : nullptr, false);
    if (itemNameLabel)
        itemNameLabel->SetText(Str(ItemKeyPrefix(icon->itemType) + std::to_string(item.index)));

    SoundManager* sound = SoundManager::Instance();
    GameDataBase* data = GameDataBase::GetInstance();
    switch (icon->itemType) {
        case MainMenuTab::Gear: {
            sound->PlaySFX("std_use_arm");
            // The cast rests on itemType and itemData belonging together. ResetMenu hands both to
            // SetItemIcon for the same tab; a mixed pair would be read as the wrong record type.
            const auto& gear = static_cast<const ArmData&>(item);
            const ArmData* on = data->GetArmData(user->currentArmIndex);
            ShowMark(abilityWinBonusMark.get(), gear.winBonus, on ? on->winBonus : 0.0f);
            ShowMark(abilityLoseBonusMark.get(), gear.loseBonus, on ? on->loseBonus : 0.0f);
            ShowAbilities(item, shop_rules::IsOwned(*user, MainMenuTab::Gear, item.index));
            ShowModel("Prefabs/Arm/" + item.prefName, gearViewModelPoint.get(), "Gear_ModelPointsAnimation");
            // The reference is empty when the prefab could not be loaded, so the model has to be
            // checked before its clip is played.
            if (engine::Node* model = nowModelInView.get())
                if (auto* animation = model->GetComponent<engine::Animation>()) animation->Play("Store");
            break;
        }
        case MainMenuTab::Bullet: {
            sound->PlaySFX("std_use_bullet");
            const auto& bullet = static_cast<const BulletData&>(item);
            const BulletData* on = data->GetBulletData(user->currentBulletIndex);
            ShowMark(abilityPowerMark.get(), bullet.power, on ? on->power : 0.0f);
            ShowMark(abilitySubWindMark.get(), bullet.decreaseWind, on ? on->decreaseWind : 0.0f);
            // An index beyond the list counts as 0 held. The cast to size_t turns a negative index
            // into a huge one, which fails the same test.
            const int count = static_cast<std::size_t>(item.index) < user->bulletCount.size()
                                  ? user->bulletCount[static_cast<std::size_t>(item.index)]
                                  : 0;
            if (ui::Label* label = bulletCountLabel.get()) {
                SetActive(label->node(), true);
                // Bullet 0 shows the word for free whatever its count. For the others 5 held gives
                // "x5" and none held gives an empty text.
                label->SetText(item.index == 0 ? Str("UI_Free")
                               : count < 1     ? ""
                                               : "x" + std::to_string(count));
            }
            // For bullets the number held decides whether they are usable, so one that has run out
            // shows its price again.
            ShowAbilities(item, count > 0);
            ShowModel("Prefabs/Bullet/" + item.prefName, bulletViewModelPoint.get(),
                      "Bullet_ModelPointsAnimation");
            // The model is the bullet in flight; its wind arrow means nothing on a shelf.
            if (engine::Node* model = nowModelInView.get())
                SetChildActive(model, "BulletHit/BulletResourcePoint/windArrow", false);
            break;
        }
        case MainMenuTab::Rifle: {
            sound->PlaySFX("std_use_rifle");
            const auto& rifle = static_cast<const RifleData&>(item);
            const RifleData* on = data->GetRifleData(user->currentRiffleIndex);
            ShowMark(abilityPowerMark.get(), rifle.power, on ? on->power : 0.0f);
            ShowMark(abilityReloadSpeedMark.get(), rifle.reloadSpeed, on ? on->reloadSpeed : 0.0f);
            // Takes the place of ShowAbilities here, because a rifle has its own buttons and also
            // needs its durability and repair price.
            ShowRifle(rifle);
            ShowModel("Prefabs/Rifle/" + item.prefName, rifleViewModelPoint.get(),
                      "Rifle_ModelPointsAnimation");
            break;
        }
        default:
            break;
    }
    // The background is shown only if at least one mark was switched on above, so an item without
    // abilities does not leave an empty box.
    bool anyMark = false;
    for (engine::Node* mark :
         {abilityPowerMark.get(), abilityReloadSpeedMark.get(), abilitySubWindMark.get(),
          abilityZoomInMark.get(), abilityWinBonusMark.get(), abilityLoseBonusMark.get()})
        anyMark = anyMark || (mark != nullptr && mark->activeSelf());
    SetActive(abilityBG.get(), anyMark);
}

// Fills a buy button and, as a side effect, stores the price that OnBuyItem will ask for. A player
// of level 3 sees "LV.5" and a disabled button on an item with limit level 5. A missing profile
// counts as locked.
void EquipmentViewContainer::SetPriceButton(engine::Node* button, const ItemData& item) {
    const UserInfo* user = Common::mainUserInfo.get();
    const bool locked = user == nullptr || user->level < item.limitLevel;
    SetChildActive(button, "LimitedLabel", locked);
    // A locked item shows the level it waits for instead of its price.
    SetChildActive(button, "ItemValueLabel", !locked);
    SetChildActive(button, "ItemValueIcon", !locked);
    if (locked) SetChildLabelText(button, "LimitedLabel", "LV." + std::to_string(item.limitLevel));
    SetButtonEnabled(button, !locked);
    // Gold takes precedence: an item with a gold price is sold for gold even if it also has a dia
    // price. Text, icon and stored price all follow this one choice.
    const bool gold = item.gold != 0;
    SetChildLabelText(button, "ItemValueLabel", FormatInteger(gold ? item.gold : item.dia, "#,###"));
    if (engine::Node* icon = button != nullptr ? button->Find("ItemValueIcon") : nullptr)
        if (auto* sprite = icon->GetComponent<ui::Sprite>()) sprite->SetSpriteName(gold ? "coin" : "cash");
    if (gold)
        buyItemGold = item.gold;
    else
        buyItemCash = item.dia;
}

void EquipmentViewContainer::ShowAbilities(const ItemData& item, bool owned) {
    const UserInfo* user = Common::mainUserInfo.get();
    // Owning is not enough, the level has to fit too. An owned item above the player's level
    // therefore gets the buy button, which SetPriceButton then shows as locked with the level
    // needed.
    const bool usable = owned && user != nullptr && user->level >= item.limitLevel;
    SetActive(useButton.get(), usable);
    SetActive(buyButton.get(), !usable);
    if (usable) {
        // The equipped item keeps its use button, but disabled and labelled as equipped, so it
        // cannot be equipped a second time.
        const bool equipped = shop_rules::EquippedIndex(*user, currentMainTab) == item.index;
        SetChildLabelText(useButton.get(), "Label", Str(equipped ? "UI_Equipped" : "UI_Use"));
        SetButtonEnabled(useButton.get(), !equipped);
        return;
    }
    SetPriceButton(buyButton.get(), item);
}

void EquipmentViewContainer::ShowRifle(const RifleData& rifle) {
    const UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr) return;
    // -1 stands for a rifle the player does not have, either stored so or because the list is too
    // short. 0 is different: the rifle is owned but worn down, and it can still be repaired.
    const int durability = static_cast<std::size_t>(rifle.index) < user->riffleDurability.size()
                               ? user->riffleDurability[static_cast<std::size_t>(rifle.index)]
                               : -1;
    const shop_rules::RepairQuote quote = shop_rules::QuoteRepair(rifle, durability);
    // The quote is kept in fields because OnRifleRepair runs later from a button and carries no
    // rifle or price of its own.
    rifleRepairNone = quote.none;
    rifleRepairBuyType = quote.buyType;
    repairRifleIndex = rifle.index;
    if (engine::Node* up = rifleRepairButton ? rifleRepairButton->Find("Value/UpBG") : nullptr)
        if (auto* sprite = up->GetComponent<ui::Sprite>())
            sprite->SetSpriteName(!quote.none && quote.buyType == BuyType::Dia ? "cash" : "coin");

    // The text shows the percentage as it is, while the colour is clamped: 40 gives a green of
    // 0.4, and 100 or more gives full green.
    auto durabilityLook = [this](int percent) {
        ui::Label* label = rifleDurabilityLabel.get();
        if (label == nullptr) return;
        label->SetText(std::to_string(percent) + "%");
        const float f = std::clamp(static_cast<float>(percent) / 100.0f, 0.0f, 1.0f);
        label->SetColor(glm::vec4(0.0f, f, 0.0f, 1.0f));
    };
    // Puts the repair button back to its priced look, since a rifle that never wears may have left
    // the free label showing.
    SetChildActive(rifleRepairButton.get(), "FreeValue", false);
    SetChildActive(rifleRepairButton.get(), "Value", true);
    const bool usable = durability >= 0 && user->level >= rifle.limitLevel;
    if (!usable) {
        SetActive(rifleBuyButton.get(), true);
        SetActive(rifleUseButton.get(), false);
        SetButtonEnabled(rifleRepairButton.get(), false);
        SetButtonEnabled(autoRepairButton.get(), false);
        // A rifle that cannot be used yet is presented as new, with a full durability and a repair
        // price of 0. Both repair buttons are off, and the price button is filled instead.
        durabilityLook(100);
        SetChildLabelText(rifleRepairButton.get(), "Value", "0");
        rifleRepairPrice = 0;
        SetPriceButton(rifleBuyButton.get(), rifle);
        return;
    }
    SetActive(rifleBuyButton.get(), false);
    SetActive(rifleUseButton.get(), true);
    const bool equipped = user->currentRiffleIndex == rifle.index;
    SetChildLabelText(rifleUseButton.get(), "Label", Str(equipped ? "UI_Equipped" : "UI_Use"));
    SetButtonEnabled(rifleUseButton.get(), !equipped);
    SetButtonEnabled(autoRepairButton.get(), true);
    // With auto repair on, repairing by hand is switched off; OnAutoRepair selects the rifle again
    // so that this line follows the new setting.
    SetButtonEnabled(rifleRepairButton.get(), !user->isAutoRepair);
    SetActive(autoRepairCheckBoxUp.get(), user->isAutoRepair);
    durabilityLook(durability);
    // Stored as quoted, even when it is 0 or -1, because OnRifleRepair refuses any price that is
    // not above 0.
    rifleRepairPrice = quote.price;
    if (quote.price == -1) {
        // Never wears: nothing to repair, and auto repair has nothing to do.
        SetButtonEnabled(rifleRepairButton.get(), false);
        SetButtonEnabled(autoRepairButton.get(), false);
        SetChildActive(rifleRepairButton.get(), "Value", false);
        SetChildActive(rifleRepairButton.get(), "FreeValue", true);
        SetChildLabelText(rifleRepairButton.get(), "FreeValue", Str("UI_Free"));
        durabilityLook(100);
        return;
    }
    SetChildLabelText(rifleRepairButton.get(), "Value", FormatInteger(quote.price, "#,##0"));
}

void EquipmentViewContainer::ShowModel(const std::string& path, engine::Node* point,
                                       const std::string& pointClip) {
    engine::Engine& engine = engine::Engine::Current();
    // The old model is destroyed and its reference cleared before anything can return, so a
    // missing point or prefab leaves an empty stage and not the previous item.
    if (engine::Node* old = nowModelInView.get()) engine.Destroy(old);
    nowModelInView = {};
    // Only the point in use stays active, so the turntables of the other two kinds do not show.
    for (engine::Node* other :
         {rifleViewModelPoint.get(), bulletViewModelPoint.get(), gearViewModelPoint.get()})
        SetActive(other, other == point);
    if (point == nullptr) return;
    const engine::Node* model = engine.resources().LoadPrefab(path);
    if (model == nullptr) {
        engine::Log::Error("EquipmentViewContainer: " + path + " is missing");
        return;
    }
    nowModelInView = engine::Ref<engine::Node>(engine.Instantiate(*model, point));
    // The model is scenery on a turntable, not a bullet of the match.
    for (engine::Component* c : nowModelInView->GetComponentsInChildren<engine::Component>(true))
        if (c->TypeName() == "BulletController") c->SetEnabled(false);
    if (auto* animation = point->GetComponent<engine::Animation>()) {
        // Stopped first, so that choosing another item of the same kind does not leave the point
        // in the middle of the earlier run of the clip.
        animation->Stop();
        animation->Play(pointClip);
    }
}

// ------------------------------------------------------------------------------------------ help items

void EquipmentViewContainer::ShowHelpItems() {
    ClearGrid(helpItemGrid.get());
    // The entries are gone, so the selection goes with them. SelectedItem then gives null until a
    // new entry is selected below.
    nowSelectedItem = {};
    const UserInfo* user = Common::mainUserInfo.get();
    ui::Grid* grid = helpItemGrid.get();
    if (grid == nullptr || user == nullptr) return;
    engine::Engine& engine = engine::Engine::Current();
    const engine::Node* entryTemplate = engine.resources().LoadPrefab("Prefabs/UI/HelpItemContainer");
    const GameDataBase* data = GameDataBase::GetInstance();
    HelpItemContainer* first = nullptr;
    if (entryTemplate != nullptr) {
        // The loop asks for keys from 0 up to the number of records, so with 2 records it looks up
        // 0 and 1. Help items therefore need keys that run from 0 without gaps; a key with no
        // record is skipped.
        const int count = static_cast<int>(data->helpItemDatase.size());
        for (int key = 0; key < count; ++key) {
            const HelpItemData* help = data->GetHelpItemData(key);
            if (help == nullptr) continue;
            engine::Node* entryNode = engine.Instantiate(*entryTemplate, grid->node());
            entryNode->SetLocalScale(glm::vec3(1.0f));
            auto* entry = entryNode->GetComponent<HelpItemContainer>();
            if (entry == nullptr) continue;
            entry->SetHelpItemData(*help, user->level);
            entry->SetSelected(false);
            if (auto* button = entryNode->GetComponent<ui::Button>()) {
                button->onClickListener = engine::Ref<engine::Node>(node());
                button->onClickCall = "OnSelectedHelpItem";
            }
            if (first == nullptr) first = entry;
        }
    } else {
        engine::Log::Error("EquipmentViewContainer: Prefabs/UI/HelpItemContainer is missing");
    }
    grid->Reposition();
    // With no entry to describe, the description, the count and the buy button are hidden instead
    // of showing what the prefab or an earlier item left there.
    const bool any = first != nullptr;
    SetActive(helpItemDescLabel ? helpItemDescLabel->node() : nullptr, any);
    SetActive(helpItemCountLabel ? helpItemCountLabel->node() : nullptr, any);
    SetActive(helpItemBuyButton.get(), any);
    // Passed as no tap, so that opening the page cannot start a purchase.
    if (any) SelectHelpItem(first, false);
}

void EquipmentViewContainer::OnSelectedHelpItem(engine::Node* entryNode) {
    auto* entry = entryNode != nullptr ? entryNode->GetComponent<HelpItemContainer>() : nullptr;
    if (entry != nullptr) SelectHelpItem(entry, true);
}

// Help-item counterpart of OnSelectedItem. `entry` must not be null, as it is used without a
// check. `fromTap` tells a real tap from a selection made by the program, such as the first entry
// of the page or the refresh after a purchase.
void EquipmentViewContainer::SelectHelpItem(HelpItemContainer* entry, bool fromTap) {
    UserInfo* user = Common::mainUserInfo.get();
    if (entry->helpItemData == nullptr || user == nullptr) return;
    const HelpItemData& help = *entry->helpItemData;
    buyItemGold = buyItemCash = 0;
    engine::Node* previous = nowSelectedItem.get();
    if (previous != nullptr && previous != entry->node())
        if (auto* old = previous->GetComponent<HelpItemContainer>()) old->SetSelected(false);
    entry->SetSelected(true);
    const bool secondTap = fromTap && previous == entry->node() && !isBuyItem;
    nowSelectedItem = engine::Ref<engine::Node>(entry->node());
    if (helpItemDescLabel) helpItemDescLabel->SetText(Str("HELP_DESC_" + std::to_string(help.index)));
    // Two counters cover the help items: Zoom reads zoomItemCount and any other type reads
    // noWindItemCount.
    const int held = help.helpItemType == HelpItemType::Zoom ? user->zoomItemCount : user->noWindItemCount;
    if (helpItemCountLabel) helpItemCountLabel->SetText(FormatInteger(held, "#,##0"));
    // Comes before the second-tap check, so OnBuyItem finds the price already stored.
    SetPriceButton(helpItemBuyButton.get(), help);
    if (secondTap && shop_rules::SecondTapBuys(*user, MainMenuTab::HelpItem, help))
        OnBuyItem();
    else
        isBuyItem = false;
}

// --------------------------------------------------------------------------------------------- buying

void EquipmentViewContainer::OnBuyItem() {
    // Refused already before the question; BuyItem tests this again, since a match may have begun
    // while the dialog was open.
    if (InOnlineMatch()) {
        Notice(Str("UI_MultiplayingItemCanNotBuyDesc"));
        return;
    }
    const ItemData* item = SelectedItem();
    const UserInfo* user = Common::mainUserInfo.get();
    if (item == nullptr || user == nullptr) return;
    // A second tap on an icon gets here with both prices at 0, because OnSelectedItem clears them
    // and calls this before filling a price button. An item that is already usable has no price
    // button filled either. The price then comes from the record, gold first: gold 0 and dia 30
    // asks for 30 dia.
    if (buyItemGold == 0 && buyItemCash == 0) {
        if (item->gold > 0)
            buyItemGold = item->gold;
        else if (item->dia > 0)
            buyItemCash = item->dia;
    }
    if (buyItemGold == 0 && buyItemCash == 0) return;  // a free default is never sold
    if (AskToChargeIfShort(*user, buyItemGold, buyItemCash)) return;
    // The answer comes later and without an argument, so the item in question is noted here.
    // BuyItem pays for this one even if another entry has been selected meanwhile.
    pendingTab_ = currentMainTab;
    pendingIndex_ = item->index;
    const std::string name = Str(ItemKeyPrefix(currentMainTab) + std::to_string(item->index));
    Question("", node(), "BuyItem", FormatText(Str("UI_BuyItemDesc"), {name}));
}

void EquipmentViewContainer::BuyItem() {
    UserInfo* user = Common::mainUserInfo.get();
    const MainMenuTab tab = pendingTab_;
    const int index = pendingIndex_;
    // Taken and cleared before the checks, so a second answer to the same question finds Size and
    // -1 and buys nothing.
    pendingTab_ = MainMenuTab::Size;
    pendingIndex_ = -1;
    // Only the question that was asked is answered, once; the money is checked again at payment.
    if (user == nullptr || tab == MainMenuTab::Size || index < 0 || InOnlineMatch()) return;
    if (!shop_rules::BuyItem(*user, *GameDataBase::GetInstance(), tab, index)) {
        engine::Log::Warning("EquipmentViewContainer: the purchase no longer applies; nothing was charged");
        return;
    }
    // Selecting the same entry again below would look like a second tap and ask to buy once more;
    // the flag marks it as a refresh.
    isBuyItem = true;
    RefreshLobby();
    // If the player has moved to another tab, its list does not show the bought item and is left
    // alone.
    if (tab == currentMainTab) {
        if (tab == MainMenuTab::HelpItem) {
            if (auto* entry = nowSelectedItem ? nowSelectedItem->GetComponent<HelpItemContainer>() : nullptr)
                SelectHelpItem(entry, false);
        } else if (engine::Node* selected = nowSelectedItem.get()) {
            if (auto* icon = selected->GetComponent<ItemIconContainer>(); icon && icon->itemData)
                icon->SetItemIcon(tab, *icon->itemData, shop_rules::IsOwned(*user, tab, index),
                                  shop_rules::EquippedIndex(*user, tab) == index, user->level);
            OnSelectedItem(selected);
        }
    }
    // A signed-in player sees the loading panel until EndCloudSave takes it down and gives the
    // message. Without a sign-in there is nothing to wait for, so the message comes at once.
    if (LobbySeams::IsSignedIn()) {
        ShowLoading(true);
        LobbySeams::CloudSave(node(), "EndCloudSave", true);
    } else {
        Notice(Str("UI_BuyItemCompleteDesc"));
    }
    UpdateUserCoin();
}

void EquipmentViewContainer::EndCloudSave(std::string endCloudSaveResultDesc) {
    // The loading panel goes away whatever the save's outcome. The item was already paid for and
    // added before the save began, so the message reports the purchase as complete and appends the
    // result text of the save.
    ShowLoading(false);
    Notice(Str("UI_BuyItemCompleteDesc") + " \n" + endCloudSaveResultDesc);
}

void EquipmentViewContainer::ShowLoading(bool shown) {
    // In the lobby its controller owns the loading display, and SetLoading is the call that ends
    // it. Without a lobby, as in a match, the panel is looked up in the scene; if there is none,
    // nothing is shown.
    if (MainLobbyController* lobby = MainLobbyController::_instance.get()) {
        if (shown)
            lobby->ShowLoading();
        else
            lobby->SetLoading();
        return;
    }
    if (auto* panel = engine::Engine::Current().FindObjectOfType<LoadingTopPanel>(true)) {
        if (shown)
            panel->Show();
        else
            panel->Hide();
    }
}

void EquipmentViewContainer::RefreshLobby() {
    if (MainLobbyController* lobby = MainLobbyController::_instance.get()) lobby->UpdateUserInfo();
}

void EquipmentViewContainer::SetEquipItem() {
    UserInfo* user = Common::mainUserInfo.get();
    const ItemData* item = SelectedItem();
    // Help items are used up and not worn, so their tab has nothing to equip.
    if (user == nullptr || item == nullptr || currentMainTab == MainMenuTab::HelpItem) return;
    // Only what the player has may be worn.
    if (!shop_rules::IsOwned(*user, currentMainTab, item->index) || user->level < item->limitLevel) return;
    user->SetEquipItem(currentMainTab, item->index);
    // Builds the list anew so that the equipped marks move. This also puts the selection back on
    // the first entry.
    ResetMenu();
}

// --------------------------------------------------------------------------------------------- repair

void EquipmentViewContainer::OnRifleRepair() {
    UserInfo* user = Common::mainUserInfo.get();
    const RifleData* rifle = GameDataBase::GetInstance()->GetRifleData(repairRifleIndex);
    // Relies on the fields that ShowRifle filled for the rifle on view. A price of 0 or -1, or a
    // quote of none, ends it without a question.
    if (user == nullptr || rifle == nullptr || rifleRepairNone || rifleRepairPrice <= 0) return;
    const int durability = static_cast<std::size_t>(rifle->index) < user->riffleDurability.size()
                               ? user->riffleDurability[static_cast<std::size_t>(rifle->index)]
                               : -1;
    // Only a durability from 0 to 99 can be repaired: -1 is not owned and 100 is already full.
    if (durability < 0 || durability > 99) return;
    const bool gold = rifleRepairBuyType == BuyType::Gold;
    // The price goes into the slot of its currency and the other slot is 0: 200 in gold is checked
    // as (200, 0), 200 in dia as (0, 200).
    if (AskToChargeIfShort(*user, gold ? rifleRepairPrice : 0, gold ? 0 : rifleRepairPrice)) return;
    // Lets RifleRepair tell an answer to this question from a call that nobody asked for.
    pendingRepair_ = true;
    Question("UI_RifleRepairBuyDesc", node(), "RifleRepair");
}

void EquipmentViewContainer::RifleRepair() {
    UserInfo* user = Common::mainUserInfo.get();
    const RifleData* rifle = GameDataBase::GetInstance()->GetRifleData(repairRifleIndex);
    const bool asked = pendingRepair_;
    // Cleared before the checks, so one question allows one repair at most. RepairRifle has the
    // last word, and when it refuses, nothing on the screen changes.
    pendingRepair_ = false;
    if (!asked || user == nullptr || rifle == nullptr || !shop_rules::RepairRifle(*user, *rifle)) return;
    if (engine::Node* selected = nowSelectedItem.get()) {
        // Marks the selection below as a refresh, which updates the durability and the repair
        // price without asking to buy the rifle.
        isBuyItem = true;
        OnSelectedItem(selected);
    }
    RefreshLobby();
    Notice(Str("UI_RifleRepairBuyCompleteDesc"));
    UpdateUserCoin();
}

void EquipmentViewContainer::OnAutoRepair() {
    UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr) return;
    user->isAutoRepair = !user->isAutoRepair;
    SetActive(autoRepairCheckBoxUp.get(), user->isAutoRepair);
    // The setting is written out at once and does not wait for the screen to close.
    user->SaveData();
    if (engine::Node* selected = nowSelectedItem.get()) {
        isBuyItem = true;  // a refresh, not a tap
        // Runs ShowRifle again for a rifle, which enables or disables the repair button to match
        // the new setting.
        OnSelectedItem(selected);
    }
}

// ------------------------------------------------------------------------------------------- charging

void EquipmentViewContainer::OnCharge() {
    // The lobby's own shop is tried first. A popup copy is made only when there is no lobby or it
    // declines, and its closing calls UpdateUserCoin here so that the balances show what was
    // bought.
    if (MainLobbyController* lobby = MainLobbyController::_instance.get()) {
        if (lobby->OpenChargeShop(chargeTargetName)) return;
    }
    ChargeShopContainer::CreatePopup(centerPopupAttachUI ? centerPopupAttachUI.get() : node()->parent(),
                                     chargeTargetName, node(), "UpdateUserCoin");
}

void EquipmentViewContainer::OnChargeButton(engine::Node* button) {
    if (button == nullptr) return;
    // The node name of the button names the page to open, "_Dia" or "_Gold"; any other name is
    // ignored. Unlike OnCharge this goes straight to a popup without asking the lobby.
    auto parsed = TryParseEnum<ShopData::ChargeType>(button->name());
    if (!parsed) return;
    ChargeShopContainer::CreatePopup(centerPopupAttachUI ? centerPopupAttachUI.get() : node()->parent(),
                                     *parsed, node(), "UpdateUserCoin");
}

void EquipmentViewContainer::OnOpenAbilityInfoPopup() {
    SetActive(abilityHelpInfoPopup.get(), true);
    // The popup is made active first, then its tweens are replayed, so that it opens with its
    // animation each time and not just the first.
    lobby_ui::ReplayTweens(abilityHelpInfoPopup.get(), true);
}

bool EquipmentViewContainer::AbilityInfoShown() const {
    engine::Node* popup = abilityHelpInfoPopup.get();
    // Looks at the whole chain of parents, so a popup that is switched on inside a hidden screen
    // does not count as shown.
    return popup != nullptr && popup->activeInHierarchy();
}

void EquipmentViewContainer::OnCloseAbilityInfoPopup() {
    SetActive(abilityHelpInfoPopup.get(), false);
}

void EquipmentViewContainer::OnClose() {
    engine::Node* listener = closeEventListener.get();
    const std::string function = closeEventListenerFuntion;
    // The listener and the call name are copied and cleared before the message is sent, so if the
    // listener closes this screen again in reply, it is not told twice. The node is destroyed
    // last, after the listener has been told.
    closeEventListener = {};
    closeEventListenerFuntion.clear();
    if (listener != nullptr && !function.empty()) engine::SendMessage(listener, function);
    engine::Engine::Current().Destroy(node());
}

}  // namespace rr
