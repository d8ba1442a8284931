#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Label;
class Sprite;
}  // namespace rr::ui

namespace rr {

struct ShopData;

// One offer of the currency shop: what it gives (with its bonus badge) and what it costs, in dia or in the
// store's own price.
class ChargeItemContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ChargeItemContainer>& t);

    engine::Ref<engine::Node> bonusValue;
    engine::Ref<ui::Sprite> valueIcon;
    engine::Ref<ui::Sprite> priceIcon;
    engine::Ref<ui::Label> valueLabel;
    engine::Ref<ui::Label> bonusLabel;
    engine::Ref<ui::Label> priceCashLabel;
    engine::Ref<ui::Label> priceInAppLabel;
    const ShopData* shopData = nullptr;
    engine::Ref<engine::Node> eventListenerObject;
    std::string listenerFuncName;

    void SetItem(const ShopData& data, engine::Node* listener, const std::string& funcName);
    void OnClickBuyItem();
    void ByuItem();
    void OnCashCharge();
    void OnCancel() {}
};

}  // namespace rr
