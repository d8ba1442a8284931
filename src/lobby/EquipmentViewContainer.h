#pragma once
#include <string>

#include "core/Enums.h"
#include "data/ShopData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Grid;
class Label;
class ScrollView;
}  // namespace rr::ui

namespace rr {

struct ItemData;
struct RifleData;
class ItemIconContainer;
class HelpItemContainer;
class UserInfo;

// The item screen: rifles, bullets, gear and help items, the chosen item's model and abilities against the
// equipped one, and buying, equipping and repairing. It is the lobby's equipment tab and, inside the match,
// a popup with its own close button, guard and balances. It decides what may be done; the profile does it.
class EquipmentViewContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<EquipmentViewContainer>& t);

    // Scene references.
    engine::Ref<engine::Node> mainTabButtons;  // parent of "Rifle", "Bullet", "Gear", "HelpItem"
    engine::Ref<engine::Node> subTabButtons;   // parent of "Standard", "Premium", "Owned"
    engine::Ref<engine::Node> mainItemGroup;
    engine::Ref<engine::Node> helpItemGroup;
    engine::Ref<ui::Grid> itemGrid;
    engine::Ref<ui::ScrollView> itemScrollView;
    engine::Ref<ui::Grid> helpItemGrid;
    engine::Ref<ui::Label> itemNameLabel;
    engine::Ref<ui::Label> bulletCountLabel;
    engine::Ref<engine::Node> abilityBG;
    engine::Ref<engine::Node> abilityPowerMark;
    engine::Ref<engine::Node> abilityReloadSpeedMark;
    engine::Ref<engine::Node> abilitySubWindMark;
    engine::Ref<engine::Node> abilityZoomInMark;
    engine::Ref<engine::Node> abilityWinBonusMark;
    engine::Ref<engine::Node> abilityLoseBonusMark;
    engine::Ref<engine::Node> rifleViewModelPoint;
    engine::Ref<engine::Node> bulletViewModelPoint;
    engine::Ref<engine::Node> gearViewModelPoint;
    engine::Ref<engine::Node> useButton;  // bullets and gear
    engine::Ref<engine::Node> buyButton;  // bullets and gear
    engine::Ref<engine::Node> rifleUseButton;
    engine::Ref<engine::Node> rifleBuyButton;
    engine::Ref<engine::Node> riflePanel;
    engine::Ref<engine::Node> rifleRepairButton;
    engine::Ref<engine::Node> autoRepairButton;
    engine::Ref<engine::Node> autoRepairCheckBoxUp;
    engine::Ref<ui::Label> rifleDurabilityLabel;
    engine::Ref<ui::Label> helpItemDescLabel;
    engine::Ref<ui::Label> helpItemCountLabel;
    engine::Ref<engine::Node> helpItemBuyButton;
    engine::Ref<engine::Node> abilityHelpInfoPopup;
    engine::Ref<engine::Node> centerPopupAttachUI;
    engine::Ref<engine::Node> closeButton;
    engine::Ref<engine::Node> guardBG;
    engine::Ref<ui::Label> userCashLabel;
    engine::Ref<ui::Label> userGoldLabel;

    // State.
    MainMenuTab currentMainTab = MainMenuTab::Rifle;
    SubMenuTab currentSubTab = SubMenuTab::Standard;
    engine::Ref<engine::Node> nowSelectedItem;
    engine::Ref<engine::Node> nowModelInView;
    engine::Ref<engine::Node> closeEventListener;
    std::string closeEventListenerFuntion;
    int buyItemGold = 0;
    int buyItemCash = 0;
    bool rifleRepairNone = true;  // the selected rifle has no repair currency
    BuyType rifleRepairBuyType = BuyType::Gold;
    int rifleRepairPrice = 0;
    int repairRifleIndex = -1;
    int subTabShowFirstItemCount = 0;
    engine::Ref<engine::Node> subTabShowFirstItemObject;
    ShopData::ChargeType chargeTargetName = ShopData::ChargeType::_Gold;
    bool isBuyItem = false;

    void Awake() override;
    void OnEnable() override;

    // Buttons.
    void OnSelectedMainTab(engine::Node* tab);
    void OnSelectedSubTab(engine::Node* tab);
    void OnSelectedItem(engine::Node* icon);
    void OnSelectedHelpItem(engine::Node* entry);
    void OnBuyItem();
    void SetEquipItem();
    void OnRifleRepair();
    void OnAutoRepair();
    void OnChargeButton(engine::Node* button);
    void OnOpenAbilityInfoPopup();
    void OnCloseAbilityInfoPopup();
    void OnClose();

    // Named callbacks of the popups.
    void BuyItem();
    void RifleRepair();
    void OnCharge();
    void OnCancel() {}
    void EndCloudSave(std::string endCloudSaveResultDesc);
    void UpdateUserCoin();

    // Called by the lobby and the match.
    void SelectMainTab(MainMenuTab tab);
    void ResetMenu();
    // The popup setting: close button, guard and balances shown; `function` runs on `listener` on close.
    void ShowAsPopup(engine::Node* listener, const std::string& function);

    // Whether the ability explanation is open (the back key closes it first).
    bool AbilityInfoShown() const;

    // The selected item's record (null when none is selected).
    const ItemData* SelectedItem() const;
    int SelectedIndex() const;

  private:
    void MarkTabs(engine::Node* group, const std::string& chosen);
    void ShowHelpItems();
    void SelectHelpItem(HelpItemContainer* entry, bool fromTap);
    void ShowRifle(const RifleData& rifle);
    void ShowAbilities(const ItemData& item, bool owned);
    void SetPriceButton(engine::Node* button, const ItemData& item);
    void ShowModel(const std::string& path, engine::Node* point, const std::string& pointClip);
    void ClearGrid(ui::Grid* grid);
    bool AskToChargeIfShort(const UserInfo& user, int gold, int dia);
    void ShowLoading(bool shown);
    void RefreshLobby();

    // The item a confirmation asked about; a second confirmation of the same question finds it gone.
    MainMenuTab pendingTab_ = MainMenuTab::Size;
    int pendingIndex_ = -1;
    bool pendingRepair_ = false;
};

}  // namespace rr
