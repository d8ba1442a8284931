#pragma once
#include <string>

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

// The currency shop: a dia page of packs bought through the store and a gold page of packs bought with
// dia. It is a panel of the lobby and, in the match, a popup copy that is destroyed when it closes.
class ChargeShopContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ChargeShopContainer>& t);

    engine::Ref<ui::Grid> itemGrid;
    engine::Ref<ui::ScrollView> scrollView;
    engine::Ref<ui::Label> goldLabel;
    engine::Ref<ui::Label> cashLabel;
    engine::Ref<engine::Node> mainButtons;  // parent of the page buttons "_Dia" and "_Gold"
    engine::Ref<engine::Node> mainObject;
    ShopData::ChargeType chargeType = ShopData::ChargeType::_Dia;
    engine::Ref<engine::Node> eventListenerObject;
    std::string listenerFuncName;
    const ShopData* purchaseShopData = nullptr;  // the dia pack the store is asked for
    bool objDestroy = false;

    // Creates a popup copy under `parent` at the match's popup scale and opens it on a page.
    static ChargeShopContainer* CreatePopup(engine::Node* parent, ShopData::ChargeType type,
                                            engine::Node* listener, const std::string& function);

    void SetShopData(ShopData::ChargeType type, engine::Node* listener, const std::string& function,
                     bool destroyOnClose);
    void OnSelectedMainTab(engine::Node* tab);
    void OnClose();
    // The entries' callback.
    void OnPurchase(const ShopData* shopData);
    void OnPurchaseEntry(engine::Node* entry);
    // The store's report on the pending dia pack.
    void SuccessPurchase();
    void FailPurchase();
    void CancelPurchase();
    void EndCloudSave(std::string endCloudSaveResultDesc);
    void UpdateUserCoin();
    bool IsOpen() const;

  private:
    void MarkPage();
    void ListItems();
};

}  // namespace rr
